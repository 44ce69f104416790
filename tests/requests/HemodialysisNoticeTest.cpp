#include "pharmacy/PharmacyFixture.h"

#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "lookups/LookupValues.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "requests/frmNotificationforHemodialysis.h"
#include "startup/modStartErrors.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <optional>

namespace {

class HemodialysisNoticeTest : public PharmacyTest
{
protected:
    /// Opens the notice as the side menu does, lets `act` work on it, and
    /// answers whether it is still open afterwards.
    bool notice(const std::function<void(frmNotificationforHemodialysis &)> &act)
    {
        bool open = false;
        script.onModal(QStringLiteral("frmNotificationforHemodialysis"), [&](QDialog &form) {
            act(static_cast<frmNotificationforHemodialysis &>(form));
            open = ui::isLoaded<frmNotificationforHemodialysis>();
            testsupport::closeUnasked(form);
        });
        frmNotificationforHemodialysis &form = ui::form<frmNotificationforHemodialysis>();
        form.IdNum = kIdNum;
        form.HospNum = kHospNum;
        ui::showModal(form);
        return open;
    }

    /// Everything a notice needs, the dialyzer picked earlier.
    static void complete(frmNotificationforHemodialysis &form)
    {
        form.optTransaction[1]->setChecked(true);
        form.cboDuration->setCurrentText(QStringLiteral("4"));
        form.cboAccessType->setCurrentIndex(0);
        form.txtDialyzer[0]->setText(QStringLiteral("FX 60 HIGH FLUX"));
        form.txtDialyzer[1]->setText(QStringLiteral("D01"));
        form.cboDialyzate->setCurrentText(QStringLiteral("Low Calcium"));
        form.txtPS->setText(QStringLiteral("25 MG"));
        form.cboBFR->setCurrentText(QStringLiteral("300"));
        form.cboDFR->setCurrentText(QStringLiteral("500"));
        form.optLevel[2]->setChecked(true);
        form.optTreatment[3]->setChecked(true);
        form.cboHeparin->setCurrentText(QStringLiteral("Regular/dose"));
    }

    /// The consultant found by the doctor search from "ASH": ASHCROFT, D0101.
    void chooseConsultant(frmNotificationforHemodialysis &form)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
        form.txtConsultant[0]->setText(QStringLiteral("ASH"));
        form.cmdConsultant->click();
    }

    int notices() { return db.count(QStringLiteral("HEMODIALYSIS..tbHemo_Communication")); }
};

TEST_F(HemodialysisNoticeTest, OpensOnThePatientWithTheServersDateAndTheAccessTypesInUse)
{
    EXPECT_TRUE(notice([](frmNotificationforHemodialysis &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Notification for Hemodialysis"));
        EXPECT_EQ(form.dtpHemo[0]->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(form.dtpHemo[0]->MinDate(), QDate(2026, 12, 12));
        EXPECT_EQ(form.dtpHemo[1]->time(), QTime(11, 0));
        const QStringList shown{form.lblData[0]->text(), form.lblData[1]->text(), form.lblData[2]->text(),
                                form.lblData[3]->text(), form.lblData[5]->text(), form.lblData[6]->text(),
                                form.lblData[7]->text(), form.lblData[8]->text()};
        EXPECT_EQ(shown, (QStringList{"REYES", "ANA", "CRUZ", "04/02/1961", "FEMALE", "3MW", "306", "P-ay Patient"}));
        EXPECT_EQ(form.txtDiagnosis->toPlainText(), QStringLiteral("CHRONIC KIDNEY DISEASE"));
        QStringList access;
        for (int i = 0; i < form.cboAccessType->count(); ++i)
            access << form.cboAccessType->itemText(i);
        // By the number of the access type, the one out of use left out.
        EXPECT_EQ(access, (QStringList{"AV FISTULA", "AV GRAFT", "INTERNAL JUGULAR CATHETER", "PERMCATH"}));
        EXPECT_TRUE(form.cboAccessType->currentText().isEmpty());
        EXPECT_FALSE(form.optTransaction[0]->isChecked() || form.optTransaction[1]->isChecked());
        EXPECT_FALSE(form.ShowsList());
        EXPECT_TRUE(form.txtDialyzer[1]->isHidden());
    }));
}

// A notice filled in and not sent goes only when the nurse agrees, however
// she leaves; an untouched notice leaves without a word.
TEST_F(HemodialysisNoticeTest, EveryWayOutAsksOnceBeforeAFilledNoticeGoes)
{
    const testsupport::LeaveCase<frmNotificationforHemodialysis> entry{
        .open = [&](const std::function<void(frmNotificationforHemodialysis &)> &step) { notice(step); },
        .type =
            [](frmNotificationforHemodialysis &form) {
                complete(form);
                form.txtPS->setFocus();
            },
        .typingKept = [](frmNotificationforHemodialysis &form) { return form.txtPS->text() == QLatin1String("25 MG"); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmNotificationforHemodialysis>(
        script, entry,
        {testsupport::closeButton<frmNotificationforHemodialysis>(
             [](frmNotificationforHemodialysis &form) { return form.cmdOption[1]; }),
         testsupport::escapeIn<frmNotificationforHemodialysis>(
             [](frmNotificationforHemodialysis &form) { return static_cast<QWidget *>(form.txtPS); }),
         testsupport::windowX<frmNotificationforHemodialysis>()});
    EXPECT_EQ(notices(), 0);
}

TEST_F(HemodialysisNoticeTest, MissingFieldsAreListedInOneBoxAndNothingIsSent)
{
    struct Case
    {
        const char *name;
        std::function<void(frmNotificationforHemodialysis &)> fill;
        QStringList lines;
    };
    const QStringList everyField{"Please enter Duration.", "Please enter Type of Access.", "Please enter Diagnosis.",
                                 "Please enter Dialyzate.", "Please enter Protamine Sulfate.",
                                 "Please enter Blood Flow Rate/BFR.", "Please enter Dialysis Flow Rate/DFR.",
                                 "Please enter Priority Level.", "Please enter Type of Treatment.",
                                 "Please choose Dialyzer.", "Please enter Heparin."};
    QStringList withoutDiagnosis = everyField;
    withoutDiagnosis.removeAll(QStringLiteral("Please enter Diagnosis."));
    const Case cases[] = {
        {"everything empty",
         [](frmNotificationforHemodialysis &form) { form.txtDiagnosis->clear(); },
         QStringList{"Please enter Transaction Type."} + everyField},
        {"only the admitting diagnosis", [](frmNotificationforHemodialysis &) {},
         QStringList{"Please enter Transaction Type."} + withoutDiagnosis},
        {"no duration",
         [](frmNotificationforHemodialysis &form) {
             complete(form);
             form.cboDuration->setCurrentText(QString());
         },
         QStringList{"", "Please enter Duration."}},
        {"blanks only, and a dialyzer name backspaced away",
         [](frmNotificationforHemodialysis &form) {
             complete(form);
             form.txtPS->setText(QStringLiteral("   "));
             form.txtDialyzer[0]->clear();
         },
         QStringList{"", "Please enter Protamine Sulfate.", "Please choose Dialyzer."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
            c.fill(form);
            script.answer(ui::vbOK);
            form.cmdOption[0]->click();
        }));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages()[0], c.lines.join(QStringLiteral("\r\n")));
        EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
        ui::unload<frmNotificationforHemodialysis>();
    }
    EXPECT_EQ(notices(), 0);
}

TEST_F(HemodialysisNoticeTest, APendingNoticeRefusesASecondWhateverIsMissing)
{
    db.insert(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"),
              QVariantMap{{"IdNum", kIdNum}, {"HospNum", kHospNum}, {"TransDate", "2026-12-11 15:20:00"},
                          {"WardID", "3MW"}, {"RecordStatus", ""}});
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
    }));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
              QStringLiteral("A notification was previously sent to HEMODIALYSIS at 12/11/2026 3:20:00 PM  and it is Pending."));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(notices(), 1);
}

TEST_F(HemodialysisNoticeTest, APendingCheckThatCannotBeReadRefusesTheSave)
{
    // The program's error boundary tells the nurse.
    modStart::InstallErrorReporter();
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        complete(form);
        db.exec(QStringLiteral("ALTER TABLE \"HEMODIALYSIS.tbHemo_Communication\" RENAME TO \"HEMODIALYSIS.tbHemo_Away\""));
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        db.exec(QStringLiteral("ALTER TABLE \"HEMODIALYSIS.tbHemo_Away\" RENAME TO \"HEMODIALYSIS.tbHemo_Communication\""));
        EXPECT_EQ(form.txtPS->text(), QStringLiteral("25 MG"));
    }));
    // The error is told; no validation is asked and nothing is sent.
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains(QLatin1String("Please notify your IT department."))) << script.messages()[0].toStdString();
    EXPECT_EQ(notices(), 0);
}

TEST_F(HemodialysisNoticeTest, ASentNoticeCarriesEveryValueAsEntered)
{
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    EXPECT_FALSE(notice([&](frmNotificationforHemodialysis &form) {
        complete(form);
        // The dialyzer is picked from the list of those in use.
        form.txtDialyzer[0]->clear();
        form.txtDialyzer[1]->clear();
        form.cmdDialyzer->click();
        ASSERT_FALSE(form.Picture6->isHidden());
        ASSERT_EQ(form.mshflexDialyzer->Rows(), 4);
        form.mshflexDialyzer->setRow(2);
        form.mshflexDialyzer_Click();
        EXPECT_EQ(form.txtDialyzer[0]->text(), QStringLiteral("FX 80 HIGH FLUX"));
        EXPECT_TRUE(form.Picture6->isHidden());
        // The consultant is found by the doctor search.
        chooseConsultant(form);
        EXPECT_EQ(form.txtConsultant[0]->text(), QStringLiteral("ASHCROFT, MIRIAM"));
        form.txtDiagnosis->setPlainText(QStringLiteral("CKD 5 D/T PATIENT'S DIABETES"));
        form.txtOthers->setPlainText(QStringLiteral("ON O2 2 LPM; 'NO' BP ON LEFT ARM"));
        form.dtpHemo[0]->setValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        form.dtpHemo[1]->setTime(QTime(14, 30));
        signs();
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
    }));
    EXPECT_EQ(script.messages().last(), QStringLiteral("Notification for Hemodialysis saved."));
    const db::Recordset row = db.rows(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"));
    ASSERT_EQ(row.recordCount(), 1);
    const QStringList fields{"HospNum", "IdNum", "TransDate", "WardID", "RoomID", "PatientClass", "ScheduleDate",
                             "Duration", "AccessType", "DialyzerID", "ConsultantID", "FellowID", "Diagnosis",
                             "Dialyzate", "Heparin", "Others", "ProtamineSulfate", "TransactionType", "PatientType",
                             "TreatmentType", "PriorityLevel", "BFR", "DFR", "UserID", "RecordStatus"};
    QStringList written;
    for (const QString &field : fields) {
        const bool date = field == QLatin1String("TransDate") || field == QLatin1String("ScheduleDate");
        written << (date ? lookups::dateValue(row.field(field)).toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))
                         : row.field(field).toString());
    }
    EXPECT_EQ(written, (QStringList{kHospNum, kIdNum, "12/12/2026 10:00:00 AM", "3MW", "306", "P",
                                    "12/14/2026 02:30:00 PM", "4", "AV FISTULA", "D02", "D0101", "",
                                    "CKD 5 D/T PATIENT'S DIABETES", "Low Calcium", "Regular/dose",
                                    "ON O2 2 LPM; 'NO' BP ON LEFT ARM", "25 MG", "1", "I", "3", "2", "300", "500",
                                    kNurse, ""}));
}

// A doctor typed and not searched is looked up at Save as Enter would: a
// doctor's own code takes his name and is sent; a code no doctor has opens
// the list, and with none chosen the notice is refused naming the box and
// nothing is sent, never under the doctor chosen before.
TEST_F(HemodialysisNoticeTest, ADoctorTypedWithoutEnterIsLookedUpAtSaveAndAnUnknownOneRefused)
{
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    const auto closeList = [this] {
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            static_cast<frmCodeSearch &>(list).cmdCancel->click();
        });
    };
    const auto retype = [](QLineEdit *box, const QString &code) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, code);
    };
    QString consultant, fellow;
    int sentBefore = -1;
    notice([&](frmNotificationforHemodialysis &form) {
        complete(form);
        chooseConsultant(form);
        ASSERT_EQ(form.txtConsultant[1]->text(), QStringLiteral("D0101"));

        // Over the consultant chosen, then in the fellow's box.
        retype(form.txtConsultant[0], QStringLiteral("D9999"));
        closeList();
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        EXPECT_EQ(form.txtConsultant[0]->text(), QStringLiteral("D9999"));
        retype(form.txtConsultant[0], QStringLiteral("D0101"));
        retype(form.txtResident[0], QStringLiteral("D9999"));
        closeList();
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        sentBefore = notices();

        retype(form.txtResident[0], QStringLiteral("D0102"));
        signs();
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        consultant = form.txtConsultant[0]->text();
        fellow = form.txtResident[0]->text();
    });
    const QString refused = QStringLiteral("No doctor has the code D9999 typed in %1. Please choose the doctor with "
                                           "Enter or the search button.");
    EXPECT_EQ(script.messages(), (QStringList{refused.arg(QStringLiteral("Consultant")),
                                              refused.arg(QStringLiteral("Nephro- fellow")),
                                              QStringLiteral("Notification for Hemodialysis saved.")}));
    EXPECT_EQ(sentBefore, 0);
    EXPECT_EQ(consultant, QStringLiteral("ASHCROFT, MIRIAM"));
    EXPECT_EQ(fellow, QStringLiteral("BRANDT, OLIVER"));
    const db::Recordset row = db.rows(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("ConsultantID")).toString(), QStringLiteral("D0101"));
    EXPECT_EQ(row.field(QStringLiteral("FellowID")).toString(), QStringLiteral("D0102"));
}

// The notice's load reads the patient's details and class itself, tells a
// fault and goes on, so the form opens for the nurse to see: a load that
// told a fault is not loaded whole, and its notice is not sent without the
// patient's class it could not read.
TEST_F(HemodialysisNoticeTest, ALoadThatToldAFaultSendsNoNotice)
{
    std::optional<testsupport::FaultAtStatement> fault;
    fault.emplace(db.connection(), QStringLiteral("patientclass"), db::FaultKind::LockTimeout);
    // The fault's box comes as the form loads, the refusal's at the send:
    // both answered as Enter answers them.
    script.answerAsNurse({});
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        EXPECT_EQ(fault->met(), 1);
        fault.reset();
        EXPECT_TRUE(form.lblData[8]->text().isEmpty());
        complete(form);
        form.txtDiagnosis->setPlainText(QStringLiteral("CKD 5"));
        signs();
        form.cmdOption[0]->click();
    }));
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_EQ(script.messages()[1], ui::notReadWholeText());
    EXPECT_EQ(notices(), 0);
}

TEST_F(HemodialysisNoticeTest, AFailedSendWritesNothingAndKeepsTheEntry)
{
    // The program's error boundary tells the nurse.
    modStart::InstallErrorReporter();
    // The unit's procedure files the notice, then fails on its own work.
    db::registerStandInProcedureSql(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"),
                                    QStringLiteral("INSERT INTO \"HEMODIALYSIS.tbHemo_Communication\" (\"IdNum\") VALUES (?2);\n"
                                                   "SELECT * FROM \"HEMODIALYSIS.tbNoSuchTable\" WHERE ?24 IS NULL;"));
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        complete(form);
        signs();
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        EXPECT_EQ(form.txtPS->text(), QStringLiteral("25 MG"));
        EXPECT_EQ(form.txtDialyzer[1]->text(), QStringLiteral("D01"));
        EXPECT_TRUE(form.optTreatment[3]->isChecked());
    }));
    db::unregisterStandInProcedure(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"));
    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_TRUE(script.messages().last().contains(QLatin1String("Please notify your IT department.")))
        << script.messages().last().toStdString();
    EXPECT_EQ(notices(), 0);
}

TEST_F(HemodialysisNoticeTest, TheStationsListRevokesANoticeAndLogsIt)
{
    for (const auto &[idNum, ward, when] : {std::tuple{"2619001", "3MW", "2026-12-11 15:20:00"},
                                            {"2619002", "3MW", "2026-12-12 07:00:00"},
                                            {"2619003", "4SW", "2026-12-12 08:00:00"}})
        db.insert(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"),
                  QVariantMap{{"IdNum", idNum}, {"TransDate", when}, {"WardID", ward}, {"DialyzerID", "D01"},
                              {"TreatmentType", "0"}, {"RecordStatus", ""}});
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        form.cmdList->click();
        EXPECT_TRUE(form.ShowsList());
        ui::FlexGrid *list = form.mshflexLsitHemodialysis;
        ASSERT_EQ(list->Rows(), 3);
        EXPECT_EQ(list->TextMatrix(1, 2), QStringLiteral("2619002"));
        EXPECT_EQ(list->ColWidth(0), 0);
        // Another patient of the station, after the question and validation.
        script.answer(ui::vbYes);
        signs();
        script.answer(ui::vbOK);
        doubleClickCell(list, 1, 3);
        EXPECT_EQ(list->TextMatrix(1, 9), QStringLiteral("REVOKED"));
        form.cmdList->click();
        EXPECT_FALSE(form.ShowsList());
    }));
    EXPECT_EQ(script.messages(), (QStringList{"Are you sure you want to revoke this request?", "Request successfully revoked."}));
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"), QStringLiteral("RecordStatus = 'R'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"), QStringLiteral("IdNum = '2619002' AND RecordStatus = 'R'")), 1);
    const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = ?"),
                                      {QStringLiteral("Revoked Hemo Notification")});
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(QStringLiteral("Idnum")), QStringLiteral("2619002"));
    EXPECT_EQ(log.text(QStringLiteral("UserID")), kNurse);
    EXPECT_EQ(log.text(QStringLiteral("StationID")), QStringLiteral("3MW"));
}

TEST_F(HemodialysisNoticeTest, AStationWithoutNoticesShowsOneEmptyDisabledRow)
{
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        form.cmdList->click();
        EXPECT_EQ(form.mshflexLsitHemodialysis->Rows(), 2);
        EXPECT_FALSE(form.mshflexLsitHemodialysis->isEnabled());
    }));
}

// A notice sent while the database fails under it: the fault sweep of
// support/SaveFaults.h through the form as the side menu opens it. The notice
// is filed once and the form closes, or nothing is filed, the nurse is told
// so and her entries stay for Send. Each opening starts with the admission's
// earlier notices acted on by the unit, so that none of them is pending.
TEST_F(HemodialysisNoticeTest, EachFaultAtEachStatementIsToldAsItEndedAndFiledOnce)
{
    modStart::InstallErrorReporter();
    frmNotificationforHemodialysis *form = nullptr;
    const auto opens = testsupport::opensEachTime<frmNotificationforHemodialysis>(
        script, form, [](frmNotificationforHemodialysis &opened) {
            opened.IdNum = kIdNum;
            opened.HospNum = kHospNum;
        });
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Hemodialysis notice");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET RecordStatus = 'X' "
                               "WHERE isnull(RecordStatus, '') = ''"));
        opens(step);
    };
    kind.fill = [&] { complete(*form); };
    kind.clickSave = [&] {
        signs();
        form->cmdOption[0]->click();
        signings.clear();
    };
    kind.written = [&] { return notices(); };
    kind.typingKept = [&] {
        return form && ui::isLoaded<frmNotificationforHemodialysis>() && form->txtPS->text() == QLatin1String("25 MG");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A notice revoked from the station's list while the database fails under
// it: revoked with its log line once, or still pending and listed. A second
// revocation over a list not read again after a kept one writes nothing and
// says so.
TEST_F(HemodialysisNoticeTest, ARevocationIsToldAsItEndedAndMadeOnce)
{
    modStart::InstallErrorReporter();
    db.insert(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"),
              QVariantMap{{"IdNum", "2619002"}, {"TransDate", "2026-12-12 07:00:00"}, {"WardID", "3MW"},
                          {"DialyzerID", "D01"}, {"TreatmentType", "0"}, {"RecordStatus", ""}});
    const auto revocations = [&] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Revoked Hemo Notification'"));
    };
    EXPECT_TRUE(notice([&](frmNotificationforHemodialysis &form) {
        form.cmdList->click();
        ui::FlexGrid *list = form.mshflexLsitHemodialysis;

        // Revoked meanwhile by a revocation whose list could not be read again.
        db.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET RecordStatus = 'R' WHERE IdNum = '2619002'"));
        script.clearShown();
        script.answer(ui::vbYes);
        signs();
        script.answer(ui::vbOK);
        doubleClickCell(list, 1, 3);
        EXPECT_EQ(script.messages(),
                  (QStringList{"Are you sure you want to revoke this request?", "This request is no longer pending."}));
        EXPECT_EQ(revocations(), 0);

        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Hemodialysis notice revoked");
        // A press within a double-click's time of the reread that put the
        // row under the pointer opens no one (the grid kit's rule): her hand
        // comes after she has seen the list, here after a shortened interval.
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(20);
        const auto restore = qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
        kind.fill = [&] {
            db.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET RecordStatus = '' WHERE IdNum = '2619002'"));
            // Hidden and shown again: the list is read afresh.
            form.cmdList->click();
            form.cmdList->click();
            QTest::qWait(40);
        };
        kind.clickSave = [&] {
            signs();
            // Her double-click's first press chooses the row, as a mouse's
            // does (QTest's double-click sends no press): a reread that
            // failed left nothing chosen.
            // She moves onto the row she sees before she presses: a row a
            // reread put under a still pointer opens no one.
            QTest::mouseMove(list->inputWidget(1), list->cellPoint(1, 3) + QPoint(0, 3 * list->RowHeight(1)));
            QTest::mouseMove(list->inputWidget(1), list->cellPoint(1, 3));
            QTest::mouseClick(list->inputWidget(1), Qt::LeftButton, {}, list->cellPoint(1, 3));
            doubleClickCell(list, 1, 3);
            signings.clear();
        };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Are you sure you want to revoke")) ? int(ui::vbYes) : 0;
        };
        kind.written = revocations;
        kind.typingKept = [&] {
            return list->TextMatrix(1, 2) == QLatin1String("2619002") && list->TextMatrix(1, 9) != QLatin1String("REVOKED");
        };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }));
}

// Another station's change to the ward's notifications between her choosing
// one and her revoke, the list read again in between: the revoke acts on
// the notification she chose, wherever it now stands, or on nothing once it
// is gone (no question, nothing written, no log line).
TEST_F(HemodialysisNoticeTest, ARevokeActsOnHerNotificationThroughARereadOrOnNothing)
{
    const auto send = [this](const char *idNum, const char *when) {
        db.insert(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"),
                  QVariantMap{{"IdNum", idNum}, {"TransDate", when}, {"WardID", "3MW"}, {"DialyzerID", "D01"},
                              {"TreatmentType", "0"}, {"RecordStatus", ""}});
    };
    struct Case
    {
        const char *name;
        std::function<void()> meanwhile;
        int herRowAfter; ///< -1: nothing chosen
        QStringList revoked;
    };
    const Case cases[] = {
        {"a notification added above hers", [&] { send("2619005", "2026-12-13 08:00:00"); }, 3, {QStringLiteral("2619001")}},
        {"hers deleted",
         [&] { db.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemo_Communication WHERE IdNum = '2619001'")); }, -1, {}},
        {"nobody else wrote", [] {}, 2, {QStringLiteral("2619001")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemo_Communication"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        send("2619001", "2026-12-11 15:20:00");
        send("2619002", "2026-12-12 07:00:00");
        script.clearShown();
        notice([&](frmNotificationforHemodialysis &form) {
            form.cmdList->click();
            ui::FlexGrid *list = form.mshflexLsitHemodialysis;
            ASSERT_EQ(list->Rows(), 3);
            list->setRow(2);
            c.meanwhile();
            // Shut and shown again: the list read again.
            form.cmdList->click();
            form.cmdList->click();
            EXPECT_EQ(list->chosenRow(), c.herRowAfter);
            if (!c.revoked.isEmpty()) {
                script.answer(ui::vbYes);
                signs();
                script.answer(ui::vbOK);
            }
            form.mshflexLsitHemodialysis_DblClick();
        });
        EXPECT_EQ(script.messages(), c.revoked.isEmpty() ? QStringList{}
                                                         : QStringList({"Are you sure you want to revoke this request?",
                                                                        "Request successfully revoked."}));
        QStringList revoked;
        for (db::Recordset rows = db.rows(QStringLiteral("HEMODIALYSIS..tbHemo_Communication"), QStringLiteral("RecordStatus = 'R'"));
             !rows.eof(); rows.moveNext())
            revoked << rows.text(QStringLiteral("IdNum"));
        EXPECT_EQ(revoked, c.revoked);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Revoked Hemo Notification'")),
                  int(c.revoked.size()));
    }
}

} // namespace
