// The station's discharge worklist: the list and the pick, the checks of the
// action button in their order (each stop writing nothing), the 24-hour
// rule's exemptions with the options and with the hospital's lists, one
// discharge with every row it writes, the save-only mode, a refused
// discharge and a failure part-way, and the F2 override.

#include "discharge/DischargeFixture.h"
#include "support/CutText.h"
#include "support/FaultAtStatement.h"
#include "support/StoredText.h"

#include "discharge/DischargeCodes.h"
#include "discharge/frmDischargeComm.h"
#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>

namespace {

class DischargeWorklistTest : public DischargeTest
{
protected:
    DischargeWorklistTest()
    {
        // The notice is what puts the patient on the list: once the notices are deleted, the tests
        // below find the grid without her.
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}, {"NoticeDate", "2026-12-12 08:15:00"},
                              {"OrderedDate", "2026-12-12 07:40:00"}});
        // The other bed of the room was emptied yesterday.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
                {kIdNum});
        // These settings are globals that outlive a test. The fixture is built anew for each test,
        // so setting them here undoes what an earlier test switched.
        modStart::IsAllowNurseToDischarge = true;
        modStart::NurseResultDispositionOnly = false;
        modStart::PHICOneDay = false;
        modStart::AutoBillingDate = false;
        setting(QStringLiteral("AskForReasonTransfer"), false);
        setting(QStringLiteral("AskForHAMADetails"), false);
        // The first hospital on file serves all transfer tests. Its name is what the form shows or
        // is given, and its ID is what the admission row stores, so both are kept.
        const db::Recordset hospitals = db.rows(QStringLiteral("BUILD_FILE..tbCoHospital"));
        hospitalId = hospitals.text("HospitalID");
        hospitalName = hospitals.text("HospitalName");
    }

    /// Opens the worklist; `inside` works it while it is shown.
    void withWorklist(const std::function<void(frmDischargeComm &)> &inside)
    {
        // The handler is registered before the form is shown, because showModal comes back only
        // when the form is closed. It holds `inside` by reference, so it must have run by the time
        // this method returns.
        script.onModal(QStringLiteral("frmDischargeComm"),
                       [&](QDialog &form) {
                           // A QPointer turns null if the dialog is deleted while `inside` works
                           // it, so putAway is never handed a dangling address.
                           const QPointer<QDialog> alive(&form);
                           // The cast is unchecked. It relies on the handler being registered
                           // under the name of this very form.
                           inside(static_cast<frmDischargeComm &>(form));
                           putAway(alive);
                       });
        ui::showModal(ui::form<frmDischargeComm>());
    }

    /// A member admitted eight hours before the server's clock.
    void insuredAndNew()
    {
        // The 24-hour rule needs the hospital's setting, the member's flag and a recent admission
        // together. The server's clock stands at 10:00 on 12 December, so an admission at 02:00
        // gives a stay of 8 hours.
        modStart::PHICOneDay = true;
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 02:00:00' WHERE IDNum = ?"), {kIdNum});
    }

    /// What a save may write, one text per row.
    QStringList written()
    {
        const db::Recordset stay = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum});
        const db::Recordset history = db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), "IDNum = ?", {kIdNum});
        // The filter leaves out the rows of the F2 override, whose remarks begin with ALLOW
        // DISCHARGE. A save of the information alone is still found, since its remark also begins
        // with "Discharged patient".
        const db::Recordset logs =
            db.rows(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? AND Remarks LIKE 'Discharged%'", {kIdNum});
        // Five texts in a fixed order: discharge date, result and disposition; billing date;
        // referral; diagnosis and DAMA/HAMA reason; log. The expected lists below follow this
        // order. A null date becomes empty text, so a save without a discharge starts with the
        // bar, as in "|4|4".
        return {QStringList{testsupport::storedText(stay.field("DcrDate")), stay.text("ResultID"), stay.text("DispositionID")}
                    .join(u'|'),
                testsupport::storedText(stay.field("BillingDate")),
                QStringList{stay.text("ReasonReferredTo"), stay.text("ReferredTo"), stay.text("HospID")}.join(u'|'),
                history.text("FinalDiagnosis") + u'|' + history.text("HAMAReason"),
                logs.eof() ? QString() : logs.text("Remarks") + u'|' + logs.text("UserID") + u'|' + logs.text("StationID")};
    }

    QString hospitalId;
    QString hospitalName;
};

// One sitting with the form, where each step builds on the one before: the list, the pick, the
// choices, then the way back. Two more openings follow, with the nurse's permission off and with
// nobody ready.
TEST_F(DischargeWorklistTest, TheListShowsTheStationsReadyPatientsAndAPickLoadsWhatIsStored)
{
    // Stored numbers run one ahead of the option buttons: ResultID 2 is optResults[1] and
    // DispositionID 2 is optDisposition[1]. The expected rows of the save tests are worked out the
    // same way.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = '2', DispositionID = '2', "
                           "ReasonReferredTo = 'FOR DIALYSIS', HospID = ? WHERE IDNum = ?"),
            {hospitalId, kIdNum});
    withWorklist([&](frmDischargeComm &list) {
        ui::FlexGrid &grid = *list.mshFlexDcrList;
        EXPECT_EQ(list.tabDcr->Tab(), 0);
        // The patient's tab stays locked until a row is picked, so the form cannot be saved with
        // no patient loaded.
        EXPECT_FALSE(list.tabDcr->isTabEnabled(1));
        EXPECT_EQ(grid.Cols(), 10);
        int row = 0;
        // Row 0 holds the headings, so the search starts at 1. If the patient is not listed, row
        // stays 0 and the next check stops.
        for (int r = 1; r < grid.Rows(); ++r)
            row = grid.TextMatrix(r, 1) == kIdNum ? r : row;
        // A failed ASSERT leaves only this lambda, not the whole test. withWorklist still puts the
        // form away afterwards.
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid.TextMatrix(row, 3), QStringLiteral("REYES, ANA CRUZ"));
        // The order date (07:40) comes before the notice date (08:15). The two times differ so
        // that swapped columns would be noticed.
        EXPECT_EQ(grid.TextMatrix(row, 4), QStringLiteral("12/12/2026 07:40:00 AM"));
        EXPECT_EQ(grid.TextMatrix(row, 5), QStringLiteral("12/12/2026 08:15:00 AM"));
        EXPECT_EQ(grid.TextMatrix(row, 6), QStringLiteral("12/08/2026 08:30:00 AM"));
        EXPECT_EQ(grid.TextMatrix(row, 7), QStringLiteral("306"));
        EXPECT_EQ(grid.TextMatrix(row, 8), QStringLiteral("D0101"));
        // Width 0 hides a column but keeps its text. The pick still reads the hidden room and
        // doctor and passes them on to the discharge.
        for (int c : {0, 1, 2, 6, 7, 8})
            EXPECT_EQ(grid.ColWidth(c), 0) << c;

        pickListed(list);
        EXPECT_EQ(list.tabDcr->Tab(), 1);
        EXPECT_EQ(list.lblPatient->text(), QStringLiteral("REYES, ANA CRUZ"));
        EXPECT_EQ(list.txtADMDate->text(), QStringLiteral("12/08/2026"));
        EXPECT_EQ(list.txtADMTime->text(), QStringLiteral("08:30:00 AM"));
        // The discharge time starts at the server's clock, which is also its upper limit, and the
        // admission is its lower limit. The picker therefore cannot give a time before the patient
        // came in or one still to come.
        EXPECT_EQ(list.dtpDCR[0]->dateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        EXPECT_EQ(list.dtpDCR[0]->minimumDateTime(), QDateTime(QDate(2026, 12, 8), QTime(8, 30)));
        EXPECT_EQ(list.dtpDCR[0]->maximumDateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // The picker under "Discharge Time" shows and sets the time.
        EXPECT_EQ(list.dtpDCR[1]->time(), QTime(10, 0));
        // The new time lies within the limits of the first picker, which holds the full date and
        // time that the save stores.
        list.dtpDCR[1]->setTime(QTime(9, 15, 20));
        EXPECT_EQ(list.dtpDCR[0]->dateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 15, 20)));
        EXPECT_EQ(list.patient().IdNum, kIdNum);
        EXPECT_EQ(list.patient().RoomID, QStringLiteral("306"));
        EXPECT_EQ(list.txtFinalDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
        // The stored transfer: its reason and hospital loaded, the small
        // button shown, the panel not popped up.
        EXPECT_TRUE(list.optResults[1]->isChecked());
        EXPECT_TRUE(list.optDisposition[1]->isChecked());
        EXPECT_EQ(list.txtReason->toPlainText(), QStringLiteral("FOR DIALYSIS"));
        EXPECT_EQ(list.txtTransferTo->text(), hospitalName);
        EXPECT_TRUE(list.pctTransferred->isVisible());
        EXPECT_FALSE(list.frReason->isVisible());
        // A stored transfer opens with its panel closed, and this button is how the nurse gets to
        // the reason and hospital.
        list.pctTransferred->click();
        EXPECT_TRUE(list.frReason->isVisible());

        // The couplings, and the panel of the nurse's own choice.
        choose(list, -1, 3);
        // Disposition 3 brings result 3 with it, although -1 left the result alone. It also closes
        // the transfer panel and empties its reason, so nothing of the old transfer can be saved
        // with the new choice.
        EXPECT_TRUE(list.optResults[3]->isChecked());
        EXPECT_FALSE(list.frReason->isVisible());
        EXPECT_TRUE(list.txtReason->toPlainText().isEmpty());
        choose(list, 1, -1);
        // The coupling works the other way too: any result but 3 contradicts disposition 3, so
        // choosing result 1 takes that disposition off.
        EXPECT_FALSE(list.optDisposition[3]->isChecked());
        choose(list, 3, 4);
        // Result 3 does not survive disposition 4, even when both are asked for in one call.
        EXPECT_FALSE(list.optResults[3]->isChecked());
        EXPECT_TRUE(list.frReason->isVisible());
        // Transfer and DAMA/HAMA share one panel and one reason box. The title tells them apart,
        // and the hospital box is hidden because it belongs to transfers alone.
        EXPECT_EQ(list.frReason->title(), QStringLiteral("Reason for DAMA/HAMA"));
        EXPECT_FALSE(list.txtTransferTo->isVisible());

        // Back to the list: once the nurse agrees, everything picked is
        // dropped.
        script.answer(ui::vbYes);
        // Changing the tab raises the question inside setTab, so the answer has to be waiting
        // already.
        list.tabDcr->setTab(0);
        EXPECT_EQ(script.messages().last(), QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        // Leaving the patient locks the tab again and empties the loaded patient, so a later save
        // cannot fall on somebody no longer shown.
        EXPECT_FALSE(list.tabDcr->isTabEnabled(1));
        EXPECT_FALSE(list.lblPatient->isVisible());
        EXPECT_TRUE(list.patient().IdNum.isEmpty());
    });

    // A nurse of a hospital that does not let nurses discharge sees the list
    // only; a station with nobody ready sees one blank, disabled row.
    modStart::IsAllowNurseToDischarge = false;
    withWorklist([&](frmDischargeComm &list) {
        pickListed(list);
        EXPECT_EQ(list.tabDcr->Tab(), 0);
        EXPECT_FALSE(list.tabDcr->isTabEnabled(1));
    });
    modStart::StationID = QStringLiteral("4SW");
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
    withWorklist([&](frmDischargeComm &list) {
        // Two rows are the headings and the blank one. Disabling the grid keeps the blank row from
        // being picked as if it were a patient.
        EXPECT_EQ(list.mshFlexDcrList->Rows(), 2);
        EXPECT_FALSE(list.mshFlexDcrList->isEnabled());
    });
}

// A stored transfer's hospital is read whole on the ward's 1366x768
// screens, a long name to its last letter.
// Whether the list offers the hospital's result tables is the station's
// setting: a database that does not answer is told, never read as off.
TEST_F(DischargeWorklistTest, TheListsSettingTheDatabaseDoesNotAnswerIsNeverReadAsOff)
{
    useLists(true);
    // The setting is first read as on. Without this, a false answer under the fault could not be
    // told from a setting that was off all along.
    EXPECT_TRUE(discharge::GetShowNewResultSetting());
    testsupport::FaultAtStatement busy(db.connection(), QStringLiteral("isAllowShowNewResult"), db::FaultKind::LockTimeout, 100);
    // The error has to reach the caller. A default of false here would quietly give the nurse the
    // option buttons instead of the hospital's lists.
    EXPECT_THROW(discharge::GetShowNewResultSetting(), db::DbError);
}

TEST_F(DischargeWorklistTest, TheTransferredToBoxShowsALongHospitalNameWhole)
{
    // The long name goes into the hospital table, not straight into the box, so that it takes the
    // same way to the screen as a stored transfer.
    const QString longName = QStringLiteral("NORTHFIELD REGIONAL MEDICAL CENTER");
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoHospital SET HospitalName = ? WHERE HospitalID = ?"),
            {longName, hospitalId});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = '2', DispositionID = '2', "
                           "ReasonReferredTo = 'FOR DIALYSIS', HospID = ? WHERE IDNum = ?"),
            {hospitalId, kIdNum});
    withWorklist([&](frmDischargeComm &list) {
        pickListed(list);
        // The panel starts closed, and a hidden box has no visible text to measure.
        list.pctTransferred->click();
        const QStringList cut = testsupport::cutTextsOnALaptop(list);
        // The box must hold the full name before it is measured; a name shortened on loading would
        // fit and prove nothing.
        ASSERT_EQ(list.txtTransferTo->text(), longName);
        EXPECT_TRUE(showsWholeText(*list.txtTransferTo));
        // The room for a long name may not come from a wider window: the form still has to fit the
        // laptop's screen.
        EXPECT_LE(list.frameGeometry().width(), testsupport::laptopScreen.width());
        EXPECT_EQ(cut, QStringList{});
    });
}

// Each case leaves one thing wrong, presses the action button and expects exactly the listed
// messages, the patient still open and no row changed. The later cases pass the earlier checks,
// which is how they show the order.
TEST_F(DischargeWorklistTest, TheChecksRefuseInTheirOrderAndWriteNothing)
{
    // The constructor switches both off. The refusals for a missing or short reason are tested
    // with the hospital asking for them.
    setting(QStringLiteral("AskForReasonTransfer"), true);
    setting(QStringLiteral("AskForHAMADetails"), true);
    const QString stayRule =
        QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.");
    // `arrange` changes the database or the settings before the form opens, so that the form reads
    // the change; `enter` works the form after the pick. An empty `arrange` means there is nothing
    // to prepare. `icon` belongs to the last message only.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void(frmDischargeComm &)> enter;
        QStringList messages;
        int icon;
    };
    // Result 1 with disposition 0 is a full entry that needs no reason, so only what was arranged
    // beforehand can stop the save.
    const auto complete = [](frmDischargeComm &list) { choose(list, 1, 0); };
    const QList<Case> cases{
        {"an insured stay of less than a day", [this] { insuredAndNew(); }, complete, {stayRule}, ui::vbInformation},
        {"admitted after the server's clock",
         [this] {
             // The admission at 11:00 is an hour after the server's clock, so every discharge time
             // up to now would come before it.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 11:00:00' WHERE IDNum = ?"), {kIdNum});
         },
         complete, {QStringLiteral("Invalid discharge date.")}, ui::vbExclamation},
        {"diagnosis of blanks and line breaks", {},
         [](frmDischargeComm &list) {
             choose(list, 1, 0);
             // The text is not empty but holds nothing once blanks and line breaks are trimmed,
             // and it must be refused like an empty one.
             list.txtFinalDiagnosis->setPlainText(QStringLiteral("  \r\n \n "));
         },
         {QStringLiteral("Please enter FINAL DIAGNOSIS.")}, ui::vbCritical},
        {"no result", {}, [](frmDischargeComm &list) { choose(list, -1, 0); },
         {QStringLiteral("Please choose discharge result for the patient.")}, ui::vbInformation},
        {"no disposition", {}, [](frmDischargeComm &list) { choose(list, 1, -1); },
         {QStringLiteral("Please choose discharge disposition for the patient.")}, ui::vbInformation},
        {"a list left empty", [this] { useLists(true); },
         [](frmDischargeComm &list) { list.cboResult->setEditText(QStringLiteral("IMPROVED")); },
         {QStringLiteral("Please provide RESULT and DISPOSITION.")}, ui::vbCritical},
        // The lookups tell of each unknown name, then the save of the one
        // that stops it.
        {"a result the table does not hold", [this] { useLists(true); },
         [](frmDischargeComm &list) {
             list.cboResult->setEditText(QStringLiteral("BETTER"));
             list.cboDisposition->setEditText(QStringLiteral("DISCHARGED"));
         },
         {QStringLiteral("Invalid selection for RESULT."), QStringLiteral("Invalid selection for RESULT.")}, ui::vbCritical},
        {"a disposition the table does not hold", [this] { useLists(true); },
         [](frmDischargeComm &list) {
             list.cboResult->setEditText(QStringLiteral("IMPROVED"));
             list.cboDisposition->setEditText(QStringLiteral("HOME"));
         },
         {QStringLiteral("Invalid selection for DISPOSITION."), QStringLiteral("Invalid selection for DISPOSITION.")},
         ui::vbCritical},
        {"neither name held", [this] { useLists(true); },
         [](frmDischargeComm &list) {
             // Three messages come from two wrong names: one from each lookup, then one from the
             // save, which stops at the result and does not get as far as the disposition.
             list.cboResult->setEditText(QStringLiteral("BETTER"));
             list.cboDisposition->setEditText(QStringLiteral("HOME"));
         },
         {QStringLiteral("Invalid selection for RESULT."), QStringLiteral("Invalid selection for DISPOSITION."),
          QStringLiteral("Invalid selection for RESULT.")},
         ui::vbCritical},
        {"transfer without reason", {}, [](frmDischargeComm &list) { choose(list, 1, 1); },
         {QStringLiteral("Please provide reason for transfer.")}, ui::vbInformation},
        {"transfer reason of seven letters", {},
         [](frmDischargeComm &list) {
             choose(list, 1, 1);
             // Nine characters, but seven once trimmed. The length is taken after trimming, so the
             // blanks cannot lift the reason over the limit.
             list.txtReason->setPlainText(QStringLiteral(" DIALYSI "));
         },
         {QStringLiteral("Length of reason for transfer too short.")}, ui::vbInformation},
        {"transfer without the receiving hospital", {},
         [](frmDischargeComm &list) {
             choose(list, 1, 1);
             // Eight letters are enough: the same word with its last letter passes the length
             // check and the save stops at the hospital instead.
             list.txtReason->setPlainText(QStringLiteral("DIALYSIS"));
         },
         {QStringLiteral("Please provide where patient was transferred to.")}, ui::vbCritical},
        {"DAMA/HAMA without reason", {}, [](frmDischargeComm &list) { choose(list, 1, 4); },
         {QStringLiteral("Please provide reason for DAMA/HAMA.")}, ui::vbInformation},
    };
    // One snapshot serves all cases, because the only patient column they arrange is the admission
    // date, which written() does not read.
    const QStringList before = written();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its insurance row behind and others turn the lists on or move the
        // admission. Lists, rule and admission date go back here, or a later case would be stopped
        // by an earlier one's fault.
        useLists(false);
        modStart::PHICOneDay = false;
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-08 08:30:00' WHERE IDNum = ?"), {kIdNum});
        if (c.arrange)
            c.arrange();
        script.clearShown();
        withWorklist([&](frmDischargeComm &list) {
            pickListed(list);
            c.enter(list);
            // One OK is queued for each expected message, since every message waits for its own
            // answer.
            for (int i = 0; i < c.messages.size(); ++i)
                script.answer(ui::vbOK);
            list.lblExit[1]->click();
            EXPECT_EQ(list.tabDcr->Tab(), 1);
            if (QLatin1String(c.name) == QLatin1String("diagnosis of blanks and line breaks")) {
                // When the blank diagnosis is refused, the form puts the stored one back, so the
                // nurse does not go on with an emptied box.
                EXPECT_EQ(list.txtFinalDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
            }
            // The three transfer cases are recognised by how their names begin, and the diagnosis
            // case above by its full name. Renaming a case drops its extra check without any
            // failure.
            if (QLatin1String(c.name).startsWith(QLatin1String("transfer"))) {
                EXPECT_TRUE(list.frReason->isVisible());
            }
        });
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(script.shown().last().icon, c.icon);
        EXPECT_EQ(written(), before);
    }
}

// Every case has the same insured patient, eight hours in. `held` says whether the rule stops the
// save or lets it through to the ordinary question.
TEST_F(DischargeWorklistTest, TheStayRuleSparesTheDeadTheTransferredTheAbscondedAndThoseWhoLeftAgainstAdvice)
{
    // Once is enough for all cases: each ends in a refusal or in No, so none of them discharges
    // the patient.
    insuredAndNew();
    const QString warning = QStringLiteral("The patient is about to be discharged. Do you want to proceed?");
    struct Case
    {
        const char *name;
        bool lists;
        int result, disposition;
        const char *resultName, *dispositionName;
        bool held;
    };
    // Options are given by index, from 0. "Autopsied" picks result 1 and is spared all the same,
    // because disposition 3 changes the result to 3, the one for died. The cases with lists use
    // -1, as the typed names decide there.
    const Case cases[] = {
        {"improved, discharged", false, 1, 0, "", "", true},
        {"died", false, 3, 0, "", "", false},
        {"absconded", false, 1, 2, "", "", false},
        {"autopsied brings died", false, 1, 3, "", "", false},
        {"HPR", false, 1, 5, "", "", true},
        {"lists: died", true, -1, -1, "DIED", "DISCHARGED", false},
        {"lists: transferred", true, -1, -1, "IMPROVED", "TRANSFERRED", false},
        {"lists: improved, discharged", true, -1, -1, "IMPROVED", "DISCHARGED", true},
    };
    // What the patient has on record: improved and discharged, which the
    // hidden options of the lists' variant hold after the pick.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = '2', DispositionID = '1' WHERE IDNum = ?"), {kIdNum});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useLists(c.lists);
        script.clearShown();
        withWorklist([&](frmDischargeComm &list) {
            pickListed(list);
            if (c.lists) {
                // The typed names must decide. The hidden options still say improved and
                // discharged, so a rule reading them would wrongly hold "lists: died".
                list.cboResult->setEditText(QLatin1String(c.resultName));
                list.cboDisposition->setEditText(QLatin1String(c.dispositionName));
            } else {
                choose(list, c.result, c.disposition);
            }
            // A held patient gets only the rule's notice, answered OK. A spared one gets the
            // question, and No keeps her undischarged for the next case.
            script.answer(c.held ? ui::vbOK : ui::vbNo);
            list.lblExit[1]->click();
        });
        EXPECT_EQ(script.messages(), QStringList{c.held ? QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may "
                                                                         "not proceed until the time has expired.")
                                                        : warning});
    }
}

TEST_F(DischargeWorklistTest, ADischargeWritesEveryRowInOneTransactionThenTellsAndReloads)
{
    modStart::AutoBillingDate = true;
    // `rows` follows the order of written(). An empty `billedBefore` means no billing date is
    // stored yet.
    struct Case
    {
        const char *name;
        int disposition;
        QString reason, transferredTo;
        QString billedBefore;
        QStringList rows;
    };
    // The template fills in disposition, reason and hospital; result and diagnosis are the same in
    // both cases. The ending adds the signing nurse and the station, the way written() joins a log
    // row.
    const QString log = QStringLiteral("Discharged patient; Saved Result: 2;Saved Final Diagnosis: PNEUMONIA, RESOLVING"
                                       ";Saved Disposition: %1;Saved Reason: %2;Saved TransferTo: %3|") +
                        kNurse + QStringLiteral("|3MW");
    // The first case gets the server's time, 10:00:00, as billing date, not the discharge time of
    // 09:45:30; the second keeps the date it had. A transfer reason goes to the admission and a
    // DAMA/HAMA reason to the history, each save clearing the other place.
    const QList<Case> cases{
        {"transferred", 1, "FOR DIALYSIS CENTER", hospitalName, {},
         {"2026-12-12 09:45:30|2|2", "2026-12-12 10:00:00", "FOR DIALYSIS CENTER|" + hospitalName + u'|' + hospitalId,
          "PNEUMONIA, RESOLVING|", log.arg("2", "FOR DIALYSIS CENTER", hospitalName)}},
        {"DAMA/HAMA, billed already", 4, "WANTS TO GO HOME", "", "2026-12-11 17:00:00",
         {"2026-12-12 09:45:30|2|5", "2026-12-11 17:00:00", "||", "PNEUMONIA, RESOLVING|WANTS TO GO HOME",
          log.arg("5", "WANTS TO GO HOME", "")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty discharge date puts the patient back on the list after the first case. 'OLD'
        // in the referral columns tells a cleared column from an untouched one, so "||" proves
        // that the save emptied them.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL, "
                               "BillingDate = ?, ReasonReferredTo = 'OLD', ReferredTo = 'OLD', HospID = 'OLD' WHERE IDNum = ?"),
                {c.billedBefore.isEmpty() ? QVariant() : QVariant(c.billedBefore), kIdNum});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'OLD' WHERE IDNum = ?"), {kIdNum});
        // written() reads just one matching log row, so the row of the case before has to go.
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        script.clearShown();
        withWorklist([&](frmDischargeComm &list) {
            pickListed(list);
            // Choosing a disposition can empty the reason box, as the first test shows, so the
            // choice comes before the texts.
            choose(list, 1, c.disposition);
            list.txtReason->setPlainText(c.reason);
            list.txtTransferTo->setText(c.transferredTo);
            // The blank in front and the line break behind must not be stored; the expected rows
            // hold the trimmed text.
            list.txtFinalDiagnosis->setPlainText(QStringLiteral(" PNEUMONIA, RESOLVING\n"));
            list.dtpDCR[0]->setDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30)));
            // The queue follows the course of the save: Yes to the question, the nurse's
            // signature, then OK to the message of success.
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            list.lblExit[1]->click();
            // Reloaded: back on the list, the patient gone from it.
            EXPECT_EQ(list.tabDcr->Tab(), 0);
            EXPECT_FALSE(list.mshFlexDcrList->isEnabled());
        });
        // The brackets around the list are needed: without them the macro would take its commas as
        // separators between arguments.
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                                                  QStringLiteral("Patient successfully discharged.")}));
        // The worklist itself is entry 0 of what was shown, so entry 1 is the question before the
        // discharge.
        EXPECT_EQ(script.shown()[1].title, QStringLiteral("WARNING"));
        EXPECT_EQ(script.shown()[1].icon, ui::vbCritical);
        EXPECT_EQ(written(), c.rows);
        // The constructor discharged everybody else in room 306, so this patient was the last one
        // there.
        EXPECT_EQ(db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = '306'").field("RoomStatusID").toInt(), 1);
    }
}

TEST_F(DischargeWorklistTest, TheDischargeIsToldTheRoomAndDoctorOfThePickedRow)
{
    // The list names the room and doctor the discharge passes on, which
    // need not be the admission's: here the list gives room 306B and the
    // second attending doctor.
    db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
              QVariantMap{{"RoomID", "306B"}, {"StationID", "3MW"}, {"RoomStatusID", 2}});
    // Both rooms start at status 2, so the test can tell which of them the discharge changed.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '306'"));
    // Replaces the list's procedure with one that names another room and doctor than the admission
    // does. The condition ?1 = ?1 uses the station passed in without filtering by it.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"),
        QStringLiteral("SELECT p.\"IDNum\", p.\"HospNum\", 'REYES, ANA CRUZ' AS \"Patient Name\", d.\"OrderedDate\", "
                       "d.\"NoticeDate\", p.\"AdmDate\", '306B' AS \"RoomID\", 'D0102' AS \"AttendingDr\", "
                       "p.\"BillingDate\" FROM \"STATION.tbNurseDischargeNotice\" d "
                       "JOIN \"PATIENT_DATA.tbPatient\" p ON p.\"IDNum\" = d.\"IDNum\" "
                       "WHERE d.\"RecordStatus\" = 'P' AND p.\"DcrDate\" IS NULL AND ?1 = ?1"));
    withWorklist([&](frmDischargeComm &list) {
        pickListed(list);
        EXPECT_EQ(list.SelectedRoom, QStringLiteral("306B"));
        EXPECT_EQ(list.SelectedDoctorCode, QStringLiteral("D0102"));
        choose(list, 1, 0);
        list.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, RESOLVING"));
        script.answer(ui::vbYes);
        signAs(kNurse);
        script.answer(ui::vbOK);
        list.lblExit[1]->click();
    });
    // The registration is not tied to this test's fixture, so it is taken out here before another
    // test opens the list.
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"));
    EXPECT_EQ(script.messages().back(), QStringLiteral("Patient successfully discharged."));
    EXPECT_EQ(db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = '306B'").field("RoomStatusID").toInt(), 1);
    // Room 306 is still the one in the admission row. Its unchanged 2 shows that the discharge
    // went by the picked row.
    EXPECT_EQ(db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = '306'").field("RoomStatusID").toInt(), 2);
}

TEST_F(DischargeWorklistTest, SaveOnlyRecordsTheInformationAndNeverDischarges)
{
    modStart::NurseResultDispositionOnly = true;
    const QString log = QStringLiteral("Discharged patient; Saved Result: 4;Saved Final Diagnosis: SEPSIS"
                                       ";Saved Disposition: 4;Saved Reason: ;Saved TransferTo: |") +
                        kNurse + QStringLiteral("|3MW");
    withWorklist([&](frmDischargeComm &list) {
        EXPECT_EQ(list.lblExit[1]->text(), QStringLiteral("Save"));
        EXPECT_EQ(list.tabDcr->TabCaption(1), QStringLiteral("Discharge Information"));
        EXPECT_EQ(list.fraDcrInfo->title(), QStringLiteral("Admission Information"));
        pickListed(list);
        // No discharge date is recorded in this mode, so the nurse is not offered one.
        EXPECT_FALSE(list.dtpDCR[0]->isVisible());
        choose(list, -1, 3);
        list.txtFinalDiagnosis->setPlainText(QStringLiteral("SEPSIS"));
        // The nurse gives up signing once, then wants to save: the save
        // asks for a signature again and only saves.
        signInTurn({QString(), kNurse});
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        list.lblExit[1]->click();
    });
    // One question and one success are all the messages: the signature given up the first time
    // brings no message of its own.
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Do you really want to save this information?"),
                                              QStringLiteral("Information successfully saved.")}));
    // No discharge or billing date is stored. Result and disposition are both 4 because
    // disposition index 3 brought result index 3 with it.
    EXPECT_EQ(written(), (QStringList{"|4|4", "", "||", "SEPSIS|", log}));
}

// Another station stores the patient's final diagnosis, or his result and
// disposition, after her worklist showed him: her Save (the information
// only, or the discharge) writes nothing over it, tells her what is stored
// now, and keeps her entries on the screen.
TEST_F(DischargeWorklistTest, AChoiceOrDiagnosisStoredAtAnotherStationMeanwhileIsNeverWrittenOver)
{
    // `otherStation` is an update with one placeholder, for the patient. `told` is the whole text
    // of the last message, with the values stored by then.
    struct Case
    {
        const char *name;
        bool informationOnly;
        const char *otherStation;
        QString told;
    };
    const QString close = QStringLiteral("\r\n\r\nClose this window and open it again to see what is stored now.");
    const Case cases[] = {
        {"the information, over a final diagnosis", true,
         "UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'PNEUMONIA, RIGHT LOWER LOBE' WHERE IDNum = ?",
         QStringLiteral("The patient's final diagnosis was changed at another station since this window read it. Nothing was "
                        "saved; your entries are still on the screen.\r\n\r\nStored now:\r\n"
                        "FinalDiagnosis: PNEUMONIA, RIGHT LOWER LOBE")
             + close},
        {"the discharge, over a result and disposition", false,
         "UPDATE PATIENT_DATA..tbPatient SET ResultID = '1', DispositionID = '3' WHERE IDNum = ?",
         QStringLiteral("The patient's result and disposition was changed at another station since this window read it. "
                        "Nothing was saved; your entries are still on the screen.\r\n\r\nStored now:\r\n"
                        "ResultID: 1; DispositionID: 3")
             + close},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::NurseResultDispositionOnly = c.informationOnly;
        // Result and disposition are empty when the form reads them, so the 1 and 3 stored later
        // are a real change.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL "
                               "WHERE IDNum = ?"),
                {kIdNum});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = NULL WHERE IDNum = ?"), {kIdNum});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        script.clearShown();
        QStringList before;
        withWorklist([&](frmDischargeComm &list) {
            pickListed(list);
            choose(list, 1, 3);
            list.txtFinalDiagnosis->setPlainText(QStringLiteral("SEPSIS"));
            // The other station must write after the pick and before the save. Any earlier, the
            // form would load the new values as its own starting point and have nothing to refuse.
            db.exec(QString::fromLatin1(c.otherStation), {kIdNum});
            // Taken after the other station's write, so that an unchanged snapshot means its
            // values survived.
            before = written();
            // She answers Yes to the question and signs; the refusal is hers
            // to read.
            signAs(kNurse);
            // The answer goes by the kind of box, not by a fixed count: Yes to a yes/no question,
            // 0 to anything else, the refusal included.
            script.answerAsNurse({[](const ui::ShownDialog &box) { return box.buttons == ui::vbYesNo ? ui::vbYes : 0; }});
            list.lblExit[1]->click();
            EXPECT_EQ(list.txtFinalDiagnosis->toPlainText(), QStringLiteral("SEPSIS")) << "her entries stay";
            EXPECT_EQ(list.tabDcr->Tab(), 1) << "she stays on the patient";
        });
        // Stops here if nothing was shown, because the last entry of an empty list may not be
        // read.
        ASSERT_FALSE(script.messages().isEmpty());
        EXPECT_EQ(script.messages().constLast(), c.told);
        EXPECT_FALSE(script.messages().contains(QStringLiteral("Information successfully saved.")));
        EXPECT_FALSE(script.messages().contains(QStringLiteral("Patient successfully discharged.")));
        EXPECT_EQ(written(), before) << "nothing was written over the other station's";
        // The refusal must also end the transaction it was found in; left open, it would take in
        // whatever the connection does next.
        EXPECT_FALSE(db.connection().inTransaction());
    }
}

TEST_F(DischargeWorklistTest, ARefusedDischargeOrAFailurePartWayWritesNothingAndKeepsTheEntries)
{
    modStart::AutoBillingDate = true;
    const QStringList before = written();
    // Another station discharged the patient after the list was read.
    withWorklist([&](frmDischargeComm &list) {
        pickListed(list);
        // Comes after the pick, so the form still takes the patient for undischarged and only the
        // save can find out otherwise.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:00:00' WHERE IDNum = ?"), {kIdNum});
        choose(list, 1, 0);
        script.answer(ui::vbYes);
        signAs(kNurse);
        script.answer(ui::vbOK);
        list.lblExit[1]->click();
        EXPECT_EQ(list.tabDcr->Tab(), 1);
        EXPECT_TRUE(list.optResults[1]->isChecked());
    });
    // Told as it is: the patient is discharged, only not by this click.
    EXPECT_EQ(script.messages().last(), QStringLiteral("The patient is already discharged: this discharge was not recorded again."));
    // Takes back the other station's date. The snapshot can then be compared with the one from the
    // start, and the patient is listed again for the failures below.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL WHERE IDNum = ?"), {kIdNum});
    EXPECT_EQ(written(), before);

    // Each statement of a DAMA/HAMA discharge fails in its turn.
    const struct
    {
        // `when` singles out one of several updates to the same table by comparing the old row
        // with the new: the billing entry, say, matches only an update that changes BillingDate.
        // IS NOT is used because a plain comparison with NULL is never true. "1" matches any
        // update of the room.
        const char *statement;
        const char *table;
        const char *when;
    } failures[] = {
        {"the admission", "PATIENT_DATA.tbPatient", "OLD.DcrDate IS NULL AND NEW.DcrDate IS NOT NULL"},
        {"the room", "BUILD_FILE.tbCoRoom", "1"},
        {"the final diagnosis", "PATIENT_DATA.tbPatientHistory", "NEW.FinalDiagnosis IS NOT OLD.FinalDiagnosis"},
        {"the billing date", "PATIENT_DATA.tbPatient", "NEW.BillingDate IS NOT OLD.BillingDate"},
        {"the cleared referral", "PATIENT_DATA.tbPatient", "NEW.ReasonReferredTo = ''"},
        {"the DAMA/HAMA reason", "PATIENT_DATA.tbPatientHistory", "NEW.HAMAReason IS NOT OLD.HAMAReason"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.statement);
        // Lives for one turn of the loop, so each discharge meets a single failure. No other reset
        // is needed, since a save that failed wrote nothing.
        const FailingUpdate failing(db.connection(), failure.table, failure.when);
        script.clearShown();
        withWorklist([&](frmDischargeComm &list) {
            pickListed(list);
            choose(list, 1, 4);
            // The reason is needed both to pass the checks and to make the last update in the
            // table a real change of HAMAReason.
            list.txtReason->setPlainText(QStringLiteral("WANTS TO GO HOME"));
            list.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA"));
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            list.lblExit[1]->click();
            EXPECT_EQ(list.tabDcr->Tab(), 1);
            EXPECT_EQ(list.txtReason->toPlainText(), QStringLiteral("WANTS TO GO HOME"));
        });
        EXPECT_TRUE(script.messages().last().contains(QStringLiteral("the disk is full")));
        // A failure at a later statement must undo the earlier ones too: when the billing date
        // fails, the discharge date may not stay behind.
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(written(), before);
    }
}

// Four attempts in one sitting: denied, granted but declined, granted and carried on, and a plain
// save. The override must serve the third alone.
TEST_F(DischargeWorklistTest, F2LogsEachOverrideAndWaivesTheRuleForOneSave)
{
    insuredAndNew();
    const QString prefix = QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ");
    // Calls the form's key handler directly, so the test does not depend on which control has the
    // focus.
    const auto pressF2 = [](frmDischargeComm &list) {
        int key = Qt::Key_F2;
        list.Form_KeyDown(key, 0);
    };
    withWorklist([&](frmDischargeComm &list) {
        pickListed(list);
        choose(list, 1, 0);
        // Denied: its log row only.
        signAs({});
        pressF2(list);
        // Granted, then No to the warning: its log row only.
        signAs(kNurse);
        script.answer(ui::vbNo);
        pressF2(list);
        EXPECT_FALSE(list.AllowOneDayOverride);
        // Granted and Yes: the save runs past the rule to its question.
        signAs(kNurse);
        script.answer(ui::vbYes);
        // The second answer, No, goes to the discharge question. Reaching that question proves the
        // rule was waived, and No keeps the patient for the next step.
        script.answer(ui::vbNo);
        pressF2(list);
        // The waiver is gone although the save it was given for was abandoned, so it cannot be
        // kept for later.
        EXPECT_FALSE(list.AllowOneDayOverride);
        // The next save meets the rule again.
        script.answer(ui::vbOK);
        list.lblExit[1]->click();
    });
    // The first two messages are the warnings of the two granted overrides; the denied one showed
    // none. What follows is the question of the waived save and then the rule again.
    EXPECT_EQ(script.messages().mid(2), (QStringList{QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                                                     QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may "
                                                                    "not proceed until the time has expired.")}));
    // Sorted by LogID so that rows 0, 1 and 2 stand for the three attempts in turn.
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? ORDER BY LogID", {kIdNum});
    ASSERT_EQ(logs.recordCount(), 3);
    // The text ends at the bar: nobody signed, so the denied row has no user.
    EXPECT_EQ(logs.value(0, "Remarks").toString() + u'|' + logs.value(0, "UserID").toString(), prefix + "DENIED|");
    EXPECT_EQ(logs.value(1, "Remarks").toString() + u'|' + logs.value(1, "UserID").toString(), prefix + "ALLOWED|" + kNurse);
    EXPECT_EQ(logs.value(2, "Remarks").toString(), prefix + "ALLOWED");
    EXPECT_TRUE(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum}).field("DcrDate").isNull());

    // Where the hospital does not keep the rule, F2 does nothing.
    modStart::PHICOneDay = false;
    script.clearShown();
    withWorklist([&](frmDischargeComm &list) { pressF2(list); });
    // The one thing shown is the worklist itself; F2 raised neither a signature nor a message.
    EXPECT_EQ(script.shown().size(), 1);
}

} // namespace

// The ward's list read again (its tab, a discharge saved) keeps the patient
// she chose; her patient gone from it (discharged from another station),
// none is chosen and a double-click opens nobody.
TEST_F(DischargeWorklistTest, TheListReadAgainKeepsHerPatientOrOpensNobody)
{
    // The turn that deletes the notice comes second, because after it there is no patient left to
    // choose.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "her patient gone" : "the same patients");
        withWorklist([&](frmDischargeComm &list) {
            ui::FlexGrid &grid = *list.mshFlexDcrList;
            int row = 0;
            for (int r = 1; r < grid.Rows(); ++r)
                row = grid.TextMatrix(r, 1) == kIdNum ? r : row;
            ASSERT_GT(row, 0);
            // A real click, on the name in column 3, because columns 0 to 2 have no width to click
            // on.
            QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 3));
            ASSERT_EQ(grid.chosenRow(), row);
            // Done between the choice and the reload, so the chosen patient is missing only from
            // the new reading of the list.
            if (gone)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
            list.LoadPatientsForDischarge();
            if (gone) {
                // The choice must be dropped, not left on the same row number, where another
                // patient or the blank row could now stand.
                EXPECT_EQ(grid.chosenRow(), -1);
                list.mshFlexDcrList_DblClick();
                EXPECT_EQ(list.tabDcr->Tab(), 0) << "a patient was opened with none chosen";
            } else {
                // The patient is looked for by number in whichever row is now chosen, since
                // reading the list again may move her.
                ASSERT_GT(grid.chosenRow(), 0);
                EXPECT_EQ(grid.TextMatrix(grid.chosenRow(), 1), kIdNum);
                list.mshFlexDcrList_DblClick();
                EXPECT_EQ(list.tabDcr->Tab(), 1);
                EXPECT_EQ(list.lblPatient->text(), QStringLiteral("REYES, ANA CRUZ"));
            }
        });
    }
}
