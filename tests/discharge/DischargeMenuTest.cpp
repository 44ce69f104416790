// Discharging a patient once billing has printed the order, and moving a
// patient to another room: the tab each hospital and nurse get, the
// discharge's checks in order, what one discharge writes, a discharge that
// cannot be recorded, the 24-hour override, and the room transfer's checks and
// its three ways of leaving the station.

#include "discharge/DischargeFixture.h"
#include "support/CutText.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/StoredText.h"

#include "components/frmCodeSearch.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmEditDiagnosis.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Drives the real form against the test database. A modal form blocks the code that shows it, so a
// test queues the answers, signatures and nested dialog steps before the click that needs them. It
// then compares the log of shown dialogs, the outcome the form reported and the rows now stored.
// Whatever a test changes in settings, rights or tables must be in place before withMenu opens the
// form, unless the change is meant to reach a form already open.
class DischargeMenuTest : public DischargeTest
{
protected:
    // The starting point is a discharge with nothing in its way: the hospital code and right 4
    // that together bring up the discharge tab, and a notice whose status "P" satisfies the notice
    // check. A test that wants a refusal takes one of these away or adds an obstacle of its own.
    DischargeMenuTest()
    {
        modStart::ClientName = QStringLiteral("JEQ");
        rights(QStringLiteral("|4|5"));
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}});
    }

    // The old row is deleted first, so the nurse ends with one row holding exactly `granted`.
    // Without the delete, a test calling this again would leave the constructor's "|4|5" beside
    // its own rights.
    void rights(const QString &granted)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {kNurse});
        db.insert(QStringLiteral("STATION..tbNurseUserRights"), QVariantMap{{"EmployeeID", kNurse}, {"EmployeeRights", granted}});
    }

    /// Opens the form; `inside` works it while it is shown. Answers what
    /// the form reported before it closed.
    DischargeMenuOutcome withMenu(const std::function<void(frmDischargeMenu &)> &inside)
    {
        // A form that closes without reporting leaves this object as constructed, with kind
        // Nothing. The tests of refused discharges and transfers rely on that: Nothing means the
        // receiver was not told of a success.
        DischargeMenuOutcome outcome;
        frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
        menu.setPatient(patient());
        menu.setOutcomeReceiver([&outcome](const DischargeMenuOutcome &reported) { outcome = reported; });
        // The step is registered before the form is shown because showModal does not return until
        // the form has closed. The expectations inside `inside` therefore run during the showModal
        // call below, and those after withMenu run on a closed form.
        script.onModal(QStringLiteral("frmDischargeMenu"),
                       [&](QDialog &form) {
                           // A discharge or transfer that succeeds may close and destroy the form
                           // during `inside`. The QPointer then reads null and putAway does
                           // nothing, where a plain reference would dangle. After a refusal the
                           // form is still open and putAway closes it without its leave question.
                           const QPointer<QDialog> alive(&form);
                           inside(static_cast<frmDischargeMenu &>(form));
                           putAway(alive);
                       });
        ui::showModal(menu);
        return outcome;
    }

    /// A complete discharge: result "Improved", disposition "Discharged".
    static void choose(frmDischargeMenu &menu, int result, int disposition)
    {
        // An index of -1 leaves that group untouched, so choose(menu, 1, -1) clicks a result
        // alone. The result is clicked before the disposition, and that order shows, because a
        // click in one group can clear the other: choose(menu, 3, 1) checks result 3 and then
        // loses it to disposition 1. This overload hides the fixture's choose for worklists inside
        // this class.
        if (result >= 0)
            menu.optResults[result]->click();
        if (disposition >= 0)
            menu.optDisposition[disposition]->click();
    }

    /// The answers of a discharge that passes its checks: the validation and
    /// the last question.
    void confirmDischarge(int lastAnswer = ui::vbYes)
    {
        // Call this just before the click. signAs replaces the signature in force and restarts the
        // count of showings, while the answer joins the script's queue. Boxes that come up before
        // the last question need their answers queued before this call, and a closing message
        // needs its own queued after it.
        signAs(kNurse);
        script.answer(lastAnswer);
    }

    QStringList messages() const
    {
        // Forms and message boxes share one list in the order shown. Unless a test clears the log
        // while the menu is open, entry 0 is "form frmDischargeMenu" and the first box is entry 1,
        // which is why the tests use shown[1] or mid(1). Signature showings are counted by
        // signings() instead.
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            texts << (shown.kind == ui::DialogKind::Modal ? QStringLiteral("form ") + shown.formName : shown.text);
        return texts;
    }

    /// F2 as the form's key preview passes it on.
    static void pressF2(frmDischargeMenu &menu)
    {
        // The handler is called directly, so the F2 tests do not depend on which control holds the
        // focus.
        int key = Qt::Key_F2;
        menu.Form_KeyDown(key, 0);
    }

    // Both helpers query the tables at the moment of the call, so an expectation sees what was
    // stored and not the admission the patient-search component holds in memory.
    db::Recordset admission() { return db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum}); }
    db::Recordset history() { return db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), "IDNum = ?", {kIdNum}); }
};

// The tab needs both the hospital and the nurse's right. JEQ with "|4" gets it, JEQ with "|5"
// lacks the right, and DEMO lacks the hospital even though the nurse holds "|4|5". Without it the
// form opens on tab 1, the room transfer, and its title names that alone.
TEST_F(DischargeMenuTest, TheDischargeTabIsForTheNursesOfTheHospitalThatDischarges)
{
    struct Case
    {
        const char *client;
        const char *rights;
        bool discharge;
    };
    const Case cases[] = {{"JEQ", "|4", true}, {"JEQ", "|5", false}, {"DEMO", "|4|5", false}};
    for (const Case &c : cases) {
        modStart::ClientName = QLatin1String(c.client);
        rights(QLatin1String(c.rights));
        withMenu([&](frmDischargeMenu &menu) {
            EXPECT_EQ(menu.SSTab1->isTabVisible(0), c.discharge) << c.client << c.rights;
            EXPECT_EQ(menu.SSTab1->isTabEnabled(0), c.discharge);
            EXPECT_EQ(menu.SSTab1->Tab(), c.discharge ? 0 : 1);
            EXPECT_EQ(menu.windowTitle(),
                      c.discharge ? QStringLiteral("Discharge Patient / Room Transfer") : QStringLiteral("Room Transfer"));
            EXPECT_EQ(menu.txtADMDate->text(), QStringLiteral("12/08/2026"));
            EXPECT_EQ(menu.txtADMTime->text(), QStringLiteral("08:30:00 AM"));
            EXPECT_EQ(menu.txtOldRoom->text(), QStringLiteral("306"));
            // The fixture's station name ends in a blank, so the text is trimmed before it is
            // compared.
            EXPECT_EQ(menu.txtOldStation->text().trimmed(), QStringLiteral("MEDICAL WARD - 3RD FLOOR"));
            EXPECT_EQ(menu.txtFinalDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
            // The size hint leaves out the window's frame. The height limit of 740 keeps 28 pixels
            // of a 768-pixel screen for what lies outside the form's own area.
            EXPECT_LE(menu.sizeHint().width(), 1366);
            EXPECT_LE(menu.sizeHint().height(), 740);
        });
    }
}

// The indexes used throughout are results 1 Improved and 3 Died, and dispositions 0 Discharged, 1
// Transferred, 3 Autopsied and 4 DAMA/HAMA. The two reasons live in different tables, the
// DAMA/HAMA one in the history and the transfer one in the admission, and the frame must offer the
// one that belongs to the chosen disposition.
TEST_F(DischargeMenuTest, ResultAndDispositionGoTogetherAndTheReasonFrameOffersWhatIsStored)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'FINANCIAL CONSTRAINTS' WHERE IDNum = ?"), {kIdNum});
    // The admission stores the hospital's id, not its name. The form has to look the name up for
    // the "transferred to" box, which is what the comparison with `hospital` checks.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ReasonReferredTo = 'FOR DIALYSIS', HospID = ? WHERE IDNum = ?"),
            {db.rows(QStringLiteral("BUILD_FILE..tbCoHospital")).text("HospitalID"), kIdNum});
    const QString hospital = db.rows(QStringLiteral("BUILD_FILE..tbCoHospital")).text("HospitalName");
    withMenu([&](frmDischargeMenu &menu) {
        choose(menu, -1, 3); // Autopsied selects Died
        EXPECT_TRUE(menu.optResults[3]->isChecked());
        choose(menu, 1, -1); // Improved clears Autopsied
        EXPECT_FALSE(menu.optDisposition[3]->isChecked());
        choose(menu, 3, 1); // Transferred clears Died
        EXPECT_FALSE(menu.optResults[3]->isChecked());
        EXPECT_TRUE(menu.frReason->isVisible());
        EXPECT_EQ(menu.frReason->title(), QStringLiteral("Reason for Transfer"));
        EXPECT_EQ(menu.txtReason->toPlainText(), QStringLiteral("FOR DIALYSIS"));
        EXPECT_EQ(menu.txtTransferTo->text(), hospital);
        EXPECT_TRUE(menu.pctTransferred->isVisible());
        // No answer is queued for this change of disposition. The reason and hospital on display
        // came from the stored rows, not from typing, so they are replaced without a question.
        choose(menu, -1, 4);
        EXPECT_EQ(menu.frReason->title(), QStringLiteral("Reason for DAMA/HAMA"));
        EXPECT_EQ(menu.txtReason->toPlainText(), QStringLiteral("FINANCIAL CONSTRAINTS"));
        EXPECT_TRUE(menu.txtTransferTo->text().isEmpty());
        EXPECT_FALSE(menu.txtTransferTo->isVisible());
        EXPECT_TRUE(menu.pctHama->isVisible());
        EXPECT_FALSE(menu.pctTransferred->isVisible());
        choose(menu, -1, 0);
        EXPECT_FALSE(menu.frReason->isVisible());
        EXPECT_TRUE(menu.txtReason->toPlainText().isEmpty());
    });
}

// The transfer's hospital is read whole on the ward's 1366x768 screens, a
// long name to its last letter.
TEST_F(DischargeMenuTest, TheTransferredToBoxShowsALongHospitalNameWhole)
{
    const QString longName = QStringLiteral("NORTHFIELD REGIONAL MEDICAL CENTER");
    const QString hospitalId = db.rows(QStringLiteral("BUILD_FILE..tbCoHospital")).text("HospitalID");
    // The existing hospital row is renamed, keeping its id, so the admission's HospID below still
    // leads to it and the box is filled the way it would be for a stored referral.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoHospital SET HospitalName = ? WHERE HospitalID = ?"),
            {longName, hospitalId});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ReasonReferredTo = 'FOR DIALYSIS', HospID = ? WHERE IDNum = ?"),
            {hospitalId, kIdNum});
    withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, 1);
        const QStringList cut = testsupport::cutTextsOnALaptop(menu);
        // An ASSERT inside this lambda returns from the lambda alone. withMenu still puts the form
        // away, and the test function carries on after the call.
        ASSERT_EQ(menu.txtTransferTo->text(), longName);
        EXPECT_TRUE(showsWholeText(*menu.txtTransferTo));
        // frameGeometry includes the window's borders, so this holds the whole window to the
        // laptop's width, not just its contents.
        EXPECT_LE(menu.frameGeometry().width(), testsupport::laptopScreen.width());
        EXPECT_EQ(cut, QStringList{});
    });
}

// The cases share one database and run in list order, so each builds on the state the one before
// it left. A new case belongs at the place its check has in the form, and if its cause sits in the
// database it needs a repair step at the end of the loop, or the later cases will meet its message
// instead of their own.
TEST_F(DischargeMenuTest, TheDischargesChecksRefuseInTheirOrderAndWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void(frmDischargeMenu &)> enter;
        QString message;
        int icon;
    };
    // Result and disposition are both chosen here, so a case that uses this is refused for what it
    // arranged in the database and not for a missing choice.
    const auto complete = [](frmDischargeMenu &menu) { choose(menu, 1, 0); };
    const QList<Case> cases{
        {"no notice", [this] { db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum}); },
         complete,
         QStringLiteral("You are not allowed to discharge this patient. Please send the discharge order to Billing department."),
         ui::vbExclamation},
        {"notice sent, not printed",
         [this] { db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IDNum = ?"), {kIdNum}); },
         complete,
         QStringLiteral("You are not allowed to discharge this patient. Wait for the Billing department to print the discharge order."),
         ui::vbExclamation},
        {"pending request",
         [this] {
             // An empty RecordStatus is what makes this request count as pending. The end of the
             // loop sets it to "X", which stops it from holding up the cases that follow.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "XR26129001"}, {"IDNum", kIdNum}, {"RevenueID", "XR"}, {"ItemID", "X001"},
                                   {"RequestDate", "2026-12-12 08:00:00"}, {"RecordStatus", ""}});
         },
         complete, QStringLiteral("Patient has pending request(s). Can't discharge this patient."), ui::vbExclamation},
        {"diagnosis of blanks and line breaks", {},
         [](frmDischargeMenu &menu) {
             choose(menu, 1, 0);
             // Blanks and line breaks alone count as no diagnosis. After refusing, the form puts
             // the stored diagnosis back in the box, and the loop checks that for this case.
             menu.txtFinalDiagnosis->setPlainText(QStringLiteral("  \r\n \n "));
         },
         QStringLiteral("Please enter final diagnosis."), ui::vbCritical},
        {"no result", {}, [](frmDischargeMenu &menu) { choose(menu, -1, 0); },
         QStringLiteral("Please choose discharge result for the patient."), ui::vbInformation},
        {"no disposition", {}, [](frmDischargeMenu &menu) { choose(menu, 1, -1); },
         QStringLiteral("Please choose discharge disposition for the patient."), ui::vbInformation},
        {"transfer without reason", {}, [](frmDischargeMenu &menu) { choose(menu, 1, 1); },
         QStringLiteral("Please provide reason for transfer."), ui::vbInformation},
        {"transfer reason of seven letters", {},
         [](frmDischargeMenu &menu) {
             choose(menu, 1, 1);
             // The text is nine characters long, but seven once the blanks around it are trimmed,
             // and it is refused as too short. The next case's "DIALYSIS" has eight and gets past
             // this check to the one on the destination. The minimum is therefore eight letters,
             // counted after trimming.
             menu.txtReason->setPlainText(QStringLiteral(" DIALYSI "));
         },
         QStringLiteral("Length of reason for transfer too short."), ui::vbInformation},
        {"transfer without destination", {},
         [](frmDischargeMenu &menu) {
             choose(menu, 1, 1);
             menu.txtReason->setPlainText(QStringLiteral("DIALYSIS"));
             menu.txtTransferTo->clear();
         },
         QStringLiteral("Please provide where patient was transferred to."), ui::vbCritical},
        {"DAMA/HAMA reason required", [this] { setting(QStringLiteral("AskForHAMADetails"), true); },
         [](frmDischargeMenu &menu) { choose(menu, 1, 4); }, QStringLiteral("Please provide reason for DAMA/HAMA."),
         ui::vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        // Cleared after `arrange` and before the form opens, so the log of each case starts with
        // the menu itself and the refusal lands at index 1.
        script.clearShown();
        withMenu([&](frmDischargeMenu &menu) {
            c.enter(menu);
            script.answer(ui::vbOK);
            menu.cmdOptions[0]->click();
            EXPECT_TRUE(menu.isVisible());
            if (QLatin1String(c.name) == QLatin1String("diagnosis of blanks and line breaks")) {
                EXPECT_EQ(menu.txtFinalDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
            }
        });
        const QStringList shown = messages();
        // Two entries are the menu and one box. A second refusal, or a last question after the
        // first refusal, would make the list longer, so this also proves that the first failing
        // check ends the click.
        ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown[1], c.message);
        EXPECT_EQ(script.shown()[1].icon, c.icon);
        EXPECT_TRUE(admission().field("DcrDate").isNull());
        // Each case's cause stays, so the next shows that an earlier check
        // keeps its turn only while its own cause is there.
        if (QLatin1String(c.name) == QLatin1String("notice sent, not printed"))
            db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'P' WHERE IDNum = ?"), {kIdNum});
        // The next case changes the notice's status with an UPDATE, which needs a row to work on.
        // Without this insert it would change nothing and the form would answer with the "no
        // notice" message again.
        if (QLatin1String(c.name) == QLatin1String("no notice"))
            db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}});
        if (QLatin1String(c.name) == QLatin1String("pending request"))
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"), {kIdNum});
    }
}

// Each disposition must write its own reason and blank the others. A DAMA/HAMA discharge fills
// HAMAReason alone, a transfer fills the three referral columns alone, and a plain discharge
// leaves all four empty. The first case also runs under a client code for which the discharge sets
// BillingDate, which stays null for JEQ.
TEST_F(DischargeMenuTest, ADischargeWritesTheAdmissionHistoryAndTheReasonOfItsDisposition)
{
    const db::Recordset hospitals = db.rows(QStringLiteral("BUILD_FILE..tbCoHospital"));
    const QString hospitalId = hospitals.text("HospitalID");
    const QString hospitalName = hospitals.text("HospitalName");
    struct Case
    {
        const char *client;
        int disposition;
        QString reason;
        QString destination;
        QString hamaReason, referredReason, referredTo, hospId;
        bool billingDate;
    };
    const Case cases[] = {
        {"ZQ", 4, "WANTS TO GO HOME", "", "WANTS TO GO HOME", "", "", "", true},
        {"JEQ", 1, "FOR DIALYSIS CENTER", hospitalName, "", "FOR DIALYSIS CENTER", hospitalName, hospitalId, false},
        {"JEQ", 0, "", "", "", "", "", "", false},
    };
    // The other bed of the room was emptied yesterday.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
            {kIdNum});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disposition);
        modStart::ClientName = QStringLiteral("JEQ");
        // The reason columns start as "OLD" rather than null, so an expected empty text proves
        // that the discharge cleared them. The null DcrDate undoes the discharge of the case
        // before, which would otherwise be refused as already recorded.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL, "
                               "BillingDate = NULL, ReasonReferredTo = 'OLD', ReferredTo = 'OLD', HospID = 'OLD' WHERE IDNum = ?"),
                {kIdNum});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'OLD' WHERE IDNum = ?"), {kIdNum});
        // The previous case left the room at status 1. Setting it back to 2 makes the final check
        // prove that this case's discharge freed the room.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '306'"));
        // The component read the admission when the fixture validated it, and the SQL above went
        // past it. It has to read again before the form works from it.
        modStart::PatientSearch->Admission().Refresh();
        script.clearShown();
        const DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
            // Only the discharging hospital gets the tab; the account closing
            // at discharge is the other hospital's rule, tried here alike.
            modStart::ClientName = QLatin1String(c.client);
            choose(menu, 1, c.disposition);
            // The texts go in after the disposition is chosen, because choosing one fills or
            // empties these boxes itself. In the other order the click would replace the case's
            // reason and destination.
            menu.txtReason->setPlainText(c.reason);
            menu.txtTransferTo->setText(c.destination);
            // The apostrophe and the line break must reach the history unchanged, while the blank
            // at the end is trimmed.
            menu.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, PATIENT'S SECOND\nEPISODE "));
            menu.dtpDCR->setDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30)));
            confirmDischarge();
            // Queued after confirmDischarge because the boxes come in that order: Yes answers the
            // last question, and this OK closes the message of success.
            script.answer(ui::vbOK);
            menu.cmdOptions[0]->click();
        });
        EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Discharged);
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Patient successfully discharged."));
        EXPECT_EQ(script.shown()[script.shown().size() - 2].text,
                  QStringLiteral("The patient is about to be discharged. Do you want to proceed?"));
        const db::Recordset stay = admission();
        EXPECT_EQ(testsupport::storedText(stay.field("DcrDate")), QStringLiteral("2026-12-12 09:45:30"));
        // The stored ids are the option's index plus one. Result 1 is stored as "2", and
        // disposition 4 as "5".
        EXPECT_EQ(stay.text("ResultID"), QStringLiteral("2"));
        EXPECT_EQ(stay.text("DispositionID"), QString::number(c.disposition + 1));
        EXPECT_EQ(stay.text("DischargedBy"), kNurse);
        EXPECT_EQ(stay.field("BillingDate").isNull(), !c.billingDate);
        EXPECT_EQ(stay.text("ReasonReferredTo"), c.referredReason);
        EXPECT_EQ(stay.text("ReferredTo"), c.referredTo);
        EXPECT_EQ(stay.text("HospID"), c.hospId);
        EXPECT_EQ(history().text("FinalDiagnosis"), QStringLiteral("PNEUMONIA, PATIENT'S SECOND\nEPISODE"));
        EXPECT_EQ(history().text("HAMAReason"), c.hamaReason);
        EXPECT_EQ(db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = '306'").field("RoomStatusID").toInt(), 1);
    }
}

// Two kinds of failure are covered, a refusal by the component and a database error partway
// through the writes. In both the form stays open, reports no outcome and leaves the stored rows
// as they were.
TEST_F(DischargeMenuTest, ADischargeThatCannotBeRecordedWritesNothingAndKeepsTheEntries)
{
    // Another station discharged the patient meanwhile: the component refuses.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:00:00', ResultID = '1' WHERE IDNum = ?"),
            {kIdNum});
    // All of the form's own checks pass here. The nurse signs and answers Yes, and only then does
    // the recording find the earlier discharge, so the third answer closes the refusal.
    DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, 0);
        confirmDischarge();
        script.answer(ui::vbOK);
        menu.cmdOptions[0]->click();
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(menu.optResults[1]->isChecked());
    });
    EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Nothing);
    EXPECT_EQ(script.shown().last().text, QStringLiteral("The patient is already discharged: this discharge was not recorded again."));
    // The other station's result is "1", while the option chosen here would be stored as "2". An
    // overwrite would therefore show.
    EXPECT_EQ(admission().text("ResultID"), QStringLiteral("1"));
    EXPECT_EQ(history().text("FinalDiagnosis"), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));

    // A failure at any later statement rolls the discharge back; the other
    // bed of the room is empty, so the room is freed too.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL WHERE IDNum = ?"), {kIdNum});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
            {kIdNum});
    // The room, the diagnosis, and the cleared referral of a DAMA/HAMA
    // discharge (a reason record written after everything else).
    const struct
    {
        const char *table;
        // "1" makes the first UPDATE of the table fail. The third condition is narrower because
        // the discharge also updates tbPatient earlier, to set the date: ReasonReferredTo is still
        // null then, and null = '' is not true in SQL, so the trigger waits for the statement that
        // writes the empty text.
        const char *when;
    } failures[] = {{"BUILD_FILE.tbCoRoom", "1"},
                    {"PATIENT_DATA.tbPatientHistory", "1"},
                    {"PATIENT_DATA.tbPatient", "NEW.ReasonReferredTo = ''"}};
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.table);
        // In SQLite, RAISE(ABORT) undoes the failing statement and keeps the earlier ones of the
        // same transaction. The null DcrDate checked below is therefore the work of the
        // discharge's own rollback, not of the trigger.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail\" BEFORE UPDATE ON \"%1\" WHEN %2 "
                                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(QLatin1String(failure.table), QLatin1String(failure.when)));
        script.clearShown();
        outcome = withMenu([&](frmDischargeMenu &menu) {
            choose(menu, 1, 4);
            menu.txtReason->setPlainText(QStringLiteral("WANTS TO GO HOME"));
            confirmDischarge();
            script.answer(ui::vbOK);
            menu.cmdOptions[0]->click();
            EXPECT_TRUE(menu.isVisible());
        });
        EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Nothing);
        EXPECT_TRUE(script.shown().last().text.contains(QStringLiteral("the disk is full")));
        EXPECT_TRUE(admission().field("DcrDate").isNull());
        EXPECT_TRUE(history().field("HAMAReason").isNull());
        // Every round creates its trigger under the same name, so the old one has to go first.
        // Left in place, it would also keep failing updates of its table in the rounds that
        // follow.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail\""));
    }
}

// The empty code abandons the signature, and since the last code repeats, one signAs covers both
// showings. Each abandoned signature brings the question: Yes asks for the signature again, No
// ends the click. That makes two showings and two questions, and the last question of a discharge
// does not come up.
TEST_F(DischargeMenuTest, TheValidationIsAskedAgainUntilANurseSignsOrTheNurseGivesUp)
{
    withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, 0);
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        menu.cmdOptions[0]->click();
    });
    EXPECT_EQ(signings(), 2);
    const QString again = QStringLiteral("Selected charge(s) will not be saved. \r\nDo you really want to discharge the patient?");
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("form frmDischargeMenu"), again, again}));
    EXPECT_TRUE(admission().field("DcrDate").isNull());
}

// The rule needs the setting on, an insured patient and a short stay. She was admitted at 02:00
// and the fixture's clock stands at 10:00, so the stay is 8 hours out of 24. One form is then
// taken through five attempts, and the logs are checked at the end.
TEST_F(DischargeMenuTest, TheInsurersStayRuleAndItsOverrideAreLogged)
{
    modStart::PHICOneDay = true;
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 02:00:00' WHERE IDNum = ?"), {kIdNum});
    modStart::PatientSearch->Admission().Refresh();
    const QString stayRule =
        QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.");

    withMenu([&](frmDischargeMenu &menu) {
        // "Died" is not held by the rule: it goes on to the validation.
        choose(menu, 3, 0);
        signAs({});
        script.answer(ui::vbNo);
        menu.cmdOptions[0]->click();
        // "Improved" is: the rule stops it.
        choose(menu, 1, 0);
        script.answer(ui::vbOK);
        menu.cmdOptions[0]->click();
        // F2 abandoned: "DENIED", no warning.
        signAs({});
        pressF2(menu);
        // F2 granted, then No to the warning: "ALLOWED", the rule stays.
        signAs(kNurse);
        script.answer(ui::vbNo);
        pressF2(menu);
        // The signature was accepted and is logged as "ALLOWED", but the override takes effect
        // only after Yes to the warning.
        EXPECT_FALSE(menu.OverrideOneDayRule);
        // F2 granted and Yes: the discharge runs past the rule at once.
        signAs(kNurse);
        script.answer(ui::vbYes);
        // One key press runs through two signatures and two boxes: the override's signature, the
        // warning (Yes, queued above), the discharge's signature and the last question (No). The
        // No keeps the patient admitted, so the test ends with nothing discharged.
        confirmDischarge(ui::vbNo);
        pressF2(menu);
    });
    const QStringList shown = messages();
    // The rule's message appears once, for the plain attempt with "Improved". Neither the attempt
    // with "Died" nor the overridden one may bring it up.
    EXPECT_EQ(shown.count(stayRule), 1) << shown.join(u'|').toStdString();
    int warnings = 0;
    for (const ui::ShownDialog &dialog : script.shown())
        warnings += dialog.title == QStringLiteral("Important Message") ? 1 : 0;
    // The abandoned F2 stops before the warning, so the two granted ones account for both.
    EXPECT_EQ(warnings, 2);
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? ORDER BY LogID", {kIdNum});
    // There is one log row per F2, in the order pressed: denied, allowed, allowed. The denied row
    // has no user, since nobody signed it.
    ASSERT_EQ(logs.recordCount(), 3);
    const QString prefix = QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ");
    EXPECT_EQ(logs.value(0, "Remarks").toString(), prefix + QStringLiteral("DENIED"));
    EXPECT_EQ(logs.value(0, "UserID").toString(), QString());
    EXPECT_EQ(logs.value(1, "Remarks").toString(), prefix + QStringLiteral("ALLOWED"));
    EXPECT_EQ(logs.value(1, "UserID").toString(), kNurse);
    EXPECT_EQ(logs.value(2, "StationID").toString(), QStringLiteral("3MW"));
    EXPECT_EQ(shown.last(), QStringLiteral("The patient is about to be discharged. Do you want to proceed?"));
}

// The insurer's rule that could not ask whether she is a member ends the
// click where the fault is told: no signature, no last question, nothing
// recorded, as if the rule did not hold her.
TEST_F(DischargeMenuTest, AMembershipCheckTheDatabaseDoesNotAnswerEndsTheDischarge)
{
    modStart::PHICOneDay = true;
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 02:00:00' WHERE IDNum = ?"), {kIdNum});
    modStart::PatientSearch->Admission().Refresh();
    const DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, 0);
        // Cleared while the menu is already open, so the menu is not in the log and the single
        // message expected below is the report of the fault.
        script.clearShown();
        // The fault is set up after the form has opened and ends with this lambda. It strikes the
        // statement that reads the membership number, so the form's own loading is not disturbed.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("m.\"MemberNumber\""), db::FaultKind::LockTimeout);
        script.answer(ui::vbOK);
        menu.cmdOptions[0]->click();
        // Shows that the click really reached the faulty statement. Without this check, a form
        // that no longer asked about membership could not be told apart from one that handled the
        // failure.
        EXPECT_EQ(fault.met(), 1);
        EXPECT_TRUE(menu.isVisible());
    });
    EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Nothing);
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The database is busy"))) << messages()[0].toStdString();
    EXPECT_EQ(signings(), 0);
    EXPECT_TRUE(admission().field("DcrDate").isNull());
}

// A validated override is not spent by an attempt another check refused:
// with the disposition chosen after the refusal (and keys typed meanwhile),
// the next Discharge goes past the rule without a second F2; the attempt
// that passed every check spends it.
TEST_F(DischargeMenuTest, AnOverrideHoldsUntilAnAttemptPassesEveryCheck)
{
    modStart::PHICOneDay = true;
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 02:00:00' WHERE IDNum = ?"), {kIdNum});
    modStart::PatientSearch->Admission().Refresh();
    const QString stayRule =
        QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.");
    const QString noDisposition = QStringLiteral("Please choose discharge disposition for the patient.");
    QStringList afterRefusal;
    QStringList afterSpent;
    withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, -1);
        // F2 granted and Yes: the attempt passes the rule, then the
        // disposition's check refuses it.
        signAs(kNurse);
        // The Yes accepts the override's warning. The OK then closes the refusal for the missing
        // disposition, which is checked after the insurer's rule has been passed.
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        pressF2(menu);
        ASSERT_EQ(messages().last(), noDisposition);
        // She chooses the disposition and types meanwhile: the override holds.
        choose(menu, -1, 0);
        // An ordinary key goes through the same handler as F2, and it must not cancel the override
        // already granted.
        int key = Qt::Key_A;
        menu.Form_KeyDown(key, 0);
        script.clearShown();
        // The No is given at the last question, which comes after the checks. Declining there
        // still uses the override up, although nothing was discharged.
        confirmDischarge(ui::vbNo);
        menu.cmdOptions[0]->click();
        afterRefusal = messages();
        // That attempt passed every check: the next meets the rule again.
        script.clearShown();
        script.answer(ui::vbOK);
        menu.cmdOptions[0]->click();
        afterSpent = messages();
    });
    EXPECT_EQ(afterRefusal, QStringList{QStringLiteral("The patient is about to be discharged. Do you want to proceed?")});
    EXPECT_EQ(afterSpent, QStringList{stayRule});
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? ORDER BY LogID", {kIdNum});
    // A single row shows that the second attempt ran on the override already granted, without
    // another F2 and another signature.
    ASSERT_EQ(logs.recordCount(), 1) << "one validated override";
    EXPECT_EQ(logs.value(0, "Remarks").toString(), QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ALLOWED"));
    EXPECT_TRUE(admission().field("DcrDate").isNull());
}

// Most of the bad rooms bring two boxes, the particular reason and then "You have entered an
// invalid room." A room of the patient's own station is accepted as a room, so pending requests or
// an open tank there stop the transfer itself, with one box.
TEST_F(DischargeMenuTest, TheRoomTransfersChecksRefuseInTheirOrder)
{
    modStart::ClientName = QStringLiteral("DEMO");
    modStart::IsValidateRoomTransfer = true;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString room;
        QStringList said;
    };
    const QList<Case> cases{
        {"unknown room", {}, "999", {"You have entered an invalid room."}},
        {"the same room", {}, " 306 ", {"Invalid entry. Old room is the same with the new room.", "You have entered an invalid room."}},
        {"a dearer room", {}, "301",
         {"You can't transfer this patient to other room at this time.\n\r \n\rPlease call BILLING Department for approval of Room Transfer.",
          "You have entered an invalid room."}},
        {"another station with pending requests",
         [this] {
             // This request stays open on purpose. The next case arranges nothing and depends on
             // it to be stopped in the patient's own station.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "LB26129003"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", "L001"},
                                   {"RequestDate", "2026-12-12 08:00:00"}, {"RecordStatus", ""}});
         },
         "405",
         {"You can`t transfer this patient to other stations at this time. There are still pending requests.\n\r \n\r"
          "Please verify to the department(s) concerned to process your pending request(s).",
          "You have entered an invalid room."}},
        {"own station with pending requests", {}, "307",
         {"Patient can't be transferred at this time. There are still pending requests."}},
        {"an open oxygen tank",
         [this] {
             // The request of the earlier cases is closed first, since pending requests would stop
             // the transfer before the oxygen tank gets its turn.
             db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"), {kIdNum});
             setting(QStringLiteral("NurseAllowOpenCloseTank"), true);
             db.insert(QStringLiteral("STATION..tbOpenCloseTank"), QVariantMap{{"IDNum", kIdNum}, {"Status", 1}});
         },
         "307", {"You can't send discharge order right now.\r\n\r\n Please turn-off oxygen tanks first."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        script.clearShown();
        const DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
            menu.txtNewRoom->setText(c.room);
            // One OK is queued for each box the case expects, because the number of boxes differs
            // from case to case.
            for (qsizetype i = 0; i < c.said.size(); ++i)
                script.answer(ui::vbOK);
            menu.cmdTransfer[0]->click();
        });
        EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Nothing);
        EXPECT_EQ(messages().mid(1), c.said);
        EXPECT_EQ(admission().text("RoomID"), QStringLiteral("306"));
    }
}

TEST_F(DischargeMenuTest, TheRoomPickerListsTheRoomsAndTakesTheOnePicked)
{
    int listed = -1;
    withMenu([&](frmDischargeMenu &menu) {
        // This nurse may discharge, so the form opens on tab 0, while the room search stands on
        // tab 1. A real mouse click needs the button to be showing.
        menu.SSTab1->setTab(1);
        // "..." on an empty box lists every room; the nurse narrows the list
        // by the number and takes the room with Enter.
        script.onModal(QStringLiteral("frmCodeSearch"), [&](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            // Read before the search text narrows the list, and without the header row, so it can
            // be compared with the number of active rooms in the table.
            listed = list.grdList->Rows() - 1;
            list.txtSearch->setFocus();
            QTest::keyClicks(list.txtSearch, QStringLiteral("307"));
            QTest::keyClick(list.txtSearch, Qt::Key_Return);
        });
        QTest::mouseClick(menu.cmdSearchRoom, Qt::LeftButton);
        EXPECT_EQ(menu.txtNewRoom->text(), QStringLiteral("307"));
        // The station box is filled from the room picked: 307 belongs to station 3MW.
        EXPECT_EQ(menu.txtNewStation->text(),
                  db.rows(QStringLiteral("BUILD_FILE..tbCoStation"), "StationID = '3MW'").text("Station"));
        // Left with Escape, the list changes nothing.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            QTest::keyClick(static_cast<frmCodeSearch &>(dialog).txtSearch, Qt::Key_Escape);
        });
        QTest::mouseClick(menu.cmdSearchRoom, Qt::LeftButton);
        EXPECT_EQ(menu.txtNewRoom->text(), QStringLiteral("307"));
    });
    EXPECT_EQ(listed, db.count(QStringLiteral("BUILD_FILE..tbCoRoom"), "Status = 'A'"));
    EXPECT_EQ(messages().mid(1), (QStringList{QStringLiteral("form frmCodeSearch"), QStringLiteral("form frmCodeSearch")}));
    EXPECT_EQ(script.shown().value(1).title, QStringLiteral("Search Room"));
    // Picking a room fills the boxes of the form and moves nobody. The patient changes rooms when
    // the transfer is saved.
    EXPECT_EQ(admission().text("RoomID"), QStringLiteral("306"));
}

TEST_F(DischargeMenuTest, ATransferStopsWhenThePendingRequestsCannotBeRead)
{
    // No request waits, but the list cannot be read: the transfer must not
    // go through on the failure, and the nurse is told of the failure, not
    // of pending requests nobody could read.
    db.connection().runNative(QStringLiteral("ALTER TABLE \"STATION.tbNurseLogBook\" RENAME TO tbGone"));
    const DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
        menu.txtNewRoom->setText(QStringLiteral("307"));
        script.answer(ui::vbOK);
        menu.cmdTransfer[0]->click();
    });
    // The table gets its name back before the checks, so that a failing ASSERT cannot end the test
    // with the table still renamed.
    db.connection().runNative(QStringLiteral("ALTER TABLE tbGone RENAME TO \"STATION.tbNurseLogBook\""));
    EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Nothing);
    // The menu itself, then the one report of the failure.
    ASSERT_EQ(messages().size(), 2);
    // The ending tells the failure's report apart from the refusal for pending requests, which
    // does not ask for the IT department.
    EXPECT_TRUE(messages().last().endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(admission().text("RoomID"), QStringLiteral("306"));
}

// The three ways are a transfer saved at once, a request for approval when
// DisableRoomTransferNotice is on, and a notification to the other station for client ZORV. All
// three report Transferred with the new room, but the first alone changes the patient's room. The
// button's caption and the boxes follow the way in use.
TEST_F(DischargeMenuTest, ASavedTransferLeavesTheStationInTheHospitalsWay)
{
    modStart::IsValidateRoomTransfer = true;
    struct Case
    {
        const char *client;
        bool requestOnly;
        bool roomingIn;
        QString room;
        QString caption;
        QString question;
        QString told;
    };
    const Case cases[] = {
        {"DEMO", false, false, "307", "&Save New Room", "Are you sure you want to transfer this patient  to Room 307?",
         "Patient was successfully transfered to 307."},
        {"DEMO", false, true, "303", "&Save New Room", "Are you sure you want to transfer this patient  to Room 303?",
         "Patient was successfully transfered to 303."},
        {"DEMO", true, false, "308", "Save", "Are you sure you want to transfer this patient  to Room 308?",
         "Request for room transfer to 308 sent."},
        {"ZORV", false, false, "405", "Send Notification",
         "Are you sure you want to send this notification of room transfer to Room 405?", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room.toStdString());
        modStart::ClientName = QLatin1String(c.client);
        setting(QStringLiteral("DisableRoomTransferNotice"), c.requestOnly);
        // A saved transfer moves the patient, so she is put back in 306 for every case. The next
        // case would otherwise start from the room the last one gave her.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '306' WHERE IDNum = ?"), {kIdNum});
        modStart::PatientSearch->Admission().Refresh();
        script.clearShown();
        QString station;
        const DischargeMenuOutcome outcome = withMenu([&](frmDischargeMenu &menu) {
            EXPECT_EQ(menu.cmdTransfer[0]->text(), c.caption);
            // A request carries no transfer time, so the time box is hidden for it. isVisibleTo
            // asks whether the box would show within the menu, whatever the state of the window
            // itself.
            EXPECT_EQ(menu.dtpTimeTransfer->isVisibleTo(&menu), !c.requestOnly);
            menu.txtNewRoom->setText(c.room);
            menu.chkRoomingIn->setChecked(c.roomingIn);
            menu.dtpTimeTransfer->setTime(QTime(9, 30));
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            menu.cmdTransfer[0]->click();
            // Kept while the form can still be read, because the notification's message, checked
            // after it closes, names this station.
            station = menu.txtNewStation->text();
        });
        // At least the menu, the question and the closing message must be there before they are
        // read by position below.
        ASSERT_GE(script.shown().size(), 3);
        EXPECT_EQ(script.shown()[1].text, c.question);
        EXPECT_EQ(outcome.kind, DischargeMenuOutcome::Kind::Transferred);
        EXPECT_EQ(outcome.newRoom, c.room);
        const db::Recordset stay = admission();
        if (QLatin1String(c.client) == QLatin1String("ZORV")) {
            EXPECT_EQ(script.shown().last().text,
                      QStringLiteral("Notification of Room Transfer was successfully sent to ") + station + QLatin1Char('.'));
            const db::Recordset sent = db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), "IDNum = ?", {kIdNum});
            ASSERT_EQ(sent.recordCount(), 1);
            EXPECT_EQ(sent.text("DestinationRoomID"), QStringLiteral("405"));
            EXPECT_EQ(sent.text("StationID"), QStringLiteral("3MW"));
            EXPECT_EQ(sent.text("UserID"), kNurse);
            // The sending station's list of waiting notifications holds it.
            const db::Recordset waiting = db.connection().callProcedure(
                QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"), {QStringLiteral("3MW"), 2});
            // The list covers the whole station and may hold other patients, so this patient's
            // rows are counted rather than the list's length.
            int ours = 0;
            for (int row = 0; row < waiting.recordCount(); ++row)
                ours += waiting.value(row, "IDNum").toString() == kIdNum ? 1 : 0;
            EXPECT_EQ(ours, 1);
            EXPECT_EQ(stay.text("RoomID"), QStringLiteral("306"));
            // Transferred says that the nurse's step succeeded. Whether the patient now lies in
            // another room has to be read from roomChanged, which stays false while the other
            // station has merely been notified.
            EXPECT_FALSE(outcome.roomChanged);
        } else if (c.requestOnly) {
            EXPECT_EQ(script.shown().last().text, c.told);
            const db::Recordset request = db.rows(QStringLiteral("STATION..tbRoomTransferRequest"), "IDNum = ?", {kIdNum});
            ASSERT_EQ(request.recordCount(), 1);
            EXPECT_EQ(request.text("DestinationRoomID"), QStringLiteral("308"));
            EXPECT_EQ(request.text("RecordStatus"), QStringLiteral("P"));
            EXPECT_EQ(request.field("RoomRate").toDouble(), 2200.0);
            EXPECT_EQ(stay.text("RoomID"), QStringLiteral("306"));
        } else {
            EXPECT_EQ(script.shown().last().text, c.told);
            EXPECT_TRUE(outcome.roomChanged);
            EXPECT_EQ(stay.text("RoomID"), c.room);
            // Rooming in is priced at the room's rooming-in rate.
            const double rate = db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = ?", {c.room})
                                    .field(c.roomingIn ? "RoomInRate" : "RoomRate").toDouble();
            // The rate depends on the rooming-in box. Room 303 is saved at its RoomInRate with the
            // flag at 1, room 307 at its RoomRate with the flag at 0.
            EXPECT_EQ(stay.field("RoomRate").toDouble(), rate);
            EXPECT_EQ(stay.field("RoomingIn").toInt(), c.roomingIn ? 1 : 0);
            const db::Recordset moved = db.rows(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"),
                                                "IDNum = ? AND RoomID = ?", {kIdNum, c.room});
            ASSERT_EQ(moved.recordCount(), 1);
            // The date is the server's current day and the time is the one set in the form, 09:30,
            // with the seconds at zero.
            EXPECT_EQ(testsupport::storedText(moved.field("TransferDate")), QStringLiteral("2026-12-12 09:30:00"));
        }
    }
}

// A signed 16-bit integer ends at 32767, so a rate of 45000 would overflow it. The form has to
// read the rate as a wider number.
TEST_F(DischargeMenuTest, ARoomingInRateAboveThe16BitRangeIsReadAsIs)
{
    setting(QStringLiteral("DisableRoomTransferNotice"), false);
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomInRate = 45000 WHERE RoomID = '307'"));
    withMenu([](frmDischargeMenu &menu) {
        menu.txtNewRoom->setText(QStringLiteral("307"));
        EXPECT_EQ(menu.GetRoomInRate(), 45000.0);
    });
}

// The stay runs from the admission at 08:00 to the server's present time, 10:00. 08:00 itself is
// accepted, 07:59 lies before the admission and 10:30 is still to come.
TEST_F(DischargeMenuTest, ATransferTimeOutsideTheStayIsRefused)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 08:00:00' WHERE IDNum = ?"), {kIdNum});
    modStart::PatientSearch->Admission().Refresh();
    withMenu([&](frmDischargeMenu &menu) {
        const struct
        {
            QTime time;
            bool accepted;
        } cases[] = {{QTime(8, 0), true}, {QTime(9, 59), true}, {QTime(7, 59), false}, {QTime(10, 30), false}};
        for (const auto &c : cases) {
            menu.dtpTimeTransfer->setTime(c.time);
            // An answer is queued just for the times that bring up a message. One queued for an
            // accepted time would be left over and answer a later box.
            if (!c.accepted)
                script.answer(ui::vbOK);
            bool cancel = false;
            menu.dtpTimeTransfer_Validate(cancel);
            EXPECT_EQ(cancel, !c.accepted) << c.time.toString().toStdString();
            if (!c.accepted) {
                // A refused time is not left in the box. It goes back to the server's hour, 10
                // here, and the nurse starts again from the present.
                EXPECT_EQ(menu.dtpTimeTransfer->time().hour(), 10);
            }
        }
    });
    // Two messages for four times: the two accepted ones raise none.
    EXPECT_EQ(script.messages().count(QStringLiteral("Invalid transfer time.")), 2);
}

TEST_F(DischargeMenuTest, EditFinalDiagnosisOpensTheEditorForThePatient)
{
    withMenu([&](frmDischargeMenu &menu) {
        // The editor opens from within the click below, so its step must already be registered by
        // then.
        script.onModal(QStringLiteral("frmEditDiagnosis"), [](QDialog &form) {
            auto &editor = static_cast<frmEditDiagnosis &>(form);
            EXPECT_EQ(editor.IdNum(), kIdNum);
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Final Diagnosis - REYES, ANA CRUZ"));
        });
        menu.cmdOptions[2]->click();
    });
}

} // namespace

namespace {

// Another disposition over the transfer's reason and hospital she typed asks
// first: Enter or No keeps "Transferred" with her texts, Yes lets the new
// disposition clear them. What the program filled in goes unasked.
TEST_F(DischargeMenuTest, AnotherDispositionAsksBeforeItClearsTheTypedReasonAndHospital)
{
    const QString question = QStringLiteral("The reason and the hospital typed will be cleared. Do you want to "
                                            "change the disposition?");
    withMenu([&](frmDischargeMenu &menu) {
        choose(menu, 1, 1);
        ASSERT_TRUE(menu.frReason->isVisible());
        menu.txtReason->setFocus();
        // The text is sent as key presses because the question is about what the nurse typed.
        // Texts the form fills in by itself are cleared without asking.
        QTest::keyClicks(menu.txtReason, QStringLiteral("FOR DIALYSIS"));
        menu.txtTransferTo->setFocus();
        QTest::keyClicks(menu.txtTransferTo, QStringLiteral("NORTH GENERAL"));
        // Taken from the boxes after typing, so the checks below compare with exactly what they
        // held before the change of disposition was tried.
        const QString reason = menu.txtReason->toPlainText();
        const QString hospital = menu.txtTransferTo->text();
        // Enter presses the box's default button. That has to be No, so that a nurse who keeps
        // typing does not lose her texts.
        script.pressOnBox(Qt::Key_Return);
        choose(menu, -1, 2);
        EXPECT_TRUE(menu.optDisposition[1]->isChecked());
        EXPECT_EQ(menu.txtReason->toPlainText(), reason);
        EXPECT_EQ(menu.txtTransferTo->text(), hospital);
        EXPECT_TRUE(menu.frReason->isVisible());
        script.answer(ui::vbNo);
        choose(menu, -1, 0);
        EXPECT_TRUE(menu.optDisposition[1]->isChecked());
        EXPECT_EQ(menu.txtReason->toPlainText(), reason);
        script.answer(ui::vbYes);
        choose(menu, -1, 2);
        EXPECT_TRUE(menu.optDisposition[2]->isChecked());
        EXPECT_TRUE(menu.txtReason->toPlainText().isEmpty());
        EXPECT_TRUE(menu.txtTransferTo->text().isEmpty());
        // Back to Transferred and on: only the stored texts, unasked.
        choose(menu, -1, 1);
        choose(menu, -1, 4);
        choose(menu, -1, 0);
        // Three questions for five changes of disposition away from or back to Transferred after
        // typing would be too few if the filled-in texts also asked: the three belong to Enter, No
        // and Yes, and the switches after the Yes add none.
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 3);
        EXPECT_EQ(script.messages().size(), 3) << script.messages().join(u'|').toStdString();
    });
}

} // namespace
