// The station's patients whose laboratory results await release or were
// received: the two lists, the acknowledgement with its checks, and the
// printed list.

#include "ResultsFixture.h"
#include "support/FaultSeam.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"

#include "platform/db/StandIn.h"
#include "results/frmForLabRelease.h"
#include "results/frmPatientLabResultReceived.h"
#include "startup/modStartErrors.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

// Opens the two laboratory result windows modally with scripted answers and checks both what the
// nurse is told and what the database holds afterwards. A test seeds notices, sets who signs,
// registers a handler that acts inside the window, and only then shows the window, since showing
// it runs the handler. The windows tell their lists apart by mode, "1" for awaiting and "2" for
// received. Receiving a result must stamp its notice and write one log row together, or do
// neither, and several tests change the rows behind an open list to show that the stamp does not
// rest on what the list displayed.
class LabResultListTest : public ResultsTest
{
protected:
    // Clears the laboratory notices the fixture may bring, so that a list holds only what the test
    // adds.
    LabResultListTest()
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'LR'"));
    }

    // Leaves the acknowledgement columns unset, which is what makes the notice count as awaiting.
    // The station is the one whose lists the tests open, and the notice date gives the order of
    // the rows: 07:00 comes above 08:00.
    void awaiting(const QString &idNum, const QString &hospNum, const QString &refNum, const QString &when)
    {
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{QStringLiteral("NoticeType"), QStringLiteral("LR")},
                              {QStringLiteral("StationID"), QStringLiteral("4SW")},
                              {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("RefNum"), refNum},
                              {QStringLiteral("Description"), QStringLiteral("COMPLETE BLOOD COUNT")},
                              {QStringLiteral("NoticeDate"), when}});
    }
    /// The nurse signs again as `user` ("" abandons).
    void validation(const QString &user)
    {
        // The earlier signature goes before the next is made, so two are never in force together.
        signature.reset();
        if (user.isEmpty())
            signature.emplace(std::nullopt);
        else
            signature.emplace(modUserChecks::Signer{user, {}, {}});
    }
    // Kept in the fixture so that the signature outlives the call that sets it and holds while the
    // window is open.
    std::optional<testsupport::Signature> signature;
    // The texts of the message boxes in the order shown. Other kinds of dialog are left out, so
    // the windows themselves do not disturb the comparison.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            if (shown.kind == ui::DialogKind::Message)
                texts << shown.text;
        return texts;
    }
};

// Walks Received through its checks in turn: a row must be chosen, the row must have an admission,
// the nurse must sign, and the save must succeed. A case that stops early must leave no stamp, no
// log row and an unchanged list.
TEST_F(LabResultListTest, ReceivedChecksWhatIsWrittenAndShown)
{
    // A failed statement reaches the program's error boundary.
    modStart::InstallErrorReporter();
    const QString confirm = QStringLiteral("Results of patient ZIMMER, OTTO KARL received  by 4SW station .");
    // The count in "acknowledged" serves for stamped notices and log rows alike, since the two
    // must go together. The cases that expect no validation stand first, before this test has set
    // any signature.
    const struct
    {
        const char *name;
        int row;
        const char *validatedAs;   // nullptr: no validation expected
        bool failingStatement;
        int acknowledged;          // rows of mode "2" afterwards
        QStringList shown;
    } cases[] = {
        {"header row", 0, nullptr, false, 0, {QStringLiteral("Please select patient to acknowledge.")}},
        {"blank admission", 2, nullptr, false, 0, {QStringLiteral("Please select patient to acknowledge.")}},
        {"validation abandoned", 1, "", false, 0, {}},
        {"statement fails", 1, "10233", true, 0, {}},
        {"acknowledged", 1, "10233", false, 1, {confirm}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied and seeded again, so a case sees the same two rows whatever the
        // one before it did.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'LR'"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
        // The blank admission is dated later and so lands in row 2, where the second case chooses
        // it.
        awaiting(QStringLiteral("  "), QStringLiteral("00383957"), QStringLiteral("LB26110103"), QStringLiteral("2026-12-12 08:00:00"));
        // The trigger makes SQLite abort the update of the notice, a failure in the middle of the
        // save. The log count checked below then shows that no log row was left behind either.
        if (c.failingStatement)
            db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"STATION.tbNurseStationNotice\" "
                                   "BEGIN SELECT RAISE(ABORT, 'The server refused the acknowledgement.'); END"));
        script.clearShown();
        int rowsAfter = -1;
        // A failed ASSERT in the handler returns from the handler alone. The row count then stays
        // at -1 and the checks after the window closes fail as well.
        script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
            auto &w = static_cast<frmForLabRelease &>(form);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Laboratory Result Release"));
            ASSERT_EQ(w.grdNewPx->Rows(), 3);
            EXPECT_EQ(w.grdNewPx->TextMatrix(1, 0), QStringLiteral("00383957"));
            EXPECT_EQ(w.grdNewPx->TextMatrix(1, 8), QStringLiteral("LB26110102"));
            EXPECT_EQ(w.grdNewPx->ColWidth(8), 0);
            if (c.validatedAs)
                validation(QLatin1String(c.validatedAs));
            // One answer for each message expected, plus one for the error box in the failing
            // case, whose text is checked separately.
            for (int i = 0; i < c.shown.size() + (c.failingStatement ? 1 : 0); ++i)
                script.answer(ui::vbOK);
            w.grdNewPx->setRow(c.row);
            w.cmdAcknowledge->click();
            // Read while the window still exists.
            rowsAfter = w.grdNewPx->Rows();
        });
        ui::showModal(ui::form<frmForLabRelease>());
        if (c.failingStatement) {
            // Dropped before the assertions, since a failed one would leave the test, and because
            // the next case needs the update to succeed.
            db.connection().runNative(QStringLiteral("DROP TRIGGER refuse"));
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].contains(QStringLiteral("refused the acknowledgement")));
        } else {
            EXPECT_EQ(messages(), c.shown);
        }
        // Requires the signer and the date, so a notice stamped by half does not count.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                           QStringLiteral("NoticeType = 'LR' AND AcknowledgedBy = '10233' AND AcknowledgedDate IS NOT NULL")),
                  c.acknowledged);
        const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"));
        EXPECT_EQ(logs.recordCount(), c.acknowledged);
        if (c.acknowledged) {
            EXPECT_EQ(logs.text(QStringLiteral("UserID")), QStringLiteral("10233"));
            EXPECT_EQ(logs.text(QStringLiteral("Remarks")), QStringLiteral("PX Lab Results Received."));
            EXPECT_EQ(logs.text(QStringLiteral("Idnum")), QStringLiteral("2610424"));
            // The header and the row with the blank admission remain.
            EXPECT_EQ(rowsAfter, 2) << "the acknowledged patient left the list";
            // The same notice has moved to the received list, so the stamp is also what the
            // procedure goes by.
            EXPECT_EQ(db::shared().callProcedure(QStringLiteral("STATION..Nurse_Get_LabResult"),
                                                 {QStringLiteral("4SW"), QStringLiteral("2")}).recordCount(),
                      1);
        } else {
            EXPECT_EQ(rowsAfter, 3);
        }
        // Unloads the window so that the next case does not start from this case's list.
        ui::Forms::unloadAll();
    }
}

// The two windows treat an empty list differently: the awaiting one tells the nurse and closes,
// the received one tells her and stays open. Their reports differ only in the mode passed as the
// second value.
TEST_F(LabResultListTest, EmptyListsCloseOrStayAndBothPrintTheSameReport)
{
    // Nothing awaits: the message, and the window never stays.
    script.onModal(QStringLiteral("frmForLabRelease"), [](QDialog &) {});
    // Queued before the window is shown, because the message comes up while it opens.
    script.answer(ui::vbOK);
    ui::showModal(ui::form<frmForLabRelease>());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("There are no new patients as of this moment. \r\n\r\nThis window will be closed.")});
    EXPECT_FALSE(ui::isLoaded<frmForLabRelease>());

    // Nothing received: the message on opening and on Refresh; it stays.
    script.clearShown();
    QList<ShownReport> shown;
    script.onModal(QStringLiteral("frmPatientLabResultReceived"), [&](QDialog &form) {
        auto &w = static_cast<frmPatientLabResultReceived &>(form);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Patient Lab Result Received"));
        EXPECT_TRUE(w.cmdAcknowledge->isHidden());
        EXPECT_EQ(w.lblLegend->text(), QStringLiteral("RESULT RECEIVED"));
        // Refresh finds the list still empty and tells her again, which takes a second answer
        // besides the one queued for the opening.
        script.answer(ui::vbOK);
        w.cmdRefresh->click();
        EXPECT_TRUE(ui::Forms::isLoaded(&w));
        // The header and one blank row.
        EXPECT_EQ(w.grdNewPx->Rows(), 2);
        expectViewer(shown);
        w.cmdPrintList->click();
    });
    script.answer(ui::vbOK);
    ui::showModal(ui::form<frmPatientLabResultReceived>());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("There are no new patients as of this moment."),
                                       QStringLiteral("There are no new patients as of this moment.")}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("LabResultPatientListforRelease.RPT"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("List of Patient for Laboratory Result Release."));
    EXPECT_EQ(shown[0].values, (QStringList{QStringLiteral("4SW"), QStringLiteral("2")}));

    // The awaiting list prints the same report with its own mode.
    awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
    shown.clear();
    script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
        auto &w = static_cast<frmForLabRelease &>(form);
        // The path makes the viewer leave a file as well, whose size is checked at the end to show
        // that the report was really produced.
        expectViewer(shown, dir.filePath(QStringLiteral("release.pdf")));
        w.cmdPrintList->click();
    });
    ui::showModal(ui::form<frmForLabRelease>());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].values, (QStringList{QStringLiteral("4SW"), QStringLiteral("1")}));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("release.pdf"))).size(), 0);
}

// A result received while the list still showed it as awaiting (by a nurse
// of another station, or by this nurse's click whose answer was lost) is
// told so and neither stamped nor logged again; the list is read again.
TEST_F(LabResultListTest, AResultReceivedSinceTheListWasReadIsNotReceivedAgain)
{
    modStart::InstallErrorReporter();
    awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
    // The second notice keeps the list from running empty. Without it the window would close with
    // a message of its own once the first result has gone.
    awaiting(QStringLiteral("2610425"), QStringLiteral("00383957"), QStringLiteral("LB26110104"), QStringLiteral("2026-12-12 08:00:00"));
    validation(QStringLiteral("10233"));
    int rowsAfter = -1;
    script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
        auto &w = static_cast<frmForLabRelease &>(form);
        // Done after the window has read its list, so row 1 still shows a result that the database
        // already holds as received by 10231.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedBy = '10231', "
                               "AcknowledgedDate = '2026-12-12 09:00:00' WHERE NoticeType = 'LR' AND RefNum = 'LB26110102'"));
        script.answer(ui::vbOK);
        w.grdNewPx->setRow(1);
        w.cmdAcknowledge->click();
        rowsAfter = w.grdNewPx->Rows();
    });
    ui::showModal(ui::form<frmForLabRelease>());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Results of patient ZIMMER, OTTO KARL were already received.")});
    // The other nurse's stamp must survive, and the two counts below show that this nurse left
    // neither a stamp nor a log row.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("NoticeType = 'LR' AND RefNum = 'LB26110102' AND AcknowledgedBy = '10231'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("NoticeType = 'LR' AND AcknowledgedBy = '10233'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX Lab Results Received.'")), 0);
    EXPECT_EQ(rowsAfter, 2) << "the list read again shows only the one still awaiting";
}

// The awaiting list is asked inside the Received's transaction, between its
// BEGIN and its writes: the row cannot change between the check and the
// save it guards.
TEST_F(LabResultListTest, ReceivedAsksTheAwaitingListInsideItsTransaction)
{
    modStart::InstallErrorReporter();
    awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
    awaiting(QStringLiteral("2610425"), QStringLiteral("00383957"), QStringLiteral("LB26110104"), QStringLiteral("2026-12-12 08:00:00"));
    validation(QStringLiteral("10233"));
    QStringList sent;
    quint64 trips = 0;
    script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
        auto &w = static_cast<frmForLabRelease &>(form);
        script.answer(ui::vbOK);
        w.grdNewPx->setRow(1);
        // Recording starts just before the click, so the statements that filled the list on
        // opening are not among those examined.
        db::SentStatements statements(db.connection());
        const quint64 before = db.connection().roundTrips();
        w.cmdAcknowledge->click();
        trips = db.connection().roundTrips() - before;
        // Copied out because the recorder ends with the handler.
        sent = statements.texts();
    });
    ui::showModal(ui::form<frmForLabRelease>());
    // Gives the position of the first statement holding the text, or -1. The list is read twice,
    // inside the transaction and after it, and the first position is the one that matters here.
    const auto first = [&](const QString &needle) {
        for (qsizetype i = 0; i < sent.size(); ++i)
            if (sent[i].contains(needle, Qt::CaseInsensitive))
                return i;
        return qsizetype(-1);
    };
    const qsizetype begin = first(QStringLiteral("BEGIN"));
    const qsizetype list = first(QStringLiteral("\"ResultKey\""));
    const qsizetype commit = first(QStringLiteral("COMMIT"));
    // With BEGIN known to be at 0 or later, a list statement that was never sent gives -1 and
    // fails the next check, and a missing COMMIT fails the one after it.
    ASSERT_GE(begin, 0) << sent.join(u'\n').toStdString();
    EXPECT_GT(list, begin) << sent.join(u'\n').toStdString();
    EXPECT_LT(list, commit) << sent.join(u'\n').toStdString();
    // BEGIN, the list, the acknowledgement with its log row, COMMIT, and
    // the list read again: a trip dearer than a re-check before the save.
    EXPECT_EQ(trips, 5u) << sent.join(u'\n').toStdString();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("NoticeType = 'LR' AND AcknowledgedBy = '10233'")), 1);
}

// The hospital's awaiting list is whatever its procedure answers: here a
// stand-in whose lists and acknowledgement keep their own rows (no notice
// table behind them). The Received re-reads that list inside its save: a
// result another station received meanwhile is told in words and nothing is
// stored; one still awaiting is acknowledged and logged.
TEST_F(LabResultListTest, ReceivedReReadsTheStationsAwaitingListWhateverItStandsOn)
{
    modStart::InstallErrorReporter();
    // Holds the queue apart from the notices, so a Received that looked at the notice table would
    // find nothing there.
    db.connection().runNative(QStringLiteral("CREATE TABLE \"STATION.tbLabReleaseQueue\" (\"IDNum\" TEXT, \"HospNum\" TEXT, "
                                             "\"Patient\" TEXT, \"LabID\" TEXT, \"ReceivedBy\" TEXT)"));
    db.exec(QStringLiteral("INSERT INTO STATION..tbLabReleaseQueue VALUES "
                           "('2610424', '00383957', 'ZIMMER, OTTO KARL', 'LB26110102', NULL), "
                           "('2610425', '00383957', 'ZIMMER, OTTO KARL', 'LB26110104', NULL)"));
    // Answers nine columns by position, as the grid reads them: the laboratory number stands both
    // in column 3, which the test reads, and in column 8, which the window keeps at zero width.
    // The first parameter is the station and the second the mode.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_Get_LabResult"),
        QStringLiteral("SELECT \"HospNum\", \"IDNum\", \"Patient\", \"LabID\", 'CBC', '401', NULL, \"ReceivedBy\", \"LabID\" "
                       "FROM \"STATION.tbLabReleaseQueue\" WHERE ?1 = '4SW' AND "
                       "((?2 = '1' AND \"ReceivedBy\" IS NULL) OR (?2 = '2' AND \"ReceivedBy\" IS NOT NULL)) ORDER BY \"LabID\""));
    // Finds its row by the first parameter, the admission, and the third, the laboratory number,
    // and stores the sixth as the receiver.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..SaveLabResultAcknowledgement"),
        QStringLiteral("UPDATE \"STATION.tbLabReleaseQueue\" SET \"ReceivedBy\" = ?6 WHERE \"IDNum\" = ?1 AND \"LabID\" = ?3"));
    // The registrations reach beyond this test's own objects, so the guard withdraws them even
    // when an assertion leaves the test early.
    const auto restore = qScopeGuard([] {
        db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_Get_LabResult"));
        db::unregisterStandInProcedure(QStringLiteral("STATION..SaveLabResultAcknowledgement"));
    });
    // Reads the receiver straight from the queue; a result nobody has received gives an empty
    // text.
    const auto receivedBy = [&](const char *labId) {
        return db.connection()
            .runNative(QStringLiteral("SELECT coalesce(\"ReceivedBy\", '') FROM \"STATION.tbLabReleaseQueue\" WHERE \"LabID\" = ?"),
                       {QLatin1String(labId)})
            .value(0, 0)
            .toString();
    };
    validation(QStringLiteral("10233"));
    script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
        auto &w = static_cast<frmForLabRelease &>(form);
        ASSERT_EQ(w.grdNewPx->Rows(), 3);
        // Another station receives the first result while the list shows it.
        db.exec(QStringLiteral("UPDATE STATION..tbLabReleaseQueue SET ReceivedBy = '10456' WHERE LabID = 'LB26110102'"));
        script.answer(ui::vbOK);
        w.grdNewPx->setRow(1);
        w.cmdAcknowledge->click();
        // What is left is the header and the second result, which has moved up to row 1. The same
        // row number therefore means another result in the second round.
        ASSERT_EQ(w.grdNewPx->Rows(), 2) << "the list read again";
        EXPECT_EQ(w.grdNewPx->TextMatrix(1, 3), QStringLiteral("LB26110104"));
        // The one still awaiting is received.
        validation(QStringLiteral("10233"));
        // Two messages follow this time: the confirmation, and then the notice that the list is
        // empty, after which the window closes.
        script.answer(ui::vbOK);
        script.answer(ui::vbOK);
        w.grdNewPx->setRow(1);
        w.cmdAcknowledge->click();
    });
    ui::showModal(ui::form<frmForLabRelease>());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Results of patient ZIMMER, OTTO KARL were already received."),
                                       QStringLiteral("Results of patient ZIMMER, OTTO KARL received  by 4SW station ."),
                                       QStringLiteral("There are no new patients as of this moment. \r\n\r\nThis window will be closed.")}));
    // The first result keeps the other station's receiver, and only the second carries this
    // nurse's number.
    EXPECT_EQ(receivedBy("LB26110102"), QStringLiteral("10456"));
    EXPECT_EQ(receivedBy("LB26110104"), QStringLiteral("10233"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX Lab Results Received.' AND Idnum = '2610425'")), 1);
    // The total of one rules out a log row for the refused first attempt.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX Lab Results Received.'")), 1);
}

// The acknowledgement while the database fails under it: the result is
// stamped and its log row written once, together, or neither and the
// patient stays listed for Received.
TEST_F(LabResultListTest, EachFaultAtEachStatementIsToldAsItEndedAndReceivedOnce)
{
    modStart::InstallErrorReporter();
    awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
    awaiting(QStringLiteral("2610425"), QStringLiteral("00383957"), QStringLiteral("LB26110104"), QStringLiteral("2026-12-12 08:00:00"));
    validation(QStringLiteral("10233"));
    // Set only while the window is open, since the hooks below reach the grid and the button
    // through it.
    frmForLabRelease *list = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Laboratory result received");
    kind.inWindow = [&](const std::function<void()> &step) {
        // Each step begins with the result awaiting, as the list shows it.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedBy = NULL, AcknowledgedDate = NULL "
                               "WHERE NoticeType = 'LR' AND RefNum = 'LB26110102'"));
        script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
            list = &static_cast<frmForLabRelease &>(form);
            step();
            list = nullptr;
        });
        ui::showModal(ui::form<frmForLabRelease>());
        // Unloaded after each step, so the next one reads its list afresh.
        ui::Forms::unloadAll();
    };
    kind.fill = [&] { list->grdNewPx->setRow(1); };
    kind.clickSave = [&] { list->cmdAcknowledge->click(); };
    // Adds the stamp and the log rows, so that for a result still awaiting a whole save raises the
    // number by 2, an undone one by 0 and a half-done one by 1.
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("NoticeType = 'LR' AND RefNum = 'LB26110102' AND AcknowledgedBy = '10233'"))
               + db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX Lab Results Received.'"));
    };
    // There is no typing in this window; what must be kept is the result in row 1, still listed
    // for another try. The pointer is tested first because the window may be gone.
    kind.typingKept = [&] { return list && list->grdNewPx->TextMatrix(1, 3) == QLatin1String("LB26110102"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

// The list read again (Refresh) while she has a result chosen: a result
// above hers received elsewhere meanwhile, hers stays chosen and is the one
// received; hers received elsewhere, none is chosen and Received asks her to
// choose, signing and writing nothing.
TEST_F(LabResultListTest, TheListReadAgainKeepsHerResultOrChoosesNone)
{
    modStart::InstallErrorReporter();
    for (const bool hersGone : {false, true}) {
        SCOPED_TRACE(hersGone ? "her result received elsewhere" : "a result above hers received elsewhere");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'LR'"));
        awaiting(QStringLiteral("2610424"), QStringLiteral("00383957"), QStringLiteral("LB26110102"), QStringLiteral("2026-12-12 07:00:00"));
        awaiting(QStringLiteral("2610425"), QStringLiteral("00383957"), QStringLiteral("LB26110104"), QStringLiteral("2026-12-12 08:00:00"));
        validation(QStringLiteral("10233"));
        script.clearShown();
        // Starts as a mark that no outcome produces. If the handler stopped early, an empty text
        // would pass for "none chosen".
        QString chosenAfter = QStringLiteral("?");
        script.onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &form) {
            auto &w = static_cast<frmForLabRelease &>(form);
            ui::FlexGrid &grid = *w.grdNewPx;
            // Looks the result up by its number instead of assuming its row.
            int row = 1;
            while (row < grid.Rows() && grid.TextMatrix(row, 8) != QStringLiteral("LB26110104"))
                ++row;
            ASSERT_LT(row, grid.Rows());
            // A real mouse click, where the other tests set the row in code, because the subject
            // here is a choice made by the user.
            QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 2));
            db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedBy = '10231', "
                                   "AcknowledgedDate = '2026-12-12 09:00:00' WHERE NoticeType = 'LR' AND RefNum = ?"),
                    {hersGone ? QStringLiteral("LB26110104") : QStringLiteral("LB26110102")});
            w.cmdRefresh_Click();
            // A negative row means that nothing is chosen. It is turned into an empty text so that
            // both rounds can be compared in one line.
            chosenAfter = grid.chosenRow() < 0 ? QString() : grid.TextMatrix(grid.chosenRow(), 8);
            // Received, or asked to choose; hers received, the list is then
            // empty and closes.
            script.answer(ui::vbOK);
            if (!hersGone)
                script.answer(ui::vbOK);
            // Received may close and destroy the window when the list runs empty. The guarded
            // pointer turns null in that case, so the window is closed by hand only while it still
            // exists.
            const QPointer<QDialog> alive(&form);
            w.cmdAcknowledge->click();
            if (alive)
                alive->close();
        });
        ui::showModal(ui::form<frmForLabRelease>());
        ui::unload<frmForLabRelease>();
        EXPECT_EQ(chosenAfter, hersGone ? QString() : QStringLiteral("LB26110104"));
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("NoticeType = 'LR' AND AcknowledgedBy = '10233'")),
                  hersGone ? 0 : 1);
        // When hers is gone, the request to choose must be the only message. Otherwise just the
        // first message is compared, as the one about the empty list comes after it.
        if (hersGone)
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Please select patient to acknowledge.")});
        else
            EXPECT_EQ(messages().value(0), QStringLiteral("Results of patient ZIMMER, OTTO KARL received  by 4SW station ."));
        // The count above would also accept a stamp on the wrong notice; this one names her
        // result.
        if (!hersGone)
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                               QStringLiteral("NoticeType = 'LR' AND RefNum = 'LB26110104' AND AcknowledgedBy = '10233'")),
                      1);
    }
}
