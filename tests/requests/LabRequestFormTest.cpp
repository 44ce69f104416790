// The laboratory request form after a send: the reprint stages the batch's
// exams as posted, each with its own priority, in place of the nurse's
// earlier lines, and the printed form says what was sent.

#include "support/ReportFixture.h"
#include "support/SaveFaults.h"

#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <QPushButton>

namespace {

const QString kLabFormPatient = QStringLiteral("2610452");
const QString kNurse = QStringLiteral("10457");

class LabRequestFormTest : public testsupport::AppTest
{
protected:
    LabRequestFormTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        EXPECT_TRUE(logIn(kNurse, QStringLiteral("735140")));
        modStart::StationID = QStringLiteral("3MW");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kLabFormPatient));
        patient.IdNum = kLabFormPatient;
        patient.HospNum = QStringLiteral("00194478");
        patient.LastName = QStringLiteral("IVERSON");
        patient.FirstName = QStringLiteral("GUNNAR");
        patient.RoomID = QStringLiteral("308");
        patient.AttendingDoctor = QStringLiteral("JESSOP, ROBERT");
    }

    ~LabRequestFormTest() override
    {
        ui::Forms::unloadAll();
        modStart::PatientSearch.reset();
        modStart::Report.reset();
        modStart::SetCurrentUser(nullptr);
        modStart::resetGlobalsForTests();
    }

    /// A laboratory request of the batch, as the send wrote it.
    void sent(const QString &requestNum, const QString &exam, const QString &stat, const QString &section,
              const QString &transplant, const QString &dialysis, const QString &remarks,
              const QString &reference = QStringLiteral("REF-77"))
    {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", kLabFormPatient}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"RequestDate", "2026-12-12 09:15:00"}, {"StationID", "3MW"}, {"UserID", kNurse},
                              {"ReferenceNum", reference}});
        db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", kLabFormPatient}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"Stat", stat}, {"SpecimenID", "S03"}, {"SectionID", section},
                              {"TransplantID", transplant}, {"DialysisID", dialysis}, {"Remarks", remarks}});
    }

    /// The form shown in the viewer: its caption and its text.
    void expectForm(QString *caption, QString *text)
    {
        script.onModal(QStringLiteral("frmReportViewer"), [this, caption, text](QDialog &form) {
            *caption = form.windowTitle();
            const QString pdf = dir.filePath(QStringLiteral("labform.pdf"));
            report::writePdf(*modStart::Report, pdf);
            *text = pdfText(pdf);
        });
    }

    PatientInWork patient;
    ui::DialogScript script;
};

TEST_F(LabRequestFormTest, ReprintStagesEachPostedExamWithItsOwnPriority)
{
    // An earlier form of the nurse, and a request of another batch.
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"),
              QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}, {"Priority", "ROUTINE"}});
    sent(QStringLiteral("R0001"), QStringLiteral("L003"), QStringLiteral("Y"), QStringLiteral("CHEM"),
         QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("DRAW BEFORE DIALYSIS"));
    sent(QStringLiteral("R0002"), QStringLiteral("L001"), QStringLiteral("N"), QStringLiteral("HEM"),
         QStringLiteral("0"), QStringLiteral("0"), QString());
    sent(QStringLiteral("R0003"), QStringLiteral("L005"), QStringLiteral("N"), QStringLiteral("CM"),
         QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("REF-12"));

    QString caption, text;
    script.onModal(QStringLiteral("frmPrintRequestForm"), [](QDialog &form) {
        static_cast<frmPrintRequestForm &>(form).cmdOption[1]->click();
    });
    expectForm(&caption, &text);
    frmPrintRequestForm &prompt = ui::form<frmPrintRequestForm>();
    prompt.Patient = patient;
    prompt.ReferenceNum = QStringLiteral("REF-77 ");
    ui::showModal(prompt);

    const db::Recordset lines = db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {kNurse});
    QStringList staged;
    for (const auto &row : lines.rows())
        staged << row.value(lines.fieldIndex(QStringLiteral("ExamID"))).toString() + QLatin1Char('/')
                      + row.value(lines.fieldIndex(QStringLiteral("Priority"))).toString() + QLatin1Char('/')
                      + row.value(lines.fieldIndex(QStringLiteral("SectionID"))).toString() + QLatin1Char('/')
                      + row.value(lines.fieldIndex(QStringLiteral("RequestedBy"))).toString();
    EXPECT_EQ(staged, (QStringList{"L003/STAT/CHEM/10457", "L001/ROUTINE/HEM/10457"}));
    EXPECT_EQ(modStart::LabFormTransplantText, QStringLiteral("Transplant"));
    EXPECT_EQ(modStart::LabFormDialysisText, QStringLiteral("Post-Dialysis"));
    // The form names the kind of room the admission's room is.
    EXPECT_EQ(modStart::PatientSearch->Admission().Room().Accomodation.Description, QStringLiteral("SEMI-PRIVATE ROOM"));

    EXPECT_EQ(caption, QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Priority:\\s+STAT\\s")))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Examinations")), 1) << text.toStdString();
    // The remark, wrapped inside its column.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("DRAW BEFORE\\s.*\\sDIALYSIS"),
                                                 QRegularExpression::DotMatchesEverythingOption)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Requested by:\\s+MORGAN, DAVID"))))
        << text.toStdString();
    EXPECT_FALSE(ui::isLoaded<frmPrintRequestForm>());
}

TEST_F(LabRequestFormTest, NothingPostedLeavesTheNursesLinesAndShowsNothing)
{
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"),
              QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}, {"Priority", "ROUTINE"}});
    script.onModal(QStringLiteral("frmPrintRequestForm"), [](QDialog &form) {
        static_cast<frmPrintRequestForm &>(form).cmdOption[1]->click();
    });
    ui::showModal(ui::form<frmPrintRequestForm>());
    EXPECT_EQ(db.count(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {kNurse}), 1);

    // OK prints nothing either.
    script.onModal(QStringLiteral("frmPrintRequestForm"), [](QDialog &form) {
        static_cast<frmPrintRequestForm &>(form).cmdOption[0]->click();
    });
    ui::showModal(ui::form<frmPrintRequestForm>());
    EXPECT_EQ(script.pending(), 0);
}

// The reprint while the database fails under it: the fault sweep of
// support/SaveFaults.h through the question's Reprint, opened as the send
// opens it. The batch's lines replace the nurse's once and the question
// closes, or nothing is staged, the nurse is told so by the program's error
// boundary and the question stays open for Reprint. Each opening starts
// without lines of the nurse.
TEST_F(LabRequestFormTest, EachFaultAtEachStatementOfTheReprintIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    sent(QStringLiteral("R0001"), QStringLiteral("L003"), QStringLiteral("Y"), QStringLiteral("CHEM"),
         QStringLiteral("1"), QStringLiteral("2"), QString());
    frmPrintRequestForm *prompt = nullptr;
    const auto opens = testsupport::opensEachTime<frmPrintRequestForm>(script, prompt, [this](frmPrintRequestForm &opened) {
        opened.Patient = patient;
        opened.ReferenceNum = QStringLiteral("REF-77");
    });
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Laboratory request form reprinted");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM LABORATORY..tbLabRequestForm WHERE Owner = ?"), {kNurse});
        opens(step);
    };
    kind.fill = [] {};
    kind.clickSave = [&] { prompt->cmdOption[1]->click(); };
    kind.written = [&] { return db.count(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {kNurse}); };
    // The question still open, Reprint there to click again.
    kind.typingKept = [&] { return prompt && ui::isLoaded<frmPrintRequestForm>(); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
