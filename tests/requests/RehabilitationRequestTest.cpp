// The rehabilitation request entry: the doctor line checked as its boxes are
// left, the save's checks in order and the pending row it writes, and the
// cancellation of a request still pending (never of one the department
// processed since the list was read).

#include "pharmacy/PharmacyFixture.h"

#include "components/clsCodeSearch.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmPTRequestEntry.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"

#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Drives the rehabilitation request entry as a nurse does, by keys and clicks, and checks both
// what the window shows and what the tables hold. A test puts rows in with stored(), opens the
// entry with open(), acts on it and reads the result back from the grid, the message script and
// the database. Answers to message boxes, and the signing or abandoning of a validation, must be
// queued before the click or key that asks for them. Cases that share a table empty it first and
// unload the forms afterwards, so that no row or window carries over.
class RehabilitationRequestTest : public PharmacyTest
{
protected:
    // The inherited database is already built when this body runs, so the code search can be bound
    // to its connection here. Each test gets its own fixture object, hence its own search.
    RehabilitationRequestTest()
    {
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }

    /// A request of the admission as the department's table holds it.
    int stored(const char *remarks, const char *status, const char *idNum = nullptr)
    {
        // A null idNum files the request under the fixture's own admission; passing another number
        // makes a row the entry should not list.
        db.insert(QStringLiteral("STATION..tbNursePTRequestLink"),
                  QVariantMap{{"IDNum", idNum ? QString::fromLatin1(idNum) : kIdNum}, {"NurseID", kNurse},
                              {"Remarks", remarks}, {"RequestDocID", "D0101"}, {"RequestDate", "2026-12-11 09:00:00"},
                              {"Status", status}});
        // The highest number comes first, so the first record is the row just inserted, as long as
        // numbers rise with each insert. The condition 1 = 1 is there only to carry the ORDER BY.
        return db.rows(QStringLiteral("STATION..tbNursePTRequestLink"), QStringLiteral("1 = 1 ORDER BY Requestnum DESC"))
            .field(QStringLiteral("Requestnum"))
            .toInt();
    }

    // Reads the table and not the grid, so a test can tell a status really stored from one merely
    // displayed.
    QString statusOf(int requestNum)
    {
        return db.rows(QStringLiteral("STATION..tbNursePTRequestLink"), QStringLiteral("Requestnum = ?"), {requestNum})
            .text(QStringLiteral("Status"));
    }

    // The patient is set before load(), which fills the list from that admission's requests. Rows
    // a test wants listed must therefore be stored before this call.
    frmPTRequestEntry &open()
    {
        frmPTRequestEntry &form = ui::form<frmPTRequestEntry>();
        form.setPatient(patient());
        form.load();
        return form;
    }

    // The indexes run against the reading order: 1 is the code box, 0 the name box. The same 0 is
    // what txtRequestingDoctor_Validate takes for the name.
    static QLineEdit &code(frmPTRequestEntry &form) { return *form.txtRequestingDoctor[1]; }
    static QLineEdit &name(frmPTRequestEntry &form) { return *form.txtRequestingDoctor[0]; }

    // Sends real key events, so the upper-casing and the look-up on Enter take place. The box is
    // cleared first because a refused code may still stand in it: typing D0101 again would
    // otherwise give D0101D0101.
    static void typeCode(frmPTRequestEntry &form, const QString &text)
    {
        code(form).clear();
        code(form).setFocus();
        QTest::keyClicks(&code(form), text);
        QTest::keyClick(&code(form), Qt::Key_Return);
    }

    /// The row at `row` of the list, its columns 1 to 10 joined by "|".
    static QString listed(frmPTRequestEntry &form, int row)
    {
        QStringList cells;
        for (int col = 1; col <= 10; ++col)
            cells << form.mshflexList->TextMatrix(row, col);
        return cells.join(u'|');
    }
};

TEST_F(RehabilitationRequestTest, ListsTheAdmissionsRequestsColouredByStatus)
{
    const int pending = stored("GAIT TRAINING", "P");
    stored("CHEST PHYSIOTHERAPY", "X");
    stored("ROM EXERCISES", "C");
    stored("ANOTHER PATIENT", "P", "2619002");
    frmPTRequestEntry &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rehabilitation Medicine - Request Entry"));
    EXPECT_EQ(form.txtPatient->text(), QStringLiteral("REYES, ANA CRUZ"));
    EXPECT_EQ(form.txtId->text(), kIdNum);
    EXPECT_EQ(form.txtPno->text(), kHospNum);
    ui::FlexGrid *list = form.mshflexList;
    // The heading and this admission's three requests make 4; the row stored for 2619002 is left
    // out.
    ASSERT_EQ(list->Rows(), 4);
    EXPECT_EQ(list->TextMatrix(0, 2), QStringLiteral("Requesting MD"));
    EXPECT_EQ(list->TextMatrix(0, 10), QStringLiteral("Request No."));
    // Columns 6 to 9 are empty for a pending request, which gives the five bars between PENDING in
    // column 5 and the number in column 10.
    EXPECT_EQ(listed(form, 1), QStringLiteral("GAIT TRAINING|ASHCROFT, MIRIAM|12/11/2026 9:00:00 AM|HARPER, ELLEN|PENDING|||||")
                                   + QString::number(pending))
        << listed(form, 1).toStdString();
    EXPECT_EQ(list->TextMatrix(2, 5), QStringLiteral("PROCESSED"));
    EXPECT_EQ(list->TextMatrix(3, 5), QStringLiteral("CANCELED"));
    // A pending row is only required to be neither red nor green, so its ordinary colour may
    // change without breaking this test.
    EXPECT_NE(list->CellForeColor(1, 1), QColor(255, 0, 0));
    EXPECT_NE(list->CellForeColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(list->CellForeColor(2, 1), QColor(0, 255, 0));
    // Column 10 here, and column 4 on the next row, show that the colour runs along the row and is
    // not confined to its first cell.
    EXPECT_EQ(list->CellForeColor(2, 10), QColor(0, 255, 0));
    EXPECT_EQ(list->CellForeColor(3, 4), QColor(255, 0, 0));
    // Opening the list chooses no request, so Cancel stays disabled until a row is clicked.
    EXPECT_FALSE(form.cmdRevoke->isEnabled());
    clickCell(list, 1);
    EXPECT_TRUE(form.cmdRevoke->isEnabled());
}

TEST_F(RehabilitationRequestTest, TheDoctorLineIsCheckedOnTheCodeBox)
{
    frmPTRequestEntry &form = open();
    // A code of the code table: upper-cased, looked up, the name box shut.
    typeCode(form, QStringLiteral("d0101"));
    EXPECT_EQ(code(form).text(), QStringLiteral("D0101"));
    EXPECT_EQ(name(form).text(), QStringLiteral("ASHCROFT, MIRIAM"));
    EXPECT_FALSE(name(form).isEnabled());
    EXPECT_TRUE(script.messages().isEmpty());

    // A code the table lacks, on Enter and on the search button.
    script.onModal(QStringLiteral("frmCodeSearch"));
    script.answer(ui::vbOK);
    typeCode(form, QStringLiteral("ZZ99"));
    script.onModal(QStringLiteral("frmCodeSearch"));
    script.answer(ui::vbOK);
    form.cmdReqDoc->click();
    // The two wordings differ, which tells the paths apart: the first comes from Enter in the code
    // box, the second from the search button.
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Doctor code not exist."), QStringLiteral("Doctor code does not exist.")}));

    // Code "0": the name box opens, and an empty name is asked for first.
    script.clearShown();
    script.answer(ui::vbOK);
    typeCode(form, QStringLiteral("0"));
    EXPECT_TRUE(name(form).isEnabled());
    EXPECT_EQ(name(form).text(), QString());
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter the name of the requesting doctor.")});
    EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
    // A typed name, upper-cased, passes as the box is left.
    QTest::keyClicks(&name(form), QStringLiteral("dr. quinn"));
    EXPECT_EQ(name(form).text(), QStringLiteral("DR. QUINN"));
    // Calls the name box's check directly; true means the name passes. The message count staying
    // at 1 shows the typed name raised no further box.
    EXPECT_TRUE(form.txtRequestingDoctor_Validate(0));
    EXPECT_EQ(script.messages().size(), 1);
}

// A doctor's look-up the database does not answer is not a missing doctor:
// told once, in the words every window gives a busy database,
// never followed by "Doctor code not exist."; the code stays for Enter again,
// which finds the doctor.
TEST_F(RehabilitationRequestTest, ADoctorLookUpTheDatabaseDoesNotAnswerIsNotAMissingDoctor)
{
    // Installed before the fault is set, since the words expected below are those of the error
    // boundary.
    modStart::InstallErrorReporter();
    frmPTRequestEntry &form = open();
    script.answer(ui::vbOK);
    {
        // The fault lives only to the end of this block, so the second try runs undisturbed. It is
        // matched by a piece of the look-up's SQL: if that column list is reworded the fault is
        // never met, and the count of 1 below fails instead of the test passing for nothing.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("DoctorID, LastName, FirstName FROM"),
                                            db::FaultKind::LockTimeout);
        typeCode(form, QStringLiteral("D0101"));
        EXPECT_EQ(fault.met(), 1);
    }
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith(QLatin1String("The database is busy"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(QLatin1String("Please notify your IT department."))) << "not the boundary's words";
    EXPECT_EQ(code(form).text(), QStringLiteral("D0101"));
    EXPECT_EQ(name(form).text(), QString());

    script.clearShown();
    typeCode(form, QStringLiteral("D0101"));
    EXPECT_EQ(name(form).text(), QStringLiteral("ASHCROFT, MIRIAM"));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
}

TEST_F(RehabilitationRequestTest, TheSavesChecksComeInOrderAndAPendingRowIsWritten)
{
    struct Case
    {
        const char *name;
        const char *code, *doctor, *remarks;
        const char *message; // nullptr: saved
    };
    // The order is proved by a case that fails two checks: D0101 with neither name nor remarks
    // gets the doctor message. Two blanks count as no remarks, and the apostrophe in O'BRIEN has
    // to reach the table unchanged.
    const Case cases[] = {
        {"no doctor", "", "", "WALKING", "Please provide requesting doctor."},
        {"a code without its name, before the remarks", "D0101", "", "", "Please provide requesting doctor."},
        {"no remarks", "D0101", "ASHCROFT, MIRIAM", "  ", "Please provide remarks written by requesting doctor."},
        {"code 0 and a name, no remarks", "0", "DR. QUINN", "", "Please provide remarks written by requesting doctor."},
        {"code 0 and a name", "0", "DR. QUINN", "O'BRIEN EXERCISES, 3X A DAY", nullptr},
        {"a code looked up again at the save", "D0101", "ASHCROFT, MIRIAM", "GAIT TRAINING", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePTRequestLink"));
        script.clearShown();
        frmPTRequestEntry &form = open();
        code(form).setText(QLatin1String(c.code));
        name(form).setText(QLatin1String(c.doctor));
        form.txtRemarks->setPlainText(QLatin1String(c.remarks));
        // Only the cases that save get a signature, because a refused request must stop before the
        // validation is asked for.
        if (!c.message)
            signs();
        script.answer(ui::vbOK);
        form.Command1[0]->click();
        // value(0) gives an empty string when no box was shown, so a silent save fails the
        // comparison and does not index past the list.
        EXPECT_EQ(script.messages().value(0), QLatin1String(c.message ? c.message : "PT request successfully saved."));
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNursePTRequestLink"));
        if (c.message) {
            EXPECT_TRUE(rows.eof());
            // A refusal leaves the typed code in its box, while the saved branch below expects all
            // three boxes emptied.
            EXPECT_EQ(code(form).text(), QLatin1String(c.code));
        } else {
            ASSERT_FALSE(rows.eof());
            EXPECT_EQ(rows.text(QStringLiteral("IDNum")), kIdNum);
            EXPECT_EQ(rows.text(QStringLiteral("NurseID")), kNurse);
            EXPECT_EQ(rows.text(QStringLiteral("RequestDocID")), QLatin1String(c.code));
            EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QLatin1String(c.remarks));
            EXPECT_EQ(rows.text(QStringLiteral("Status")), QStringLiteral("P"));
            EXPECT_FALSE(rows.field(QStringLiteral("RequestDate")).isNull());
            EXPECT_EQ(code(form).text(), QString());
            EXPECT_EQ(name(form).text(), QString());
            EXPECT_EQ(form.txtRemarks->toPlainText(), QString());
            // The list shows the new row.
            EXPECT_EQ(form.mshflexList->TextMatrix(1, 1), QLatin1String(c.remarks));
            EXPECT_EQ(form.mshflexList->TextMatrix(1, 5), QStringLiteral("PENDING"));
        }
        ui::Forms::unloadAll();
    }

    // A validation left unsigned writes nothing and says nothing.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePTRequestLink"));
    script.clearShown();
    frmPTRequestEntry &form = open();
    // Everything needed for a save is filled in, so the abandoned validation is the one thing left
    // to stop the write.
    code(form).setText(QStringLiteral("0"));
    name(form).setText(QStringLiteral("DR. QUINN"));
    form.txtRemarks->setPlainText(QStringLiteral("WALKING"));
    abandons();
    form.Command1[0]->click();
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_TRUE(db.rows(QStringLiteral("STATION..tbNursePTRequestLink")).eof());
}

// A request typed and not saved goes only when the nurse agrees, however
// she leaves; Close confirms even an untouched entry, Escape and the X leave
// it without a word, and a saved request leaves nothing to lose.
TEST_F(RehabilitationRequestTest, EveryWayOutAsksOnceBeforeATypedRequestGoes)
{
    const QString question = QStringLiteral("Are you sure to close Rehabilitation Medicine request entry?");
    testsupport::LeaveCase<frmPTRequestEntry> entry{
        .open =
            [&](const std::function<void(frmPTRequestEntry &)> &step) {
                frmPTRequestEntry &form = open();
                form.show();
                step(form);
                ui::Forms::unloadAll();
            },
        .type =
            [&](frmPTRequestEntry &form) {
                // The work is typed, not set by code, so that the entry sees it the way it sees a
                // nurse's typing.
                typeCode(form, QStringLiteral("D0101"));
                form.txtRemarks->setFocus();
                QTest::keyClicks(form.txtRemarks, QStringLiteral("GAIT TRAINING"));
            },
        .typingKept = [](frmPTRequestEntry &form) { return form.txtRemarks->toPlainText() == QLatin1String("GAIT TRAINING"); },
        .question = question,
        .save =
            [&](frmPTRequestEntry &form) {
                signs();
                script.answer(ui::vbOK);
                form.Command1[0]->click();
            },
    };
    // Close asks its question of an untouched entry too.
    testsupport::LeaveCase<frmPTRequestEntry> byClose = entry;
    // Set on a copy, so the Escape and X runs below still use the entry without a confirmation.
    byClose.confirmation = question;
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmPTRequestEntry>(
        script, byClose,
        {testsupport::closeButton<frmPTRequestEntry>([](frmPTRequestEntry &form) { return form.Command1[2]; })});
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmPTRequestEntry>(
        script, entry,
        {testsupport::escapeIn<frmPTRequestEntry>([](frmPTRequestEntry &form) { return static_cast<QWidget *>(form.txtRemarks); }),
         testsupport::windowX<frmPTRequestEntry>()});
    // Three ways out were tried, Close, Escape and the X, and each run's save leaves one row;
    // requests given up add none.
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNursePTRequestLink")).recordCount(), 3);
}

TEST_F(RehabilitationRequestTest, OnlyAPendingRequestIsCancelled)
{
    struct Case
    {
        const char *name;
        const char *status;       // as stored when the list is read
        const char *meanwhile;    // the department's change after the read
        bool sign;
        QStringList messages;
        const char *after;
        bool logged;
    };
    // In "processed meanwhile" the list still reads P while the table already holds X. The signed
    // cancellation must find that out at the moment of writing, leave X in place and log nothing.
    const Case cases[] = {
        {"pending", "P", nullptr, true, {"Item was successfully canceled."}, "C", true},
        {"pending, validation left unsigned", "P", nullptr, false, {}, "P", false},
        {"processed meanwhile", "P", "X", true, {"This request is no longer pending."}, "X", false},
        {"processed", "X", nullptr, false, {"Sorry, this item was already processed by Rehabilitation Medicine."}, "X",
         false},
        {"cancelled", "C", nullptr, false, {"Sorry, this item is already canceled."}, "C", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePTRequestLink"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        const int number = stored("GAIT TRAINING", c.status);
        script.clearShown();
        frmPTRequestEntry &form = open();
        clickCell(form.mshflexList, 1);
        // The update has no condition because the table was emptied above and holds just the one
        // request.
        if (c.meanwhile)
            db.exec(QStringLiteral("UPDATE STATION..tbNursePTRequestLink SET Status = ?"), {QLatin1String(c.meanwhile)});
        // Requests read as X or C are refused before any validation, so neither a signature nor an
        // abandonment is queued for them.
        if (c.sign)
            signs();
        else if (QLatin1String(c.status) == QLatin1String("P"))
            abandons();
        for (int i = 0; i < c.messages.size(); ++i)
            script.answer(ui::vbOK);
        form.cmdRevoke->click();
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(statusOf(number), QLatin1String(c.after));
        const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"));
        EXPECT_EQ(!log.eof(), c.logged);
        if (c.logged) {
            EXPECT_EQ(log.text(QStringLiteral("Remarks")), QStringLiteral("CANCELED PT REQUEST: ") + QString::number(number));
            EXPECT_EQ(log.text(QStringLiteral("Idnum")), kIdNum);
            EXPECT_EQ(log.text(QStringLiteral("StationID")), QStringLiteral("3MW"));
            // The list read again shows the cancellation, who and when.
            EXPECT_EQ(form.mshflexList->TextMatrix(1, 5), QStringLiteral("CANCELED"));
            EXPECT_EQ(form.mshflexList->TextMatrix(1, 9), QStringLiteral("HARPER, ELLEN"));
            EXPECT_FALSE(form.cmdRevoke->isEnabled());
        }
        // The refused cancellation also reads the list again, so the nurse sees the department's
        // status and not the old PENDING.
        if (c.meanwhile) {
            EXPECT_EQ(form.mshflexList->TextMatrix(1, 5), QStringLiteral("PROCESSED"));
        }
        ui::Forms::unloadAll();
    }

    // An empty list: nothing to cancel.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePTRequestLink"));
    script.clearShown();
    frmPTRequestEntry &form = open();
    // An empty list keeps its heading and one blank row, so the click below lands on a row that
    // holds no request.
    EXPECT_EQ(form.mshflexList->Rows(), 2);
    clickCell(form.mshflexList, 1);
    script.answer(ui::vbOK);
    form.cmdRevoke->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select item to cancel.")});
}

// A request saved and a request cancelled while the database fails under
// them: the fault sweep of support/SaveFaults.h through the entry's Save and
// Cancel. Each is stored once and told, or nothing is stored, the nurse is
// told so and her request (or the pending row she chose) stays for another
// try; a cancellation stands only with its log line.
TEST_F(RehabilitationRequestTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    modStart::InstallErrorReporter();
    frmPTRequestEntry &form = open();
    testsupport::SaveSweepKind request;
    request.name = QStringLiteral("Rehabilitation request");
    // Fills all three boxes on each try, since a save that succeeded has emptied them.
    request.fill = [&] {
        code(form).setText(QStringLiteral("0"));
        name(form).setText(QStringLiteral("DR. QUINN"));
        form.txtRemarks->setPlainText(QStringLiteral("WALKING"));
    };
    request.clickSave = [&] {
        signs();
        form.Command1[0]->click();
        // Drops a signature left over when a fault ended the save before using it, so the next try
        // starts with its own.
        signings.clear();
    };
    request.written = [&] { return db.count(QStringLiteral("STATION..tbNursePTRequestLink")); };
    request.typingKept = [&] { return form.txtRemarks->toPlainText() == QLatin1String("WALKING"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), request))
        EXPECT_TRUE(counts.clean());
    ui::Forms::unloadAll();

    // Clears the requests the first sweep saved, so that row 1 of the list is the pending one
    // stored next.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePTRequestLink"));
    const int number = stored("GAIT TRAINING", "P");
    // A pointer, because each fill unloads the forms and opens a new entry; the lambdas capture it
    // by reference and so follow it to the current window.
    frmPTRequestEntry *list = &open();
    testsupport::SaveSweepKind cancel;
    cancel.name = QStringLiteral("Rehabilitation request cancelled");
    cancel.fill = [&] {
        // Pending again, and the entry opened afresh on it.
        db.exec(QStringLiteral("UPDATE STATION..tbNursePTRequestLink SET Status = 'P'"));
        // The status is already back to P here, so the list read by the new entry shows PENDING
        // and its first row can be cancelled again.
        ui::Forms::unloadAll();
        list = &open();
        clickCell(list->mshflexList, 1);
    };
    cancel.clickSave = [&] {
        signs();
        list->cmdRevoke->click();
        signings.clear();
    };
    cancel.written = [&] {
        // Counts log lines and not cancelled rows: fill sets the status back each time, whereas
        // the log lines add up and would reveal a cancellation logged twice.
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = ?"),
                        {QStringLiteral("CANCELED PT REQUEST: ") + QString::number(number)});
    };
    // Nothing is typed for a cancellation, so what must survive a failure is the chosen row still
    // shown as pending.
    cancel.typingKept = [&] { return list->mshflexList->TextMatrix(1, 5) == QLatin1String("PENDING"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), cancel))
        EXPECT_TRUE(counts.clean());
}

} // namespace
