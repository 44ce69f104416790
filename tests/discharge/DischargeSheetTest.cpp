// The discharge-instruction sheet: its tabs and buttons by the way it was
// opened, the list of patients due, the changed flag its save sends, a save
// read back, a second admission that shows nothing of the first, and the
// printed sheet; then the home care plan on it and the station's templates.

#include "support/FaultAtStatement.h"
#include "support/OpeningFaults.h"
#include "discharge/DischargeFixture.h"
#include "support/ReportFixture.h"
#include "support/LeaveWays.h"
#include "support/StoredText.h"
#include "support/SaveFaults.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "components/clsPhoneme.h"
#include "discharge/DischargeSheet.h"
#include "discharge/HCPTemplates.h"
#include "discharge/frmHCPTemplate.h"
#include "discharge/frmSearchHCP.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetPEL.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QTableView>
#include <QCheckBox>
#include <QCursor>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kSecondIdNum = QStringLiteral("2619002");

class DischargeSheetTest : public DischargeTest
{
protected:
    /// Opens the sheet as the patient list does (no patient) or as a
    /// discharge order does; `inside` works it while it is shown.
    void withSheet(const std::optional<PatientInWork> &patient,
                   const std::function<void(frmDCRInstructionMedicationSheetBase &)> &inside, bool pel = false)
    {
        if (pel)
            modStart::ClientName = QStringLiteral("PELNO");
        const QString name = pel ? QStringLiteral("frmDCRInstructionMedicationSheetPEL")
                                 : QStringLiteral("frmDCRInstructionMedicationSheet");
        script.onModal(name, [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            inside(static_cast<frmDCRInstructionMedicationSheetBase &>(form));
            putAway(alive);
        });
        discharge::ShowDischargeSheet(patient, true);
        modStart::ClientName.clear();
    }

    /// The discharge order of the test patient has gone to billing.
    void orderSent(const QString &idNum = kIdNum)
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", idNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-12 08:00:00"}});
    }

    /// A second patient of the ward, in room 307.
    void secondPatient(const QVariant &dischargeDate = {})
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{"HospNum", "00999002"}, {"LastName", "SANTOS"}, {"FirstName", "LUIS"}, {"Sex", "M"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{"IDNum", kSecondIdNum}, {"HospNum", "00999002"}, {"AdmDate", "2026-12-09 14:00:00"},
                              {"DcrDate", dischargeDate}, {"RoomID", "307"}});
    }

    /// The row of an admission in the sheet's list, or -1.
    static int listRow(frmDCRInstructionMedicationSheetBase &sheet, const QString &idNum)
    {
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == idNum)
                return r;
        return -1;
    }

    static void open(frmDCRInstructionMedicationSheetBase &sheet, const QString &idNum)
    {
        const int r = listRow(sheet, idNum);
        ASSERT_GT(r, 0) << idNum.toStdString() << " is not listed";
        sheet.mshFlexDcrList->setRow(r);
        sheet.mshFlexDcrList_DblClick();
    }

    /// A stored sheet of the test patient, last changed by 10457.
    void storedSheet()
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                  QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "AMOXICILLIN 500 MG"},
                              {"CheckUpTo", "DR. CRUZ"}, {"CheckUpInOn", "1 WEEK"}, {"UserID", "10457"},
                              {"UpdatedBy", "10457"}});
    }

    db::Recordset stored(const QString &idNum = kIdNum)
    {
        return db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {idNum});
    }

    static bool tabs(frmDCRInstructionMedicationSheetBase &sheet, bool t0, bool t1, bool t2, int selected)
    {
        return sheet.tabDcr->isTabEnabled(0) == t0 && sheet.tabDcr->isTabEnabled(1) == t1
               && sheet.tabDcr->isTabEnabled(2) == t2 && sheet.tabDcr->Tab() == selected;
    }

    /// Which label buttons show: "P" print buttons, "D" draft buttons on
    /// both tabs; "?" a mix.
    static QString buttons(frmDCRInstructionMedicationSheetBase &sheet)
    {
        const bool print = sheet.lblExit[1]->isShown() && sheet.lblHomeCare[1]->isShown();
        const bool draft = sheet.lblExit[2]->isShown() && sheet.lblHomeCare[2]->isShown();
        if (!sheet.lblExit[0]->isShown() || !sheet.lblHomeCare[0]->isShown() || print == draft)
            return QStringLiteral("?");
        return print ? QStringLiteral("P") : QStringLiteral("D");
    }
};

TEST_F(DischargeSheetTest, TabsAndButtonsFollowHowTheSheetWasOpenedAndTheSetting)
{
    orderSent();
    struct Case
    {
        const char *name;
        bool fromOrder;
        bool allowPrintDraft;
        bool pel;
        QString buttons;
    };
    const Case cases[] = {
        {"patient list", false, false, false, "P"},
        {"patient list, print drafts allowed", false, true, false, "P"},
        {"discharge order", true, false, false, "D"},
        {"discharge order, print drafts allowed", true, true, false, "P"},
        {"PEL sheet from an order never reads the setting", true, true, true, "D"},
    };
    for (const Case &c : cases) {
        setting(QStringLiteral("AllowPrintHCPDraft"), c.allowPrintDraft);
        withSheet(
            c.fromOrder ? std::optional(patient()) : std::nullopt,
            [&](frmDCRInstructionMedicationSheetBase &sheet) {
                if (c.fromOrder) {
                    EXPECT_TRUE(tabs(sheet, false, true, true, 1)) << c.name;
                    EXPECT_EQ(sheet.txtIDnum->text(), kIdNum) << c.name;
                    EXPECT_TRUE(sheet.lblPatient->isHidden()) << c.name;
                    // Back to the sheet's start: still the order's patient only.
                    sheet.cmdRefreshList_Click();
                    EXPECT_TRUE(tabs(sheet, false, true, true, 1)) << c.name;
                } else {
                    EXPECT_TRUE(tabs(sheet, true, false, false, 0)) << c.name << ": the list first";
                    EXPECT_EQ(buttons(sheet), c.buttons) << c.name;
                    open(sheet, kIdNum);
                    EXPECT_TRUE(tabs(sheet, true, true, true, 1)) << c.name << ": a row opened";
                    EXPECT_EQ(sheet.lblPatient->text(), QStringLiteral("REYES, ANA CRUZ")) << c.name;
                    sheet.tabDcr->setTab(0);
                    EXPECT_TRUE(tabs(sheet, true, false, false, 0)) << c.name << ": back on the list";
                    EXPECT_TRUE(sheet.txtIDnum->text().isEmpty()) << c.name;
                }
                EXPECT_EQ(buttons(sheet), c.buttons) << c.name;
            },
            c.pel);
    }
}

TEST_F(DischargeSheetTest, TheListShowsPatientsForDischargeGreenAndThoseDischargedTodayInTheirColour)
{
    orderSent();
    secondPatient(QStringLiteral("2026-12-12 07:30:00"));
    // Discharged yesterday: no longer due.
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{"IDNum", "2619003"}, {"HospNum", "00999002"}, {"AdmDate", "2026-12-01 08:00:00"},
                          {"DcrDate", "2026-12-11 16:00:00"}, {"RoomID", "308"}});
    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        ui::FlexGrid &grid = *sheet.mshFlexDcrList;
        const int due = listRow(sheet, kIdNum);
        const int gone = listRow(sheet, kSecondIdNum);
        ASSERT_GT(due, 0);
        ASSERT_GT(gone, 0);
        EXPECT_EQ(listRow(sheet, QStringLiteral("2619003")), -1);
        EXPECT_EQ(grid.TextMatrix(due, 3), QStringLiteral("REYES, ANA CRUZ"));
        EXPECT_TRUE(grid.TextMatrix(due, 4).isEmpty());
        EXPECT_EQ(grid.TextMatrix(gone, 4), QStringLiteral("12/12/2026 07:30:00 AM"));
        EXPECT_EQ(ui::colorToNumber(grid.CellForeColor(due, 3)), 0x8000);
        EXPECT_EQ(ui::colorToNumber(grid.CellForeColor(gone, 3)), 0x40C0);
        for (int r = 1; r < grid.Rows(); ++r)
            EXPECT_EQ(ui::colorToNumber(grid.CellBackColor(r, 2)), r % 2 == 1 ? 0xFFFFFF : 0xFEE2C5) << r;

        // The discharged patient's dates come from the admission.
        open(sheet, kSecondIdNum);
        EXPECT_EQ(sheet.txtADMDate->text(), QStringLiteral("12/09/2026"));
        EXPECT_EQ(sheet.txtADMTime->text(), QStringLiteral("02:00:00 PM"));
        EXPECT_EQ(sheet.txtDcrDate->text(), QStringLiteral("12/12/2026"));
        EXPECT_EQ(sheet.txtDcrTime->text(), QStringLiteral("07:30:00 AM"));
        EXPECT_EQ(sheet.txtName->text(), QStringLiteral("SANTOS, LUIS"));
    });
}

// A sheet saved from the patients' list whose COMMIT went unanswered reads
// the list again at once (its colours tell a stored sheet), the typing kept
// for the nurse to save or not.
TEST_F(DischargeSheetTest, ASheetSavedInDoubtReadsThePatientsListAgain)
{
    orderSent();
    QStringList afterCommit;
    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        open(sheet, kIdNum);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TWICE A DAY"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        bool committed = false;
        db::setStatementTap(db.connection(), [&](const QString &text) {
            if (committed) {
                afterCommit << text;
            } else if (text.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
                committed = true;
                // 1 is the COMMIT being sent: its answer is lost.
                db::setPlannedFault(db.connection(), db::FaultKind::AnswerLost, 1);
            }
        });
        sheet.lblExit[2]->Click();
        db::setStatementTap(db.connection(), nullptr);
        db::clearPlannedFault(db.connection());
        EXPECT_TRUE(committed);
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("Keep the wound dry."));
    });
    EXPECT_TRUE(script.messages().join(u'\n').contains(QLatin1String("may or may not"))) << script.messages().join(u'\n').toStdString();
    EXPECT_TRUE(afterCommit.join(u'\n').contains(QLatin1String("AS \"Order Sent\""))) << afterCommit.join(u'\n').toStdString();
}

TEST_F(DischargeSheetTest, AStationWithNobodyDueShowsADisabledEmptyList)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL"));
    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        EXPECT_EQ(sheet.mshFlexDcrList->Rows(), 2);
        EXPECT_FALSE(sheet.mshFlexDcrList->isEnabled());
        sheet.mshFlexDcrList->setRow(1);
        sheet.mshFlexDcrList_DblClick();
        EXPECT_TRUE(tabs(sheet, true, false, false, 0));
    });
}

TEST_F(DischargeSheetTest, TheChangedFlagCountsEachBoxButNotBlanksAtItsEnds)
{
    storedSheet();
    struct Edit
    {
        const char *name;
        std::function<void(frmDCRInstructionMedicationSheetBase &)> edit;
        bool changed;
    };
    const Edit edits[] = {
        {"nothing", [](auto &) {}, false},
        {"blanks at the ends of every box",
         [](frmDCRInstructionMedicationSheetBase &s) {
             s.txtDCRInstructions->setPlainText(QStringLiteral("  REST AT HOME \n"));
             s.txtDCRMedications->setPlainText(QStringLiteral(" AMOXICILLIN 500 MG"));
             s.txtCheckUp->setText(QStringLiteral("DR. CRUZ  "));
             s.txtCheckInOn->setText(QStringLiteral(" 1 WEEK"));
         },
         false},
        {"instructions", [](auto &s) { s.txtDCRInstructions->setPlainText(QStringLiteral("REST AT HOME FOR A WEEK")); }, true},
        {"medications, case only", [](auto &s) { s.txtDCRMedications->setPlainText(QStringLiteral("Amoxicillin 500 mg")); }, true},
        {"check-up with", [](auto &s) { s.txtCheckUp->setText(QStringLiteral("DR. REYES")); }, true},
        {"on/in", [](auto &s) { s.txtCheckInOn->setText(QStringLiteral("2 WEEKS")); }, true},
    };
    for (const Edit &e : edits) {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = 'REST AT HOME', "
                               "Medications = 'AMOXICILLIN 500 MG', CheckUpTo = 'DR. CRUZ', CheckUpInOn = '1 WEEK', "
                               "UpdatedBy = '10457' WHERE IDNum = ?"),
                {kIdNum});
        withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
            EXPECT_EQ(sheet.LoadedTransNum, stored().field("TransNum").toLongLong()) << e.name;
            e.edit(sheet);
            EXPECT_EQ(sheet.typedTexts().differsFrom(sheet.loadedTexts()), e.changed) << e.name;
            signAs(kNurse);
            script.answer(ui::vbOK);
            sheet.lblExit[2]->Click();
            EXPECT_FALSE(sheet.isVisible()) << e.name << ": a draft closes the sheet";
        });
        // The store records who changed the texts only when they changed.
        EXPECT_EQ(stored().text("UpdatedBy"), e.changed ? kNurse : QStringLiteral("10457")) << e.name;
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum}), 1) << e.name;
    }
}

TEST_F(DischargeSheetTest, RefusalsAndAnAbandonedValidationWriteNothing)
{
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("   \n "));
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Please enter discharge instructions and discharge medications."));

        sheet.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL"));
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        sheet.lblExit[2]->Click();
        EXPECT_EQ(script.shown().last().text,
                  QStringLiteral("Selected transaction(s) will not be saved. \r\nAre you sure you want to save Discharge "
                                 "Instructions and Medications?"));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.txtDCRMedications->toPlainText(), QStringLiteral("PARACETAMOL"));
    });
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum}), 0);
}

TEST_F(DischargeSheetTest, ASavedSheetReopensAsStoredAndTheNextAdmissionShowsNothingOfIt)
{
    orderSent();
    secondPatient();
    orderSent(kSecondIdNum);
    db.insert(QStringLiteral("STATION..tbNurseHomeCarePlan"),
              QVariantMap{{"IDNum", kIdNum}, {"ActivityLevel", "WALK DAILY"}, {"GuardianName", "PEDRO REYES"},
                          {"DocName", "CRUZ, JUAN"}, {"DocDate", "2026-12-19 00:00:00"}});
    // The admission has no birth date: its age is missing, and the rest of
    // the stored sheet still loads.
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        EXPECT_EQ(sheet.LoadedTransNum, 0);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Don't lift heavy things.\nRest."));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("  PARACETAMOL 500 MG  "));
        sheet.txtCheckUp->setText(QStringLiteral("DR. O'BRIEN"));
        sheet.txtCheckInOn->setText(QStringLiteral("1 WEEK"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    const db::Recordset row = stored();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("Instructions"), QStringLiteral("Don't lift heavy things.\nRest."));
    EXPECT_EQ(row.text("Medications"), QStringLiteral("PARACETAMOL 500 MG"));
    EXPECT_EQ(row.text("CheckUpTo"), QStringLiteral("DR. O'BRIEN"));
    EXPECT_EQ(row.text("UserID"), kNurse);
    EXPECT_GT(row.field("TransNum").toLongLong(), 0);

    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        open(sheet, kIdNum);
        EXPECT_EQ(sheet.LoadedTransNum, row.field("TransNum").toLongLong());
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("Don't lift heavy things.\nRest."));
        EXPECT_EQ(sheet.txtCheckUp->text(), QStringLiteral("DR. O'BRIEN"));
        EXPECT_EQ(sheet.txtFinalDiagnosis->text(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
        EXPECT_TRUE(sheet.txtAge->text().isEmpty());
        EXPECT_EQ(sheet.txtActivityLevel->toPlainText(), QStringLiteral("WALK DAILY"));
        EXPECT_EQ(sheet.txtGuardian->text(), QStringLiteral("PEDRO REYES"));
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("CRUZ, JUAN"));
        EXPECT_EQ(sheet.dtDocDate->Value().date(), QDate(2026, 12, 19));

        // Straight to the next patient, who has neither sheet nor plan.
        sheet.tabDcr->setTab(0);
        open(sheet, kSecondIdNum);
        EXPECT_EQ(sheet.txtIDnum->text(), kSecondIdNum);
        EXPECT_EQ(sheet.txtAdmNum->text(), kSecondIdNum);
        EXPECT_EQ(sheet.txtName->text(), QStringLiteral("SANTOS, LUIS"));
        EXPECT_EQ(sheet.LoadedTransNum, 0);
        for (const QString &text : {sheet.txtDCRInstructions->toPlainText(), sheet.txtCheckUp->text(), sheet.txtCheckInOn->text(),
                                    sheet.txtFinalDiagnosis->text(), sheet.txtDoctors->text(), sheet.txtPhysician->text(),
                                    sheet.txtActivityLevel->toPlainText(), sheet.txtGuardian->text(), sheet.txtDoc->text(),
                                    sheet.txtSearch->text()})
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        EXPECT_EQ(sheet.dtDocDate->Value().date(), QDate(2026, 12, 12));
    });
}

TEST_F(DischargeSheetTest, SaveAndPrintShowsTheStoredSheetAndReturnsToTheReloadedList)
{
    orderSent();
    // What version 3 of the sheet keeps of the admission besides: this form
    // shows none of it, so its paper prints none of it.
    storedSheet();
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET ClinicContact = '(02) 555 0199', "
                           "FollowUpLab = 'CBC AFTER A WEEK' WHERE IDNum = ?"),
            {kIdNum});
    db.insert(QStringLiteral("STATION..tbNurseDischargeMedications"),
              QVariantMap{{"IDNum", kIdNum}, {"Drug", "GRID ONLY AMLODIPINE"}, {"Route", "ORAL"}, {"TimeA", "8 AM"}});
    modStart::CompanyName = QStringLiteral("LAKESIDE GENERAL HOSPITAL");
    modStart::CompanyAddress = QStringLiteral("1 LAKE ROAD");
    QString printed;
    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        open(sheet, kIdNum);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TWICE A DAY"));
        sheet.txtCheckUp->setText(QStringLiteral("DR. O'BRIEN"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
        EXPECT_TRUE(tabs(sheet, true, false, false, 0)) << "back on the reloaded list";
        EXPECT_GT(listRow(sheet, kIdNum), 0);
    });
    QStringList texts;
    for (const ui::ShownDialog &shown : script.shown())
        texts << shown.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Discharge Instructions and Medications successfully saved.")));
    for (const char *expected : {"LAKESIDE GENERAL HOSPITAL", "1 LAKE ROAD", "DISCHARGE INSTRUCTIONS AND MEDICATIONS SHEET",
                                 "REYES, ANA CRUZ", "2619001", "Keep the wound dry.", "CEFUROXIME 500 MG TWICE A DAY",
                                 "DR. O'BRIEN", "COMMUNITY ACQUIRED PNEUMONIA"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
    }
    for (const char *hidden : {"Hours of Sleep", "GRID ONLY AMLODIPINE", "(02) 555 0199", "CBC AFTER A WEEK", "CLINIC"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(hidden))) << hidden << ": not on this sheet's form";
    for (const char *caption : {"FOLLOW-UP / CHECK-UP WITH: DR. O'BRIEN", "ON / IN: 1 WEEK", "DISCHARGE MEDICATIONS"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(caption))) << caption << "\n" << printed.toStdString();
}

// A ward on the hospital's network waits for every round trip: the list
// comes with the server's clock, a patient opened from it is looked up and
// then everything his sheet and plan show comes in one trip, and each save
// is one call.
TEST_F(DischargeSheetTest, TheListTheOpeningAndEachSaveSendOneTripEach)
{
    orderSent();
    storedSheet();
    db.insert(QStringLiteral("STATION..tbNurseHomeCarePlan"),
              QVariantMap{{"IDNum", kIdNum}, {"ActivityLevel", "WALK DAILY"}, {"GuardianName", "PEDRO"}});
    db::Connection &connection = db.connection();
    for (const bool pel : {false, true}) {
        SCOPED_TRACE(pel ? "PEL" : "plain");
        QList<quint64> trips;
        const auto tripsOf = [&](const std::function<void()> &step) {
            const quint64 before = connection.roundTrips();
            step();
            trips << connection.roundTrips() - before;
        };
        withSheet(
            std::nullopt,
            [&](frmDCRInstructionMedicationSheetBase &sheet) {
                tripsOf([&] { sheet.cmdRefreshList_Click(); });
                EXPECT_GT(listRow(sheet, kIdNum), 0);
                EXPECT_EQ(sheet.dtDocDate->Value().date(), modStart::ServerDate.date());
                tripsOf([&] { open(sheet, kIdNum); });
                EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), stored().text("Instructions"));
                EXPECT_EQ(sheet.txtFinalDiagnosis->text(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
                EXPECT_EQ(sheet.txtGuardian->text(),
                          db.rows(QStringLiteral("STATION..tbNurseHomeCarePlan"), "IDNum = ?", {kIdNum}).text("GuardianName"));
            },
            pel);
        withSheet(
            patient(),
            [&](frmDCRInstructionMedicationSheetBase &sheet) {
                sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest at home, %1.").arg(pel ? 2 : 1));
                signAs(kNurse);
                script.answer(ui::vbOK);
                tripsOf([&] { sheet.lblExit[2]->Click(); });
            },
            pel);
        withSheet(
            patient(),
            [&](frmDCRInstructionMedicationSheetBase &sheet) {
                sheet.tabDcr->setTab(2);
                sheet.txtGuardian->setText(QStringLiteral("PEDRO O'NEIL"));
                signAs(kNurse);
                script.answer(ui::vbOK);
                tripsOf([&] { sheet.lblHomeCare[2]->Click(); });
            },
            pel);
        EXPECT_EQ(trips, (QList<quint64>{1, 2, 1, 1})) << "the list, the opening, the sheet's save, the plan's save";
        EXPECT_EQ(stored().text("Instructions"), QStringLiteral("Rest at home, %1.").arg(pel ? 2 : 1));
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseHomeCarePlan"), "IDNum = ?", {kIdNum}).text("GuardianName"),
                  QStringLiteral("PEDRO O'NEIL"));
    }
}

TEST_F(DischargeSheetTest, AfterSaveAndPrintNothingOfTheSavedPatientStaysButWhatTheReloadShows)
{
    orderSent();
    storedSheet();
    setting(QStringLiteral("AllowPrintHCPDraft"), true);
    struct Case
    {
        const char *name;
        bool fromOrder;
    };
    for (const Case c : {Case{"patient list: back on the list", false}, Case{"discharge order: the same admission", true}}) {
        withSheet(c.fromOrder ? std::optional(patient()) : std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
            if (!c.fromOrder) {
                open(sheet, kIdNum);
                EXPECT_EQ(sheet.lblPatient->text(), QStringLiteral("REYES, ANA CRUZ")) << c.name;
            }
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
            signAs(kNurse);
            script.answer(ui::vbOK);
            script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &) {});
            sheet.lblExit[1]->Click();
            if (c.fromOrder) {
                // The saved patient's sheet, read back from the store.
                EXPECT_TRUE(tabs(sheet, false, true, true, 1)) << c.name;
                EXPECT_EQ(sheet.txtName->text(), QStringLiteral("REYES, ANA CRUZ")) << c.name;
                EXPECT_EQ(sheet.txtIDnum->text(), kIdNum) << c.name;
                EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("Keep the wound dry.")) << c.name;
                EXPECT_TRUE(sheet.lblPatient->isHidden()) << c.name;
                return;
            }
            EXPECT_TRUE(tabs(sheet, true, false, false, 0)) << c.name;
            EXPECT_TRUE(sheet.lblPatient->isHidden()) << c.name << ": no name above the list";
            EXPECT_TRUE(sheet.imgPatient->isHidden()) << c.name;
            EXPECT_TRUE(sheet.lblPatient->text().isEmpty()) << c.name;
            for (const QString &text : {sheet.txtName->text(), sheet.txtIDnum->text(), sheet.txtAdmNum->text(),
                                        sheet.txtFinalDiagnosis->text(), sheet.txtDoctors->text(), sheet.txtPhysician->text(),
                                        sheet.txtADMDate->text(), sheet.txtDCRInstructions->toPlainText(),
                                        sheet.txtCheckUp->text()})
                EXPECT_TRUE(text.isEmpty()) << c.name << ": " << text.toStdString();
            // The banner comes back with the next patient opened.
            open(sheet, kIdNum);
            EXPECT_TRUE(sheet.lblPatient->isVisible()) << c.name;
            EXPECT_EQ(sheet.lblPatient->text(), QStringLiteral("REYES, ANA CRUZ")) << c.name;
            sheet.tabDcr->setTab(0);
            EXPECT_TRUE(sheet.lblPatient->isHidden()) << c.name << ": back on the list by its tab";
        });
    }
}

TEST_F(DischargeSheetTest, FinalDiagnosisIsTheRecordedFinalOneNeverTheAdmittingDiagnosis)
{
    orderSent();
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = 'FEVER, TO CONSIDER SEPSIS' WHERE IDNum = ?"),
            {kIdNum});
    PatientInWork fromWorkspace = patient();
    fromWorkspace.AdmittingDiagnosis = QStringLiteral("FEVER, TO CONSIDER SEPSIS");
    struct Case
    {
        const char *name;
        bool fromOrder;
        QVariant finalDiagnosis;
        QString shown;
    };
    const Case cases[] = {
        {"list, final recorded", false, "COMMUNITY ACQUIRED PNEUMONIA", "COMMUNITY ACQUIRED PNEUMONIA"},
        {"order, final recorded", true, "COMMUNITY ACQUIRED PNEUMONIA", "COMMUNITY ACQUIRED PNEUMONIA"},
        {"list, no final yet", false, QVariant(), ""},
        {"order, no final yet", true, QVariant(), ""},
    };
    for (const Case &c : cases) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
                {c.finalDiagnosis, kIdNum});
        withSheet(c.fromOrder ? std::optional(fromWorkspace) : std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
            if (!c.fromOrder)
                open(sheet, kIdNum);
            EXPECT_EQ(sheet.LoadedTransNum, 0) << c.name << ": no sheet stored yet";
            EXPECT_EQ(sheet.txtFinalDiagnosis->text(), c.shown) << c.name;
        });
    }
}

TEST_F(DischargeSheetTest, TheSpellCheckerMarksUnknownWordsAndOffersTheNearestKnownOnes)
{
    storedSheet();
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = 'Restt at home.' WHERE IDNum = ?"),
            {kIdNum});
    setting(QStringLiteral("EnableSpellChecker"), true);
    modStart::SpellChecker = std::make_shared<clsPhoneme>();
    EXPECT_EQ(clsPhoneme::Suggestions(QStringLiteral("HOM")).value(0), QStringLiteral("HOME"));
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        const auto colourAt = [](ui::RichTextBox *box, int position) {
            QTextCursor cursor(box->document());
            cursor.setPosition(position + 1);
            return cursor.charFormat().foreground().color();
        };
        EXPECT_EQ(colourAt(sheet.txtDCRInstructions, 0), QColor(Qt::red)) << "Restt";
        EXPECT_EQ(colourAt(sheet.txtDCRInstructions, 6), QColor(Qt::black)) << "at";
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("Restt at home.")) << "the text stays";

        // The right button on a marked medicine word offers the nearest
        // known words; the one chosen takes its place.
        sheet.txtDCRMedications->setPlainText(QStringLiteral("Tablett daily"));
        QCursor::setPos(sheet.txtDCRMedications->viewport()->mapToGlobal(QPoint(6, 8)));
        script.chooseMenu(QStringLiteral("tablet"));
        sheet.txtDCRMedications_MouseDown(2);
        EXPECT_EQ(sheet.txtDCRMedications->toPlainText(), QStringLiteral("tablet daily"));
    });
    modStart::SpellChecker.reset();
}

TEST_F(DischargeSheetTest, TheFollowUpDoctorIsChosenFromTheDoctorsListing)
{
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        sheet.tabDcr->setTab(2);
        sheet.SSTab1->setTab(1);
        sheet.txtDoc->setText(QStringLiteral("KEPT"));
        script.onModal(QStringLiteral("frmCodeSearch"),
                       [](QDialog &list) { static_cast<frmCodeSearch &>(list).cmdCancel->click(); });
        sheet.cmdShowdoctor->click();
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("KEPT")) << "a cancelled listing changes nothing";

        // A key in the box looks the doctor up by what the box held.
        sheet.txtDoc->setText(QStringLiteral("ASHC"));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            ASSERT_GE(search.grdList->Rows(), 2);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        QTest::keyClick(sheet.txtDoc, Qt::Key_R);
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("ASHCROFT, MIRIAM"));
    });
    modStart::CodeSearch.reset();
}

// ---- The hospital PEL's sheet: the medications on a tab of their own.

class PelSheetTest : public DischargeSheetTest
{
protected:
    void withPel(const std::optional<PatientInWork> &patient,
                 const std::function<void(frmDCRInstructionMedicationSheetPEL &)> &inside)
    {
        withSheet(
            patient,
            [&](frmDCRInstructionMedicationSheetBase &sheet) { inside(static_cast<frmDCRInstructionMedicationSheetPEL &>(sheet)); },
            true);
    }

    static bool pelTabs(frmDCRInstructionMedicationSheetPEL &sheet, bool list, bool open, int selected)
    {
        return tabs(sheet, list, open, open, selected) && sheet.tabDcr->isTabEnabled(3) == open;
    }
};

TEST_F(PelSheetTest, EachSaveAsksForItsOwnTextAndEndsAsTheWayTheSheetWasOpenedWants)
{
    orderSent();
    enum class Button { Draft, Print, Medications };
    struct Case
    {
        const char *name;
        Button button;
        bool fromOrder;
        QString instructions;
        QString medications;
        QString message;
        bool saved;
        /// "closed", "printed" (then back on the reloaded list) or "open".
        QString end;
    };
    const Case cases[] = {
        {"draft without medications", Button::Draft, true, "Rest at home.", "", "Discharge Instructions successfully saved.",
         true, "closed"},
        {"save and print without medications", Button::Print, false, "Rest at home.", "",
         "Discharge Instructions successfully saved.", true, "printed"},
        {"draft without instructions", Button::Draft, true, "  \n", "PARACETAMOL 500 MG", "Please enter discharge instructions.",
         false, "open"},
        {"medications from a discharge order", Button::Medications, true, "", "PARACETAMOL 500 MG",
         "Medication sheet successfully saved.", true, "closed"},
        {"medications from the patient list", Button::Medications, false, "", "PARACETAMOL 500 MG",
         "Medication sheet successfully saved.", true, "printed"},
        {"medications missing", Button::Medications, false, "Rest at home.", " \n ", "Please enter medications.", false, "open"},
    };
    for (const Case &c : cases) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeInstructions"));
        script.clearShown();
        bool printed = false;
        withPel(c.fromOrder ? std::optional(patient()) : std::nullopt, [&](frmDCRInstructionMedicationSheetPEL &sheet) {
            if (!c.fromOrder)
                open(sheet, kIdNum);
            EXPECT_EQ(buttons(sheet), QString::fromLatin1(c.fromOrder ? "D" : "P")) << c.name;
            sheet.txtDCRInstructions->setPlainText(c.instructions);
            sheet.txtDCRMedications->setPlainText(c.medications);
            sheet.txtCheckUp->setText(QStringLiteral("DR. O'BRIEN"));
            if (c.saved)
                signAs(kNurse);
            script.answer(ui::vbOK);
            if (c.end == QLatin1String("printed"))
                script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) { printed = true; });
            switch (c.button) {
            case Button::Draft:
                sheet.lblExit[2]->Click();
                break;
            case Button::Print:
                sheet.lblExit[1]->Click();
                break;
            case Button::Medications:
                sheet.tabDcr->setTab(3);
                sheet.cmdSaveMedication->click();
                break;
            }
            if (c.end == QLatin1String("closed")) {
                EXPECT_FALSE(sheet.isVisible()) << c.name;
            } else if (c.end == QLatin1String("printed")) {
                EXPECT_TRUE(printed) << c.name;
                EXPECT_TRUE(pelTabs(sheet, true, false, 0)) << c.name << ": back on the reloaded list";
            } else {
                EXPECT_TRUE(sheet.isVisible()) << c.name;
                EXPECT_EQ(sheet.txtDCRMedications->toPlainText(), c.medications) << c.name;
            }
        });
        EXPECT_TRUE(script.messages().contains(c.message)) << c.name << ": " << script.messages().join(u'|').toStdString();
        const db::Recordset row = stored();
        ASSERT_EQ(row.recordCount(), c.saved ? 1 : 0) << c.name;
        if (c.saved) {
            // Either save writes the whole sheet as it stands.
            EXPECT_EQ(row.text("Instructions"), c.instructions.trimmed()) << c.name;
            EXPECT_EQ(row.text("Medications"), c.medications.trimmed()) << c.name;
            EXPECT_EQ(row.text("CheckUpTo"), QStringLiteral("DR. O'BRIEN")) << c.name;
        }
    }
}

TEST_F(PelSheetTest, TheMedicationsSaveFlagsAChangeOfTheInstructionsAlone)
{
    storedSheet();
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        EXPECT_EQ(sheet.txtDCRMedications->toPlainText(), QStringLiteral("AMOXICILLIN 500 MG"));
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST AT HOME FOR A WEEK"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.cmdSaveMedication->click();
    });
    const db::Recordset row = stored();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("Instructions"), QStringLiteral("REST AT HOME FOR A WEEK"));
    EXPECT_EQ(row.text("Medications"), QStringLiteral("AMOXICILLIN 500 MG"));
    EXPECT_EQ(row.text("UpdatedBy"), kNurse) << "the texts changed";
}

// The medicines tab's Save sends the sheet's save: after a save in doubt it
// asks whether the same entries go again before the signature, as the
// sheet's other Save buttons do, and No sends nothing.
TEST_F(PelSheetTest, TheMedicationsSaveAsksAfterADoubtBeforeItsSignature)
{
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        sheet.tabDcr->setTab(3);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST AT HOME"));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL 500 MG"));
        signAs(kNurse);
        script.answer(ui::vbOK); // the save in doubt
        bool committed = false;
        db::setStatementTap(db.connection(), [&](const QString &text) {
            if (!committed && text.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
                committed = true;
                db::setPlannedFault(db.connection(), db::FaultKind::AnswerLost, 1);
            }
        });
        sheet.cmdSaveMedication->click();
        db::setStatementTap(db.connection(), nullptr);
        db::clearPlannedFault(db.connection());
        ASSERT_TRUE(committed);
        ASSERT_TRUE(sheet.isVisible());
        ASSERT_TRUE(script.messages().join(u'\n').contains(QLatin1String("may or may not")));

        const qsizetype told = script.messages().size();
        const quint64 sent = db.connection().statementCount();
        const qsizetype signatures = signedAfter.size();
        script.answer(ui::vbNo);
        sheet.cmdSaveMedication->click();
        EXPECT_EQ(signedAfter.size(), signatures) << "asked before her signature";
        ASSERT_EQ(script.messages().size(), told + 1) << script.messages().join(u'\n').toStdString();
        EXPECT_EQ(script.messages().last(), ui::saveAgainAfterDoubtText());
        EXPECT_EQ(db.connection().statementCount(), sent);
        EXPECT_TRUE(sheet.isVisible());
        const ui::LeaveGuard::Unasked unasked;
        sheet.close();
    });
    EXPECT_EQ(stored().recordCount(), 1);
}

TEST_F(PelSheetTest, ExitAndCloseOnTheMedicationsTabAskOnlyWhenTypingWouldBeLost)
{
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        EXPECT_EQ(sheet.lblExit[0]->text(), QStringLiteral("Exit"));
        sheet.tabDcr->setTab(3);
        sheet.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL"));
        // A validation given up, then the question answered Yes and No.
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        sheet.cmdSaveMedication->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Selected transaction(s) will not be saved. \r\nAre you sure you want "
                                                           "to save medication sheet?"));
        EXPECT_TRUE(sheet.isVisible());

        script.answer(ui::vbNo);
        sheet.cmdClose->click();
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Are you sure to close the window? Unsaved data will be lost."));
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Confirmation"));
        EXPECT_TRUE(sheet.isVisible()) << "No keeps the sheet";
        script.answer(ui::vbYes);
        sheet.cmdClose->click();
        EXPECT_FALSE(sheet.isVisible()) << "Yes closes it";
    });
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        script.answer(ui::vbYes);
        sheet.lblExit[0]->Click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Are you sure to close the window? Unsaved data will be lost."));
        EXPECT_FALSE(sheet.isVisible());
    });
    const int asked = int(script.messages().size());
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        sheet.lblExit[0]->Click();
        EXPECT_FALSE(sheet.isVisible());
    });
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        sheet.tabDcr->setTab(3);
        sheet.cmdClose->click();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(int(script.messages().size()), asked) << "with nothing typed, Exit and Close ask nothing";
    EXPECT_EQ(stored().recordCount(), 0);
}

TEST_F(PelSheetTest, TheMedicationsTabFollowsTheSheetAndShowsTheOpenPatientOnly)
{
    orderSent();
    secondPatient(QStringLiteral("2026-12-12 07:30:00"));
    storedSheet();
    // The spell checker switched on marks nothing on this sheet.
    setting(QStringLiteral("EnableSpellChecker"), true);
    modStart::SpellChecker = std::make_shared<clsPhoneme>();
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = 'Restt at home.' WHERE IDNum = ?"),
            {kIdNum});
    withPel(std::nullopt, [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        EXPECT_TRUE(pelTabs(sheet, true, false, 0));
        EXPECT_EQ(sheet.tabDcr->TabCaption(1), QStringLiteral("Discharge Instructions"));
        EXPECT_EQ(sheet.tabDcr->TabCaption(3), QStringLiteral("Medications Sheet Entry"));
        EXPECT_TRUE(sheet.tabDcr->widget(3)->isAncestorOf(sheet.txtDCRMedications)) << "the medications have their own tab";
        EXPECT_FALSE(sheet.tabDcr->widget(1)->isAncestorOf(sheet.txtDCRMedications));

        open(sheet, kIdNum);
        EXPECT_TRUE(pelTabs(sheet, true, true, 1));
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("DR. CRUZ")) << "the follow-up doctor is the stored check-up";
        EXPECT_EQ(sheet.txtIDnum3->text(), kIdNum);
        EXPECT_EQ(sheet.txtADMDate3->text(), QStringLiteral("12/08/2026"));
        EXPECT_EQ(sheet.txtADMTime3->text(), QStringLiteral("08:30:00 AM"));
        EXPECT_TRUE(sheet.txtDcrDate3->text().isEmpty()) << "not yet discharged";
        EXPECT_EQ(sheet.txtDoctors3->text(), sheet.txtDoctors->text());
        QTextCursor cursor(sheet.txtDCRInstructions->document());
        cursor.setPosition(1);
        EXPECT_NE(cursor.charFormat().foreground().color(), QColor(Qt::red)) << "no word is marked";

        sheet.tabDcr->setTab(0);
        EXPECT_TRUE(pelTabs(sheet, true, false, 0));
        open(sheet, kSecondIdNum);
        for (const QString &text : {sheet.txtDoc->text(), sheet.txtDCRMedications->toPlainText(), sheet.txtFinalDiagnosis3->text(),
                                    sheet.txtDoctors3->text()})
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        EXPECT_EQ(sheet.txtIDnum3->text(), kSecondIdNum);
        EXPECT_EQ(sheet.txtDcrDate3->text(), QStringLiteral("12/12/2026"));
        EXPECT_EQ(sheet.txtDcrTime3->text(), QStringLiteral("07:30:00 AM"));
    });
    modStart::SpellChecker.reset();
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        EXPECT_TRUE(pelTabs(sheet, false, true, 1)) << "from a discharge order";
    });
}

TEST_F(PelSheetTest, ShowAllDoctorsSearchesByTheDoctorInTheBox)
{
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    withPel(patient(), [&](frmDCRInstructionMedicationSheetPEL &sheet) {
        sheet.tabDcr->setTab(2);
        sheet.SSTab1->setTab(1);
        sheet.txtDoc->setText(QStringLiteral(" ASHC "));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            ASSERT_GE(search.grdList->Rows(), 2);
            for (int r = 1; r < search.grdList->Rows(); ++r)
                EXPECT_TRUE(search.grdList->TextMatrix(r, 1).startsWith(QStringLiteral("ASHC")))
                    << search.grdList->TextMatrix(r, 1).toStdString();
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        sheet.cmdShowdoctor->click();
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("ASHCROFT, MIRIAM"));
    });
    modStart::CodeSearch.reset();
}

// ---- The home care plan and its templates.

class HomeCarePlanTest : public DischargeSheetTest
{
protected:
    db::Recordset plan(const QString &idNum = kIdNum)
    {
        return db.rows(QStringLiteral("STATION..tbNurseHomeCarePlan"), "IDNum = ?", {idNum});
    }
    db::Recordset templates(const QString &where = QStringLiteral("StationID = '3MW'"))
    {
        return db.rows(QStringLiteral("STATION..tbHCPInterpretation"), where.toUtf8().constData(), {});
    }

    /// The template form's buttons and caption, as "New Edit Save caption";
    /// a button off shows as "-".
    static QString look(frmHCPTemplate &form)
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(form.btnAdd->isEnabled() ? "New" : "-", form.btnEdit->isEnabled() ? "Edit" : "-",
                 form.btnSave->isEnabled() ? "Save" : "-", form.chkStatus->isEnabled() ? "Status" : "-", form.btnExit->text());
    }
    static int templateRow(frmHCPTemplate &form, const QString &title)
    {
        for (int r = 1; r < form.MSHFlexBuild->Rows(); ++r)
            if (form.MSHFlexBuild->TextMatrix(r, 2) == title)
                return r;
        return -1;
    }
};

TEST_F(HomeCarePlanTest, TheTemplateFormsButtonsFollowItsStateTable)
{
    script.onModal(QStringLiteral("frmHCPTemplate"), [&](QDialog &dialog) {
        auto &form = static_cast<frmHCPTemplate &>(dialog);
        struct Step
        {
            const char *name;
            std::function<void()> act;
            QString look;
            bool titleEnabled;
            bool emptied;
        };
        const Step steps[] = {
            {"opened", [] {}, "New - - - &Close", false, true},
            {"row clicked",
             [&] {
                 form.MSHFlexBuild->setRow(templateRow(form, QStringLiteral("HYPERTENSION")));
                 form.MSHFlexBuild_Click();
             },
             "New Edit - - &Close", false, false},
            {"edit", [&] { form.btnEdit->click(); }, "- - Save Status Cancel", true, false},
            {"row clicked while editing",
             [&] {
                 form.MSHFlexBuild->setRow(templateRow(form, QStringLiteral("PNEUMONIA - ADULT")));
                 form.MSHFlexBuild_Click();
             },
             "New Edit - - Cancel", false, false},
            {"new", [&] { form.btnAdd->click(); }, "- - Save Status Cancel", true, true},
            {"cancel", [&] { form.btnExit->click(); }, "New - - - &Close", true, true},
        };
        for (const Step &step : steps) {
            step.act();
            EXPECT_EQ(look(form), step.look) << step.name;
            EXPECT_EQ(form.txtHCPLine[0]->isEnabled(), step.titleEnabled) << step.name;
            EXPECT_EQ(form.txtHCP(0).isEmpty(), step.emptied) << step.name;
            EXPECT_FALSE(form.txtHCPLine[6]->isEnabled()) << step.name << ": the code is never typed";
        }
        EXPECT_TRUE(form.isVisible());
        form.btnExit->click();
        EXPECT_FALSE(form.isVisible()) << "&Close closes";
    });
    ui::showModal(ui::form<frmHCPTemplate>());
}

TEST_F(HomeCarePlanTest, ATemplateIsCreatedThenReplacedAndAnInactiveOneIsNeverOffered)
{
    modStart::KeyPressHelper = std::make_shared<KeyPress>();
    script.onModal(QStringLiteral("frmHCPTemplate"), [&](QDialog &dialog) {
        auto &form = static_cast<frmHCPTemplate &>(dialog);
        // An empty title is refused.
        form.btnAdd->click();
        script.answer(ui::vbOK);
        form.btnSave->click();
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Please provide template title."));

        QTest::keyClicks(form.txtHCPLine[0], QStringLiteral("diabetic's care"));
        EXPECT_EQ(form.txtHCP(0), QStringLiteral("DIABETIC`S CARE"));
        form.txtHCPText[1]->setPlainText(QStringLiteral("Walk after meals."));
        form.txtHCPText[4]->setPlainText(QStringLiteral("Sugar below 70 or above 300."));
        form.txtHCPText[3]->setPlainText(QStringLiteral("Don't skip meals."));
        form.chkStatus->setChecked(true);
        signAs(kNurse);
        form.btnSave->click();
        EXPECT_EQ(look(form), QStringLiteral("New - - - Cancel")) << "stored; the caption stays";
        const int row = templateRow(form, QStringLiteral("DIABETIC`S CARE"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(form.MSHFlexBuild->TextMatrix(row, 3), QStringLiteral("ACTIVE"));

        // Changed and made inactive: the same code, replaced.
        form.MSHFlexBuild->setRow(row);
        form.MSHFlexBuild_Click();
        EXPECT_EQ(form.txtHCP(4), QStringLiteral("Sugar below 70 or above 300."));
        EXPECT_EQ(form.txtHCP(3), QStringLiteral("Don't skip meals."));
        form.btnEdit->click();
        form.txtHCPText[5]->setPlainText(QStringLiteral("Insulin before breakfast."));
        form.chkStatus->setChecked(false);
        // Another nurse signs the change at the logged-in nurse's station.
        signAs(QStringLiteral("10457"));
        form.btnSave->click();
        EXPECT_EQ(form.MSHFlexBuild->TextMatrix(templateRow(form, QStringLiteral("DIABETIC`S CARE")), 3),
                  QStringLiteral("INACTIVE"));
        form.btnExit->click();
        form.btnExit->click();
    });
    ui::showModal(ui::form<frmHCPTemplate>());
    const db::Recordset stored = templates(QStringLiteral("Description = 'DIABETIC`S CARE'"));
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.field("Status").toInt(), 0);
    EXPECT_EQ(stored.text("Treatment"), QStringLiteral("Insulin before breakfast."));
    EXPECT_EQ(stored.text("Consideration"), QStringLiteral("Don't skip meals."));
    EXPECT_EQ(stored.text("StationID"), QStringLiteral("3MW"));
    EXPECT_EQ(stored.text("UserID"), QStringLiteral("10457"));

    // Offered to a sheet: the active templates starting with the text only,
    // and an apostrophe in the text is only a letter to match.
    struct Search
    {
        QString text;
        QStringList titles;
    };
    const Search searches[] = {
        {"", {"PNEUMONIA - ADULT", "HYPERTENSION"}},
        {"H", {"HYPERTENSION"}},
        {"DIA", {}},
        {"POST", {}},
        {"_YPER", {}}, // "_" and "%" are letters to match, not wildcards
        {"%", {}},
        {"HYPER%", {}},
        {"O'BRIEN", {}},
    };
    for (const Search &search : searches) {
        const db::Recordset found = hcpTemplates::searchTemplates(QStringLiteral("3MW"), search.text);
        QStringList titles;
        for (int r = 0; r < found.recordCount(); ++r)
            titles << found.value(r, 1).toString();
        // The server answers in no set order.
        titles.sort();
        QStringList expected = search.titles;
        expected.sort();
        EXPECT_EQ(titles, expected) << search.text.toStdString();
    }
}

TEST_F(HomeCarePlanTest, APlanStartedFromATemplateIsSavedTwiceAndReopensAsLastSaved)
{
    modStart::KeyPressHelper = std::make_shared<KeyPress>();
    // The list opens with the focus on it; the nurse picks with Enter.
    const auto pickTemplate = [this](const QString &title) {
        script.onModal(QStringLiteral("frmSearchHCP"), [title](QDialog &dialog) {
            auto &search = static_cast<frmSearchHCP &>(dialog);
            EXPECT_EQ(search.focusWidget(), static_cast<QWidget *>(search.grdDispWindow->view()));
            for (int r = 1; r < search.grdDispWindow->Rows(); ++r)
                if (search.grdDispWindow->TextMatrix(r, 2) == title)
                    search.grdDispWindow->setRow(r);
            QTest::keyClick(search.grdDispWindow->view(), Qt::Key_Return);
        });
    };
    for (const QString &guardian : {QStringLiteral("PEDRO O'NEIL"), QStringLiteral("MARIA REYES")}) {
        withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
            sheet.tabDcr->setTab(2);
            pickTemplate(QStringLiteral("HYPERTENSION"));
            sheet.txtSearch->clear();
            QTest::keyClicks(sheet.txtSearch, QStringLiteral("hy"));
            QTest::keyClick(sheet.txtSearch, Qt::Key_Return);
            EXPECT_EQ(sheet.txtSearch->text(), QStringLiteral("HYPERTENSION"));
            EXPECT_EQ(sheet.txtDietInstructions->toPlainText(), QStringLiteral("Low salt, low fat diet."));
            sheet.txtObserve->setPlainText(QStringLiteral("  Headache.  "));
            sheet.txtGuardian->setText(guardian);
            sheet.dtDocDate->setValue(QDate(2026, 12, 19));
            signAs(kNurse);
            script.answer(ui::vbOK);
            sheet.lblHomeCare[2]->Click();
            EXPECT_FALSE(sheet.isVisible()) << "a plan button closes the sheet";
        });
    }
    const db::Recordset stored = plan();
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.text("GuardianName"), QStringLiteral("MARIA REYES"));
    EXPECT_EQ(stored.text("WhatToObserve"), QStringLiteral("Headache."));
    EXPECT_EQ(stored.text("PatientName"), QStringLiteral("REYES, ANA CRUZ"));
    EXPECT_EQ(stored.text("UserID"), kNurse);
    EXPECT_EQ(testsupport::storedText(stored.field("DocDate")), QStringLiteral("2026-12-19 00:00:00"));

    orderSent();
    withSheet(std::nullopt, [&](frmDCRInstructionMedicationSheetBase &sheet) {
        open(sheet, kIdNum);
        EXPECT_EQ(sheet.txtGuardian->text(), QStringLiteral("MARIA REYES"));
        EXPECT_EQ(sheet.txtSearch->text(), QStringLiteral("HYPERTENSION"));
        EXPECT_EQ(sheet.txtDescID->text(), QStringLiteral("2"));
        EXPECT_EQ(sheet.txtObserve->toPlainText(), QStringLiteral("Headache."));
        EXPECT_EQ(sheet.dtDocDate->Value().date(), QDate(2026, 12, 19));
    });
}

// A template chosen from "Search Home Care Plan" fills the plan's texts:
// into empty boxes unasked; over texts the nurse typed it asks, Enter and
// No keep them (and the plan's save stores them), Yes replaces them.
TEST_F(HomeCarePlanTest, ATemplateChosenOverTypedPlanTextsAsksBeforeReplacingThem)
{
    modStart::KeyPressHelper = std::make_shared<KeyPress>();
    using Sheet = frmDCRInstructionMedicationSheetBase;
    const QString question =
        QStringLiteral("The home care plan typed will be replaced by the template chosen. Do you want to replace it?");
    const QString typed = QStringLiteral("Walk twice a day.");
    const auto listAnswers = [this](Sheet &) {
        script.onModal(QStringLiteral("frmSearchHCP"), [](QDialog &dialog) {
            auto &search = static_cast<frmSearchHCP &>(dialog);
            search.grdDispWindow->setRow(1);
            QTest::keyClick(search.grdDispWindow->view(), Qt::Key_Return);
        });
    };
    const auto searchHypertension = [](Sheet &sheet) {
        sheet.txtSearch->clear();
        QTest::keyClicks(sheet.txtSearch, QStringLiteral("hy"));
        QTest::keyClick(sheet.txtSearch, Qt::Key_Return);
    };
    const testsupport::LeaveCase<Sheet> plan{
        .open = [&](const std::function<void(Sheet &)> &step) {
            withSheet(patient(), [&](Sheet &sheet) {
                sheet.tabDcr->setTab(2);
                step(sheet);
            });
        },
        .type = [typed](Sheet &sheet) { sheet.txtActivityLevel->setPlainText(typed); },
        .typingKept = [typed](Sheet &sheet) { return sheet.txtActivityLevel->toPlainText() == typed; },
        .question = question,
    };
    testsupport::expectEveryStepAsksOverTypedWork<Sheet>(
        script, plan, {{"a template chosen", searchHypertension, question, listAnswers}});

    script.clearShown();
    plan.open([&](Sheet &sheet) {
        listAnswers(sheet);
        searchHypertension(sheet);
        EXPECT_EQ(sheet.txtDietInstructions->toPlainText(), QStringLiteral("Low salt, low fat diet."));
        plan.type(sheet);
        listAnswers(sheet);
        script.answer(ui::vbNo);
        searchHypertension(sheet);
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblHomeCare[2]->Click();
    });
    EXPECT_EQ(script.messages(), (QStringList{question, QStringLiteral("Home care plan successfully saved.")}));
    const db::Recordset stored = this->plan();
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.text("ActivityLevel"), typed);
    EXPECT_EQ(stored.text("DietInstruction"), QStringLiteral("Low salt, low fat diet."));
}

TEST_F(HomeCarePlanTest, AFailedPlanSaveSaysSoAndLeavesTheSheetOpen)
{
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail_plan\" BEFORE INSERT ON \"STATION.tbNurseHomeCarePlan\" "
                                             "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        sheet.txtGuardian->setText(QStringLiteral("PEDRO"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblHomeCare[1]->Click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.txtGuardian->text(), QStringLiteral("PEDRO"));
    });
    QStringList texts;
    for (const ui::ShownDialog &shown : script.shown())
        texts << shown.text;
    EXPECT_TRUE(texts.filter(QStringLiteral("the disk is full")).size() == 1) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Home care plan successfully saved.")));
    EXPECT_EQ(plan().recordCount(), 0);
}

TEST_F(HomeCarePlanTest, SaveAndPrintShowsThePlanAsStored)
{
    modStart::CompanyName = QStringLiteral("LAKESIDE GENERAL HOSPITAL");
    QString printed;
    setting(QStringLiteral("AllowPrintHCPDraft"), true);
    withSheet(patient(), [&](frmDCRInstructionMedicationSheetBase &sheet) {
        sheet.txtActivityLevel->setPlainText(QStringLiteral("Walk twice a day."));
        sheet.txtDoc->setText(QStringLiteral("CRUZ, JUAN"));
        sheet.txtDiscNurse->setText(QStringLiteral("HARPER"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblHomeCare[1]->Click();
        EXPECT_FALSE(sheet.isVisible());
    });
    for (const char *expected : {"LAKESIDE GENERAL HOSPITAL", "HOME CARE PLAN", "REYES, ANA CRUZ", "2619001",
                                 "Walk twice a day.", "CRUZ, JUAN", "HARPER"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
}


// ---- Every step of a sheet that would put typing away asks, every time.

class SheetStepsTest : public HomeCarePlanTest
{
protected:
    using Sheet = frmDCRInstructionMedicationSheetBase;

    /// A kind of sheet, as the hospital's settings choose it.
    struct Kind
    {
        const char *form;
        std::function<void()> choose;
    };

    std::vector<Kind> kinds()
    {
        return {{"frmDCRInstructionMedicationSheet", [] {}},
                {"frmDCRInstructionMedicationSheetNew", [this] { setting(QStringLiteral("NewDischargeMedication"), true); }},
                {"frmDCRInstructionMedicationSheetPEL", [] { modStart::ClientName = QStringLiteral("PELNO"); }}};
    }

    /// The sheet opened from the patient list, the patient opened on it.
    testsupport::LeaveCase<Sheet> fromTheList(const Kind &kind, std::function<void(Sheet &)> type,
                                              std::function<bool(Sheet &)> kept)
    {
        return {[this, kind](const std::function<void(Sheet &)> &step) {
                    kind.choose();
                    script.onModal(QString::fromLatin1(kind.form), [&](QDialog &form) {
                        const QPointer<QDialog> alive(&form);
                        auto &sheet = static_cast<Sheet &>(form);
                        open(sheet, kIdNum);
                        step(sheet);
                        putAway(alive);
                    });
                    discharge::ShowDischargeSheet(std::nullopt, true);
                    modStart::ClientName.clear();
                    setting(QStringLiteral("NewDischargeMedication"), false);
                },
                std::move(type), std::move(kept), kSheetQuestion};
    }

    static inline const QString kSheetQuestion = QStringLiteral("Are you sure to close the window? Unsaved data will be lost.");
};

TEST_F(SheetStepsTest, TheListTabAListClickAndRefreshAskEveryTimeOverTypedInstructions)
{
    orderSent();
    using Step = testsupport::DroppingStep<Sheet>;
    const std::vector<Step> steps{
        {"the list tab", [](Sheet &sheet) { sheet.tabDcr->setTab(0); }, kSheetQuestion},
        {"a double-click on the patient in the list",
         [](Sheet &sheet) {
             sheet.mshFlexDcrList->setRow(listRow(sheet, kIdNum));
             sheet.mshFlexDcrList_DblClick();
         },
         kSheetQuestion},
        {"Refresh List", [](Sheet &sheet) { sheet.cmdRefreshList->click(); }, kSheetQuestion},
    };
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.form);
        testsupport::expectEveryStepAsksOverTypedWork(
            script,
            fromTheList(kind, [](Sheet &sheet) { sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest at home.")); },
                        [](Sheet &sheet) {
                            return sheet.tabDcr->Tab() == 1
                                   && sheet.txtDCRInstructions->toPlainText() == QLatin1String("Rest at home.");
                        }),
            steps);
    }
    // Nothing typed was stored by any step.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum}), 0);
}

TEST_F(SheetStepsTest, SaveAndPrintOfTheSheetKeepsAPlanTypedAndNotSavedUntilTheNurseLetsItGo)
{
    orderSent();
    using Step = testsupport::DroppingStep<Sheet>;
    const Step saveAndPrint{"Save & Print",
                            [](Sheet &sheet) { sheet.lblExit[1]->Click(); },
                            kSheetQuestion,
                            [this](Sheet &sheet) {
                                sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
                                sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TWICE A DAY"));
                                signAs(kNurse);
                                script.answer(ui::vbOK);
                                script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &) {});
                            }};
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.form);
        testsupport::expectEveryStepAsksOverTypedWork(
            script,
            fromTheList(kind,
                        [](Sheet &sheet) {
                            sheet.tabDcr->setTab(2);
                            sheet.txtGuardian->setText(QStringLiteral("REYES, MARIO"));
                        },
                        [](Sheet &sheet) { return sheet.txtGuardian->text() == QLatin1String("REYES, MARIO"); }),
            {saveAndPrint});
        // The sheet's save stands; the plan was never saved.
        EXPECT_EQ(stored().text("Instructions"), QStringLiteral("Keep the wound dry."));
        EXPECT_TRUE(plan().eof());
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {kIdNum});
    }

    // Kept, the plan is still the nurse's to save: the admission stays open
    // with the sheet as stored and the plan as typed, and its own save
    // stores it.
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        sheet.tabDcr->setTab(2);
        sheet.txtGuardian->setText(QStringLiteral("REYES, MARIO"));
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TWICE A DAY"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &) {});
        script.answer(ui::vbNo);
        sheet.lblExit[1]->Click();
        EXPECT_EQ(sheet.txtIDnum->text(), kIdNum);
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("Keep the wound dry."));
        EXPECT_EQ(sheet.txtGuardian->text(), QStringLiteral("REYES, MARIO"));
        script.answer(ui::vbOK);
        sheet.lblHomeCare[2]->Click();
        EXPECT_FALSE(sheet.isVisible()) << "everything saved, the sheet leaves unasked";
    });
    ASSERT_FALSE(plan().eof());
    EXPECT_EQ(plan().text("GuardianName"), QStringLiteral("REYES, MARIO"));
}

TEST_F(SheetStepsTest, ATemplateClickNewOrCancelAsksOverATemplateBeingTyped)
{
    using Form = frmHCPTemplate;
    const testsupport::LeaveCase<Form> typing{
        [this](const std::function<void(Form &)> &step) {
            script.onModal(QStringLiteral("frmHCPTemplate"), [&](QDialog &dialog) {
                const QPointer<QDialog> alive(&dialog);
                step(static_cast<Form &>(dialog));
                putAway(alive);
            });
            ui::showModal(ui::form<Form>());
        },
        [](Form &form) {
            // A template chosen, edited, its title typed anew.
            form.MSHFlexBuild->setRow(templateRow(form, QStringLiteral("HYPERTENSION")));
            form.MSHFlexBuild_Click();
            form.btnEdit->click();
            form.txtHCPLine[0]->setText(QStringLiteral("ASTHMA - CHILD"));
        },
        [](Form &form) { return form.txtHCP(0) == QLatin1String("ASTHMA - CHILD"); },
        QStringLiteral("You have unsaved entry.  Do you wish to exit?")};
    const QString question = typing.question;
    testsupport::expectEveryStepAsksOverTypedWork(
        script, typing,
        {{"a click on another template",
          [](Form &form) {
              form.MSHFlexBuild->setRow(templateRow(form, QStringLiteral("PNEUMONIA - ADULT")));
              form.MSHFlexBuild_Click();
          },
          question},
         {"Cancel",
          [](Form &form) {
              // Untouched, the button is Close and the window goes.
              form.btnExit->click();
          },
          question}});
    EXPECT_EQ(templates(QStringLiteral("Description = 'ASTHMA - CHILD'")).recordCount(), 0);
}

// The sheet and its home care plan saved while the database fails under
// them: the fault sweep of support/SaveFaults.h through the real sheet,
// opened for each save as a discharge order opens it. Each write of a save
// is noted in the database itself, so that a save rolled back leaves no
// note either.
// A stored sheet the database did not give as the sheet opened is not
// replaced by what she types over the empty boxes: Save and the home care
// plan's Save say so and write nothing. A header read that fails first (the
// final diagnosis, read before the stored sheet) leaves it unread as well.
TEST_F(DischargeSheetTest, ASheetWhoseStoredTextCouldNotBeReadIsNotReplaced)
{
    orderSent();
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "STORED BY ANOTHER NURSE"}});
    modStart::InstallErrorReporter();
    const QString refusal =
        QStringLiteral("The patient's stored sheet could not be read, so it cannot be saved. Please open the patient again.");
    for (const QString &read : {QStringLiteral("tbNurseDischargeInstructions"), QStringLiteral("SELECT FinalDiagnosis FROM")}) {
        SCOPED_TRACE(read.toStdString());
        script.clearShown();
        std::optional<testsupport::FaultAtStatement> fault;
        fault.emplace(db.connection(), read, db::FaultKind::LockTimeout);
        // The admission is read as the sheet comes up: its fault is told
        // over the open sheet.
        script.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            auto &sheet = static_cast<frmDCRInstructionMedicationSheetBase &>(form);
            EXPECT_EQ(fault->met(), 1);
            fault.reset();
            ASSERT_FALSE(script.messages().isEmpty());
            EXPECT_TRUE(script.messages().last().startsWith(QStringLiteral("The database is busy")))
                << script.messages().last().toStdString();
            EXPECT_TRUE(sheet.txtDCRInstructions->toPlainText().isEmpty());
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
            sheet.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL"));
            script.answer(ui::vbOK);
            sheet.lblExit[2]->Click();
            EXPECT_EQ(script.shown().last().text, refusal);
            script.answer(ui::vbOK);
            sheet.lblHomeCare[2]->Click();
            EXPECT_EQ(script.shown().last().text, refusal);
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("REST"));
            putAway(alive);
        });
        script.answer(ui::vbOK);
        discharge::ShowDischargeSheet(patient(), true);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum}), 1);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeInstructions"), "Instructions = 'REST'"), 0);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHomeCarePlan"), "IDNum = ?", {kIdNum}), 0);
    }
}

class SheetFaultsTest : public DischargeSheetTest
{
protected:
    using Sheet = frmDCRInstructionMedicationSheetBase;

    static void sweep(db::Connection &connection, testsupport::SaveSweepKind &kind)
    {
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(connection, kind))
            EXPECT_TRUE(counts.clean());
    }

    /// A save of the sheet opened afresh for each step (`open` meanwhile),
    /// noting the writes to `table`: `fill` types the nurse's entries,
    /// `kept` finds them still typed.
    testsupport::SaveSweepKind sheetKind(const QString &name, const QString &table, QPointer<Sheet> &open,
                                         std::function<void(Sheet &)> fill, std::function<bool(Sheet &)> kept,
                                         std::function<void(Sheet &)> clickSave)
    {
        orderSent();
        db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
        for (const char *event : {"INSERT", "UPDATE"})
            db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1\" AFTER %1 ON \"%2\" "
                                                     "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                          .arg(QLatin1String(event), table));
        signAs(kNurse);
        testsupport::SaveSweepKind kind;
        kind.name = name;
        kind.inWindow = [this, &open](const std::function<void()> &step) {
            withSheet(patient(), [&](Sheet &sheet) {
                open = &sheet;
                step();
            });
            open = nullptr;
            // What the closed sheet left posted (its deletion among them)
            // is delivered, as the program's event loop does between
            // clicks, so that no later sheet walks past it.
            QCoreApplication::sendPostedEvents();
        };
        kind.fill = [&open, fill] { fill(*open); };
        kind.clickSave = [&open, clickSave] { clickSave(*open); };
        kind.written = [this] {
            return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt();
        };
        kind.typingKept = [&open, kept] { return open && open->isVisible() && kept(*open); };
        return kind;
    }
};

TEST_F(SheetFaultsTest, ASheetIsToldAsItsSaveEndedAndStoredOnce)
{
    const QString instructions = QStringLiteral("Rest at home; no lifting for two weeks.");
    QPointer<Sheet> open;
    testsupport::SaveSweepKind kind = sheetKind(
        QStringLiteral("Discharge sheet"), QStringLiteral("STATION.tbNurseDischargeInstructions"), open,
        [&](Sheet &sheet) {
            sheet.txtDCRInstructions->setPlainText(instructions);
            sheet.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL 500 MG"));
        },
        [&](Sheet &sheet) { return sheet.txtDCRInstructions->toPlainText() == instructions; },
        [](Sheet &sheet) { sheet.lblExit[2]->Click(); });
    sweep(db.connection(), kind);
}

TEST_F(SheetFaultsTest, AHomeCarePlanIsToldAsItsSaveEndedAndStoredOnce)
{
    const QString guardian = QStringLiteral("PEDRO O'NEIL");
    QPointer<Sheet> open;
    testsupport::SaveSweepKind kind = sheetKind(
        QStringLiteral("Home care plan"), QStringLiteral("STATION.tbNurseHomeCarePlan"), open,
        [&](Sheet &sheet) {
            sheet.tabDcr->setTab(2);
            sheet.txtGuardian->setText(guardian);
        },
        [&](Sheet &sheet) { return sheet.txtGuardian->text() == guardian; },
        [](Sheet &sheet) { sheet.lblHomeCare[2]->Click(); });
    sweep(db.connection(), kind);
}

// Every statement of the sheet's opening, each fault in turn, then the
// sheet's Save and the home care plan's: the stored sheet and plan are
// never replaced by what the sheet did not read.
TEST_F(SheetFaultsTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredSheetOrPlan)
{
    orderSent();
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "PARACETAMOL 500 MG"}});
    db.insert(QStringLiteral("STATION..tbNurseHomeCarePlan"),
              QVariantMap{{"IDNum", kIdNum}, {"ActivityLevel", "WALK DAILY"}, {"GuardianName", "PEDRO O'NEIL"}});
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    for (const char *table : {"STATION.tbNurseDischargeInstructions", "STATION.tbNurseHomeCarePlan"})
        for (const char *event : {"INSERT", "UPDATE"})
            db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1 %2\" AFTER %1 ON \"%2\" "
                                                     "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                          .arg(QLatin1String(event), QLatin1String(table)));
    signAs(kNurse);
    QPointer<Sheet> open;
    for (const bool plan : {false, true}) {
        testsupport::OpeningSweepKind kind;
        kind.name = plan ? QStringLiteral("Home care plan") : QStringLiteral("Discharge sheet");
        kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
            nurse.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
                const QPointer<QDialog> alive(&form);
                open = &static_cast<Sheet &>(form);
                inside();
                putAway(alive);
            });
            discharge::ShowDischargeSheet(patient(), true);
            open = nullptr;
            QCoreApplication::sendPostedEvents();
        };
        kind.clickSave = [&] {
            if (plan) {
                open->tabDcr->setTab(2);
                open->lblHomeCare[2]->Click();
            } else {
                open->lblExit[2]->Click();
            }
        };
        kind.stored = [&] {
            QStringList stored;
            const db::Recordset sheet = db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum});
            for (const char *column : {"Instructions", "Medications"})
                stored << QStringLiteral("%1=%2").arg(QLatin1String(column), sheet.text(QLatin1String(column)));
            const db::Recordset care = db.rows(QStringLiteral("STATION..tbNurseHomeCarePlan"), "IDNum = ?", {kIdNum});
            for (const char *column : {"ActivityLevel", "GuardianName"})
                stored << QStringLiteral("%1=%2").arg(QLatin1String(column), care.text(QLatin1String(column)));
            return stored;
        };
        kind.written = [this] {
            return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt();
        };
        for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

} // namespace
