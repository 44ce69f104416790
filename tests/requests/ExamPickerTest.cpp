// The seven department catalogue pickers: a ticked line becomes an order
// of the batch after its checks, the request details and the price; an
// unticked line takes its order out; Close gives the department's line back.

#include "support/AppFixture.h"

#include "components/clsPatientSearch.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "requests/OrderBatch.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "requests/frmRemarks.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The fixture's patient and the restriction test's UPDATE and ValidateAdmission share this number,
// so the account row that test changes is the one the picker orders for.
const QString kPickerPatient = QStringLiteral("2610452");

/// A catalogue line as the workspace lists it: the name, the department
/// and the right-aligned code at their fixed places.
QString catalogueLine(const QString &description, const QString &dept, const QString &code)
{
    // Sentence case: "WHOLE BODY BONE SCAN" is listed as "Whole body bone scan", and the orders
    // are expected to carry that form.
    const QString name = description.left(1).toUpper() + description.mid(1).toLower();
    // With a two-letter department the name fills columns 0 to 44, five blanks follow, the
    // department stands at 50 and the code at 53 to 56. A longer name is cut at 45, so the later
    // columns never shift.
    return name.left(45).leftJustified(45) + QString(5, u' ') + dept + u' ' + code.rightJustified(4);
}

// The pickers are handed pointers to this fixture's patient batch and department list, and a
// callback into its counter. The fixture must therefore outlive the open forms, which is why its
// destructor unloads them itself.
class ExamPickerTest : public testsupport::AppTest
{
protected:
    ExamPickerTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        patient.IdNum = kPickerPatient;
        patient.RoomID = QStringLiteral("308");
        // Must equal the RoomClassID of the rates the tests insert, or the expected amounts would
        // not be found.
        patient.RequestRoomClassID = QStringLiteral("B");
        departments.AddItem(QStringLiteral("REHABILITATION MEDICINE") + QString(20, u' ') + QStringLiteral("PT"));
    }

    ~ExamPickerTest() override
    {
        // Runs while batch and departments still exist, since members are destroyed after this
        // body; a form left loaded would keep pointers to them.
        ui::Forms::unloadAll();
        modStart::PatientSearch.reset();
        modStart::resetGlobalsForTests();
    }

    /// The picker set up as the workspace shows it, with one line.
    template <class Picker>
    Picker &picker(ui::CheckListBox *Picker::*list, const QString &line)
    {
        // A picker that is still loaded would keep its earlier lines, so a test that expects its
        // line at row 0 has to start from an unloaded form.
        Picker &form = ui::form<Picker>();
        (form.*list)->AddItem(line);
        form.Patient = patient;
        form.Orders = &batch;
        form.DepartmentList = &departments;
        form.CountRequests = [this] { ++counted; };
        return form;
    }

    static void tick(ui::CheckListBox &list, int index)
    {
        // Space acts on the current row, so the row is chosen first. The key toggles: a second
        // call on the same row takes the tick off.
        list.setCurrentRow(index);
        QTest::keyClick(&list, Qt::Key_Space);
    }

    void remarks(bool stat, const QString &text)
    {
        // Call this before the tick, because the dialog opens inside it. The handler runs after
        // this function has returned, hence the captures by value.
        script.onModal(QStringLiteral("frmRemarks"), [=](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            EXPECT_FALSE(dialog.cmdSpecimen->isEnabled());
            dialog.optStat[stat ? 1 : 0]->setChecked(true);
            dialog.txtRemarks->setPlainText(text);
            dialog.cmdEnter->click();
        });
    }

    PatientInWork patient;
    OrderBatch batch;
    ui::CheckListBox departments;
    int counted = 0;
    ui::DialogScript script;
};

TEST_F(ExamPickerTest, ATickedLineBecomesAnOrderAndAnUntickedOneLeaves)
{
    struct Case
    {
        const char *dept;
        const char *code;
        const char *description;
        const char *listName;
        // The lists are members of seven unrelated form classes; the function hides the form's
        // type so that one table can hold them.
        std::function<ui::CheckListBox &(const QString &)> open;
        // The price as text with a leading blank, 4500.0 giving " 4500". Audiometry expects an
        // empty amount although a rate is inserted for it too.
        const char *amount;
    };
    // The member pointer tells picker() which form class to open. The inner lambda delays the
    // opening until the loop reaches the case, so building the table loads no form.
    const auto open = [this](auto list) {
        return [this, list](const QString &line) -> ui::CheckListBox & {
            auto &form = picker(list, line);
            return *(form.*list);
        };
    };
    const Case cases[] = {
        {"CT", "C001", "CT SCAN OF THE HEAD, PLAIN", "lstListCT", open(&frmCTfile::lstListCT), " 4500"},
        {"HS", "H001", "ELECTROCARDIOGRAM, 12 LEADS", "lstListHS", open(&frmHeart::lstListHS), " 4500"},
        {"NU", "N001", "WHOLE BODY BONE SCAN", "lstListNuclear", open(&frmNuclear::lstListNuclear), " 4500"},
        {"PT", "P001", "PHYSICAL THERAPY EVALUATION", "lstListPT", open(&frmPTFile::lstListPT), " 4500"},
        {"PA", "R001", "NEBULIZATION", "lstListRTS", open(&frmRTfile::lstListRTS), " 4500"},
        {"AU", "A001", "PURE TONE AUDIOMETRY", "lstListAudio", open(&frmAudio::lstListAudio), ""},
        {"NE", "E001", "ELECTROENCEPHALOGRAPHY, ROUTINE", "lstListNeuro", open(&frmNeuRoExams::lstListNeuro), " 4500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dept);
        db.insert(QStringLiteral("BUILD_FILE..tbCoRateByClass"),
                  QVariantMap{{"RevenueID", c.dept}, {"ItemID", c.code}, {"RoomClassID", "B"}, {"Rate", 4500.0}});
        const QString line = catalogueLine(QLatin1String(c.description), QLatin1String(c.dept), QLatin1String(c.code));
        ui::CheckListBox &list = c.open(line);
        // One counter serves the whole table, so it starts again before the tick that is expected
        // to count once.
        counted = 0;
        remarks(true, QStringLiteral("PLEASE SCHEDULE AM"));
        tick(list, 0);
        ASSERT_EQ(batch.size(), 1);
        const Order &order = batch.at(0);
        EXPECT_EQ(order.Department, QLatin1String(c.dept));
        EXPECT_EQ(order.Code, QLatin1String(c.code));
        // The order takes the name columns without their padding, while ListEntry below keeps the
        // full line.
        EXPECT_EQ(order.Description, line.left(45).trimmed());
        EXPECT_EQ(order.Quantity, QStringLiteral("1"));
        EXPECT_EQ(order.Amount, QLatin1String(c.amount));
        EXPECT_EQ(order.Stat, QStringLiteral("Y"));
        EXPECT_EQ(order.Remarks, QStringLiteral("PLEASE SCHEDULE AM"));
        EXPECT_EQ(order.List, QLatin1String(c.listName));
        EXPECT_EQ(order.ListEntry, line);
        EXPECT_EQ(order.ListIndex, QStringLiteral("0"));
        EXPECT_TRUE(list.Selected(0));
        EXPECT_EQ(counted, 1);

        // A click that only moves to the ticked line adds nothing more.
        list.setCurrentRow(0);
        // Emitted by hand to stand for the click. No remarks dialog is scripted for it, as none
        // should open.
        emit list.Click();
        EXPECT_EQ(batch.size(), 1);

        // The second Space unticks the line. The batch must be empty again here, since the next
        // case expects its own order to be the first.
        tick(list, 0);
        EXPECT_TRUE(batch.isEmpty());
        EXPECT_FALSE(list.Selected(0));
        EXPECT_TRUE(script.messages().isEmpty());
        ui::Forms::unloadAll();
    }
}

TEST_F(ExamPickerTest, AtTheHospitalRestrictingPerExamACashBasisAccountIsRefusedRestrictedExams)
{
    modStart::ClientName = QStringLiteral("QEV");
    // Changed before ValidateAdmission runs below, so that the validation meets the account as
    // altered.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyPT = 0 WHERE IDNum = ?"), {kPickerPatient});
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoPTExam SET Unrestricted = 'N' WHERE PTExamID = 'P001'"));
    ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(kPickerPatient));
    db.insert(QStringLiteral("BUILD_FILE..tbCoRateByClass"),
              QVariantMap{{"RevenueID", "PT"}, {"ItemID", "P001"}, {"RoomClassID", "B"}, {"Rate", 900.0}});
    frmPTFile &form = picker(&frmPTFile::lstListPT, catalogueLine(QStringLiteral("PHYSICAL THERAPY EVALUATION"), QStringLiteral("PT"), QStringLiteral("P001")));
    // Added second but expected at row 0: the list sorts, and "Gait training" comes before
    // "Physical therapy evaluation". P002 is therefore ticked as row 0 and P001 as row 1.
    form.lstListPT->AddItem(catalogueLine(QStringLiteral("GAIT TRAINING"), QStringLiteral("PT"), QStringLiteral("P002")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("PTExaminations"));

    // P002 has no restriction value: restricted.
    script.answer(ui::vbOK);
    tick(*form.lstListPT, 0);
    // The blank after the exclamation mark belongs to the expected text.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Item/Exam is restricted for Cash Basis Patients! ")});
    EXPECT_FALSE(form.lstListPT->Selected(0));
    EXPECT_TRUE(batch.isEmpty());
    // The refusal also changes the window title, which was "PTExaminations" until the tick.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rehabilitation Medicines"));

    // "N" lets P001 through.
    remarks(false, {});
    tick(*form.lstListPT, 1);
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch.at(0).Code, QStringLiteral("P001"));
    EXPECT_EQ(batch.at(0).Amount, QStringLiteral(" 900"));
}

TEST_F(ExamPickerTest, RemarksLeftWithoutEnterAddNothingAndCloseGivesTheDepartmentBack)
{
    frmPTFile &form = picker(&frmPTFile::lstListPT, catalogueLine(QStringLiteral("PHYSICAL THERAPY EVALUATION"), QStringLiteral("PT"), QStringLiteral("P001")));
    // Holds the department's full line, as the workspace lists it, for Close to give back.
    form.txtPtDept->setText(departments.List(0));
    departments.setSelected(0, true);

    // An empty handler never presses Enter in the remarks dialog, so the tick is left without
    // request details.
    script.onModal(QStringLiteral("frmRemarks"), ui::DialogScript::ModalHandler{});
    tick(*form.lstListPT, 0);
    EXPECT_TRUE(batch.isEmpty());
    EXPECT_TRUE(form.lstListPT->Selected(0)); // the tick stays

    form.cmdPTExit->click();
    EXPECT_FALSE(departments.Selected(0));
    // Giving the department back clears its tick but leaves its line in the list.
    EXPECT_EQ(departments.ListCount(), 1);
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(ui::isLoaded<frmPTFile>()); // hidden, its ticks kept
}

// The department given back on Close stays where the nurse is in the
// workspace's sorted list, not on the department below it.
TEST_F(ExamPickerTest, CloseKeepsTheNursesPlaceOnTheDepartment)
{
    frmPTFile &form = picker(&frmPTFile::lstListPT, catalogueLine(QStringLiteral("PHYSICAL THERAPY EVALUATION"), QStringLiteral("PT"), QStringLiteral("P001")));
    departments.setSorted(true);
    // A second line is needed to show a slip: "REHABILITATION MEDICINE" sorts to row 0 and "X-RAY"
    // to row 1, so a lost place would show as ListIndex 1.
    departments.AddItem(QStringLiteral("X-RAY") + QString(20, u' ') + QStringLiteral("XR"));
    const QString rehabilitation = departments.List(0);
    form.txtPtDept->setText(rehabilitation);
    departments.setCurrentRow(0);
    departments.setSelected(0, true);

    form.cmdPTExit->click();
    EXPECT_EQ(departments.ListIndex(), 0);
    EXPECT_EQ(departments.List(departments.ListIndex()), rehabilitation);
    // The tick is gone although the row is still current; place and tick are checked separately.
    EXPECT_EQ(departments.SelCount(), 0);
}

} // namespace
