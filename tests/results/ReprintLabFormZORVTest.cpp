// The reprint of a charge slip's laboratory request form: the list of the
// patient's posted exams without result, the nurse's lines rewritten from
// the clicked charge slip in one go, and the form sent to the printer.

#include "support/StoredText.h"
#include "support/ReportFixture.h"

#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "requests/frmReprintLabFormZORV.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

namespace {

// These three keys tie the fixture together. posted() files its rows under this patient and nurse,
// lines() reads this nurse's form by default, and three of the fixture's five exams share this
// charge slip.
const QString kPatient = QStringLiteral("2610452");
const QString kNurse = QStringLiteral("10457");
const QString kSlip = QStringLiteral("LB0004517");

// Each test starts from the same five exams: R0001 to R0003 on kSlip, R0004 without a slip, and
// R0005 on LB0004520. The result stored for R0003 and the missing posting of R0004 leave three
// exams to list. Printing goes to a file in the test's folder, so a test can read the form back or
// prove that none was printed.
class ReprintLabFormZORVTest : public testsupport::AppTest
{
protected:
    ReprintLabFormZORVTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        // EXPECT is used here because googletest's fatal ASSERT macros return from the function
        // and cannot be used in a constructor. A failed login is recorded and the setup goes on.
        EXPECT_TRUE(logIn(kNurse, QStringLiteral("735140")));
        modStart::StationID = QStringLiteral("3MW");
        modStart::ClientName = QStringLiteral("ZORV");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street, Dagupan City");
        modStart::PhoneNum = QStringLiteral("(075) 522-0101");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        // The connection has to be set before ValidateAdmission reads the patient. The first test
        // later takes the room's accommodation from this same object.
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
        // A fixed answer for whatever queue is asked about, so the outcome does not depend on the
        // printers of the machine running the tests.
        report::setPrintQueueProbeForTests([](const QString &) { return 0; });
        patient.IdNum = kPatient;
        patient.HospNum = QStringLiteral("00194478");
        patient.LastName = QStringLiteral("IVERSON");
        patient.FirstName = QStringLiteral("GUNNAR");
        patient.Age = QStringLiteral("58");
        patient.Sex = QStringLiteral("M");
        patient.RoomID = QStringLiteral("308");
        patient.AttendingDoctor = QStringLiteral("JESSOP, ROBERT");

        // Two exams posted on one charge slip, one already resulted, one
        // still pending at the laboratory, and one posted on another slip.
        posted(QStringLiteral("R0001"), QStringLiteral("L003"), QStringLiteral("CHEM"), kSlip, "X");
        posted(QStringLiteral("R0002"), QStringLiteral("L001"), QStringLiteral("HEM"), kSlip, "X");
        posted(QStringLiteral("R0003"), QStringLiteral("L008"), QStringLiteral("CHEM"), kSlip, "X");
        // Neither posted nor on a slip, so it must stay out of the list.
        posted(QStringLiteral("R0004"), QStringLiteral("L004"), QStringLiteral("CHEM"), QString(), "");
        posted(QStringLiteral("R0005"), QStringLiteral("L005"), QStringLiteral("CM"), QStringLiteral("LB0004520"), "X");
        // The result belongs to R0003, which removes that exam from the list. The exam still
        // belongs to kSlip and so comes back when the whole slip is reprinted.
        db.insert(QStringLiteral("LABORATORY..tbLabResults"),
                  QVariantMap{{"IDNum", kPatient}, {"RequestNum", "R0003"}, {"Section", "CHEMISTRY"}, {"Result", "140"}});
    }

    // C++ runs this body before it destroys the members and the base class, so the dialog script
    // is still in place while the forms unload. The forms go first, then the shared objects they
    // may use.
    ~ReprintLabFormZORVTest() override
    {
        // The print hooks are set through free functions and outlive the fixture. Left in place,
        // they would send a later test's printing to this test's folder.
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
        ui::Forms::unloadAll();
        modStart::PatientSearch.reset();
        modStart::Report.reset();
        modStart::SetCurrentUser(nullptr);
        modStart::resetGlobalsForTests();
    }

    // Stores one exam as two rows joined by the request number: the logbook row holds the posting
    // status and the slip, the communication row the type, section, transplant and dialysis codes.
    // The defaults "Y ", "1" and "2" come out as STAT, Transplant and Post-Dialysis. An empty slip
    // is stored as NULL, not as empty text.
    void posted(const QString &requestNum, const QString &exam, const QString &section, const QString &slip,
                const char *status, const QString &stat = QStringLiteral("Y "), const QString &transplant = QStringLiteral("1"),
                const QString &dialysis = QStringLiteral("2"))
    {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", kPatient}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"RequestDate", "2026-12-12 14:15:00"}, {"StationID", "3MW"}, {"UserID", kNurse},
                              {"RecordStatus", QLatin1String(status)},
                              {"ReferenceNum", slip.isEmpty() ? QVariant() : QVariant(slip)}});
        db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", kPatient}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"Stat", stat}, {"SpecimenID", "S03"}, {"SectionID", section},
                              {"TransplantID", transplant}, {"DialysisID", dialysis}});
    }

    /// The nurse's lines as code/priority/section/request/doctor.
    QStringList lines(const QString &owner = kNurse)
    {
        // The table holds the forms of several nurses, so the owner is the filter. A sixth cell,
        // the request date, closes each line, as in "L003/STAT/CHEM/R0001/10457/2026-12-12
        // 14:15:00". Tests compare the lines in the order db.rows returns them.
        const db::Recordset rows = db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {owner});
        QStringList out;
        for (const auto &row : rows.rows()) {
            QStringList cells;
            for (const char *field : {"ExamID", "Priority", "SectionID", "RequestNum", "RequestedBy", "RequestDate"})
                cells << testsupport::storedText(row.value(rows.fieldIndex(QLatin1String(field))));
            out << cells.join(u'/');
        }
        return out;
    }

    // The patient must be set before load(), which fills the list from it. A test that wants
    // another patient therefore changes the member first and calls open() afterwards.
    frmReprintLabFormZORV &open()
    {
        frmReprintLabFormZORV &form = ui::form<frmReprintLabFormZORV>();
        form.Patient = patient;
        form.load();
        return form;
    }

    PatientInWork patient;
    // Answers the message boxes and keeps a record of them. An empty shown() is how a test proves
    // that a reprint raised no message.
    ui::DialogScript script;
};

TEST_F(ReprintLabFormZORVTest, ListsThePostedExamsWithoutResultAndReprintsTheClickedSlip)
{
    // An earlier form of the nurse, and another nurse's.
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"), QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}});
    // Belongs to another owner, so rewriting this nurse's form must leave it alone. The count of
    // one further down checks that.
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"), QVariantMap{{"Owner", "10231"}, {"ExamID", "L099"}});
    modStart::LabFormTransplantText = QStringLiteral("EARLIER");

    frmReprintLabFormZORV &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("List of Posted Laboratory Exams (With no result)"));
    ui::FlexGrid *list = form.mshflexLabList;
    // Four rows are the header plus R0001, R0002 and R0005. The check is fatal because the cells
    // read below go as far as row 3.
    ASSERT_EQ(list->Rows(), 4);
    EXPECT_EQ(list->Cols(), 13);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->TextMatrix(0, 3), QStringLiteral("CHARGE SLIP"));
    EXPECT_EQ(list->TextMatrix(1, 1), QStringLiteral("L003"));
    EXPECT_EQ(list->TextMatrix(1, 3), kSlip);
    EXPECT_EQ(list->TextMatrix(1, 4), QStringLiteral("12/12/2026 14:15:00"));
    // The type keeps its trailing blank in the grid. Whoever turns it into a priority has to cope
    // with "Y " as well as "Y".
    EXPECT_EQ(list->TextMatrix(1, 6), QStringLiteral("Y "));
    EXPECT_EQ(list->TextMatrix(1, 10), QStringLiteral("R0001"));
    EXPECT_EQ(list->TextMatrix(1, 12), kNurse);
    EXPECT_EQ(list->TextMatrix(2, 10), QStringLiteral("R0002"));
    EXPECT_EQ(list->TextMatrix(3, 3), QStringLiteral("LB0004520"));
    EXPECT_TRUE(form.cmdOption[0]->isEnabled());

    // Reprint without a click takes the first row's charge slip.
    form.cmdOption[0]->click();
    EXPECT_TRUE(script.shown().isEmpty());
    // A type "Y " is STAT on every line, as on the printed header; the whole
    // charge slip is rewritten, a resulted exam of it too.
    EXPECT_EQ(lines(), (QStringList{"L003/STAT/CHEM/R0001/10457/2026-12-12 14:15:00",
                                    "L001/STAT/HEM/R0002/10457/2026-12-12 14:15:00",
                                    "L008/STAT/CHEM/R0003/10457/2026-12-12 14:15:00"}));
    EXPECT_EQ(lines(QStringLiteral("10231")).size(), 1);
    EXPECT_EQ(modStart::LabFormTransplantText, QStringLiteral("Transplant"));
    EXPECT_EQ(modStart::LabFormDialysisText, QStringLiteral("Post-Dialysis"));

    // The form's eighteen values, in the order the form takes them.
    const QString accommodation = modStart::PatientSearch->Admission().Room().Accomodation.Description;
    // QString::contains returns true for an empty text, so an empty accommodation would make the
    // later search in the printed form meaningless.
    EXPECT_FALSE(accommodation.isEmpty());
    QStringList values;
    // The transplant and dialysis texts are not among the arguments, so this call has to follow
    // the click that sets them. The comparison fixes the position of each value as well as its
    // content.
    for (const QVariant &value : modLabRequestForm::ChargeSlipFormValues(patient, QStringLiteral("Y "),
                                                                         QStringLiteral("CHEM"), kSlip))
        values << value.toString();
    EXPECT_EQ(values, (QStringList{modStart::CompanyAddress, modStart::PhoneNum, "00194478", kPatient, "IVERSON, GUNNAR ",
                                   "58", "M", "308", accommodation, kSlip, "", "STAT", "Transplant", "Post-Dialysis",
                                   "JESSOP, ROBERT", "In-Patient", kNurse, "CHEM"}));
    // Printed at once, without the viewer.
    const QString text = pdfText(dir.filePath(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINT LABORATORY REQUEST FORM"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kSlip)) << text.toStdString();
    // R0002 is the second line of the slip, so finding it shows that the printed body covers more
    // than the selected row.
    for (const QString &shown : {QStringLiteral("R0002"), QStringLiteral("STAT"), QStringLiteral("Post-Dialysis"), accommodation})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    // A successful reprint leaves the form open, which the second half of this test relies on to
    // choose another slip.
    EXPECT_FALSE(ui::Forms::isUnloading(&form));

    // Another slip, clicked: the nurse's lines are that slip's alone.
    list->setRow(3);
    form.mshflexLabList_Click();
    form.cmdOption[0]->click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("L005/STAT/CM/R0005/")));

    form.cmdOption[1]->click();
    EXPECT_TRUE(ui::Forms::isUnloading(&form));
}

TEST_F(ReprintLabFormZORVTest, TheFormsTextsFollowEachSlipsOwnCodes)
{
    struct Case
    {
        // The first three members are the codes stored with the exam, the last three the texts
        // expected on the reprinted form.
        const char *type, *transplant, *dialysis;
        const char *priority, *transplantText, *dialysisText;
    };
    // Traced by row: "N" gives ROUTINE and dialysis "1" gives Pre-Dialysis; " 1 " with blanks
    // around it still counts as Transplant and dialysis "0" gives None; an empty type falls back
    // to ROUTINE.
    const Case cases[] = {
        {"N", "0", "1", "ROUTINE", "Non_Transplant", "Pre-Dialysis"},
        {"Y", " 1 ", "0", "STAT", "Transplant", "None"},
        // Codes the form does not know print the plain texts, not an
        // earlier form's.
        {"", "7", "9", "ROUTINE", "Non_Transplant", "None"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.transplant);
        // Each pass posts a slip of its own, LB000501 for the first, so the list grows by one row
        // and no earlier slip is reused.
        const QString slip = QStringLiteral("LB00050%1").arg(++n);
        posted(QStringLiteral("R01%1").arg(n), QStringLiteral("L004"), QStringLiteral("CHEM"), slip, "X",
               QLatin1String(c.type), QLatin1String(c.transplant), QLatin1String(c.dialysis));
        // Both globals start with the texts of a previous form. If an unknown code left them
        // untouched, the last case would still read Transplant and Post-Dialysis.
        modStart::LabFormTransplantText = QStringLiteral("Transplant");
        modStart::LabFormDialysisText = QStringLiteral("Post-Dialysis");
        frmReprintLabFormZORV &form = open();
        // The row is looked up by its slip because the fixture's exams share the list. The click
        // handler is not called here, so the button must take the slip from the row that setRow
        // leaves current.
        for (int row = 1; row < form.mshflexLabList->Rows(); ++row) {
            if (form.mshflexLabList->TextMatrix(row, 3) == slip)
                form.mshflexLabList->setRow(row);
        }
        form.cmdOption[0]->click();
        EXPECT_EQ(modStart::LabFormTransplantText, QLatin1String(c.transplantText));
        EXPECT_EQ(modStart::LabFormDialysisText, QLatin1String(c.dialysisText));
        ASSERT_EQ(lines().size(), 1);
        EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("L004/%1/").arg(QLatin1String(c.priority))));
        ui::Forms::Unload(&form);
        // Qt carries out deferred deletions from an event loop, which this test does not enter
        // between passes. Sending them by hand disposes of the unloaded form before open() asks
        // for one again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReprintLabFormZORVTest, AFailingLineLeavesTheNursesFormAsItWasAndPrintsNothing)
{
    // The slip's second exam has no section in the request nor the catalogue.
    posted(QStringLiteral("R0006"), QStringLiteral("Z999"), QString(), kSlip, "X");
    // Makes the section NULL outright, whatever posted() stored for the empty text.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET SectionID = NULL WHERE RequestNum = 'R0006'"));
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"), QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}});
    // Taken before the reprint. Comparing against it catches both a removed old line and new lines
    // left over from the slip's valid exams, so the rewrite has to take effect as a whole or not
    // at all.
    const QString before = lines().join(u'|');

    frmReprintLabFormZORV &form = open();
    // The answer is queued before the click because the message box appears while click() is still
    // running.
    script.answer(ui::vbOK);
    form.cmdOption[0]->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(lines().join(u'|'), before);
    EXPECT_FALSE(modStart::Report);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))));
    // Unlike a successful reprint, a failed one closes the form.
    EXPECT_TRUE(ui::Forms::isUnloading(&form));
}

TEST_F(ReprintLabFormZORVTest, NothingPostedShowsOneDisabledRowAndReprintsNothing)
{
    // No exam is stored for this number, so the list has nothing to show.
    patient.IdNum = QStringLiteral("2610999");
    frmReprintLabFormZORV &form = open();
    // The grid keeps one blank row under its header, so two rows here mean an empty list.
    EXPECT_EQ(form.mshflexLabList->Rows(), 2);
    EXPECT_FALSE(form.mshflexLabList->isEnabled());
    // The button stays enabled on an empty list. The click itself therefore has to end without
    // lines, message or report.
    EXPECT_TRUE(form.cmdOption[0]->isEnabled());
    form.cmdOption[0]->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(modStart::Report);
}

} // namespace
