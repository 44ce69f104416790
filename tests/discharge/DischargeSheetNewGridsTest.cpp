// The New sheet's take-home medicine and return-appointment grids: their
// rules over a row's cells, Enter in each column with its look-up, the rows
// appended and the moves refused, and what a save stores and a reopening
// shows.

#include "discharge/DischargeFixture.h"
#include "support/ReportFixture.h"

#include "components/DrugListComponent.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "discharge/DischargeSheet.h"
#include "discharge/DischargeSheetNewRules.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "support/LeaveWays.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

// Named apart: the sheets' tests share one translation unit.
namespace dischargeSheetNewGridsTest {

using Sheet = frmDCRInstructionMedicationSheetNew;
using dischargeSheetNew::DrugLayout;

QStringList row(std::initializer_list<std::pair<int, const char *>> cells)
{
    QStringList out;
    for (int c = 0; c < 13; ++c)
        out << QString();
    for (const auto &[col, text] : cells)
        out[col] = QString::fromUtf8(text);
    return out;
}

TEST(DischargeSheetNewRules, ARowIsCompleteByItsLayoutsColumns)
{
    struct Case
    {
        const char *name;
        DrugLayout layout;
        QStringList cells;
        bool complete;
    };
    const Case cases[] = {
        {"QEL: drug and frequency", DrugLayout::QEL, row({{1, "X"}, {3, "TID"}}), true},
        {"QEL: no frequency", DrugLayout::QEL, row({{1, "X"}, {8, "R"}}), false},
        {"default: a day time and a remark", DrugLayout::Default,
         row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {6, "1"}, {11, "R"}}), true},
        {"default: a blank counts as filled", DrugLayout::Default,
         row({{1, "X"}, {2, "D"}, {3, "F"}, {4, " "}, {5, "1"}, {8, "8AM"}}), true},
        {"default: no day time", DrugLayout::Default, row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {9, "2"}}), false},
        {"default: nothing after the day times", DrugLayout::Default,
         row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {5, "1"}}), false},
        {"wide: reason and side effects", DrugLayout::V2,
         row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {7, "1"}, {11, "R"}, {12, "S"}}), true},
        {"wide: reason without side effects", DrugLayout::V2,
         row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {7, "1"}, {11, "R"}}), false},
        {"wide: a dinner time", DrugLayout::V2, row({{1, "X"}, {2, "D"}, {3, "F"}, {4, "7"}, {5, "1"}, {9, "1"}}), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dischargeSheetNew::drugRowComplete(c.layout, c.cells), c.complete) << c.name;
    EXPECT_TRUE(dischargeSheetNew::appointmentRowComplete(row({{1, "D"}, {2, "S"}, {3, "C"}, {4, "12/19"}, {5, "R"}})));
    EXPECT_FALSE(dischargeSheetNew::appointmentRowComplete(row({{1, "D"}, {2, "S"}, {3, "C"}, {5, "R"}})));
}

TEST(DischargeSheetNewRules, EnterMovesAndUpDownRefusals)
{
    EXPECT_EQ(dischargeSheetNew::nextDrugColumn(DrugLayout::Default, 1), 2) << "a drug not found";
    EXPECT_EQ(dischargeSheetNew::nextDrugColumn(DrugLayout::V2, 2), 3) << "a drug found made the dose current";
    EXPECT_EQ(dischargeSheetNew::nextDrugColumn(DrugLayout::QEL, 1), 3);
    EXPECT_EQ(dischargeSheetNew::nextDrugColumn(DrugLayout::QEL, 3), 8);
    EXPECT_EQ(dischargeSheetNew::nextDrugColumn(DrugLayout::QEL, 2), 2) << "the hidden dose: no move";
    EXPECT_EQ(dischargeSheetNew::lastDrugColumn(DrugLayout::QEL), 8);
    EXPECT_EQ(dischargeSheetNew::lastDrugColumn(DrugLayout::V2), 12);
    EXPECT_EQ(dischargeSheetNew::lastDrugColumn(DrugLayout::Default), 11);
    const QStringList blank = row({});
    const QStringList noFrequency = row({{1, "X"}});
    EXPECT_TRUE(dischargeSheetNew::mayEnterRow(blank, 1));
    EXPECT_FALSE(dischargeSheetNew::mayEnterRow(blank, 2));
    EXPECT_TRUE(dischargeSheetNew::mayEnterRow(noFrequency, 3));
    EXPECT_FALSE(dischargeSheetNew::mayEnterRow(noFrequency, 4));
}

class DischargeSheetNewGridsTest : public DischargeTest
{
protected:
    DischargeSheetNewGridsTest()
    {
        setting(QStringLiteral("NewDischargeMedication"), true);
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugList = std::make_shared<clsListDrugs>();
        modStart::DrugList->InitConnection(db.connection());
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }
    ~DischargeSheetNewGridsTest() override
    {
        ui::Forms::unloadAll();
        modStart::Drug.reset();
        modStart::DrugList.reset();
        modStart::CodeSearch.reset();
        modStart::ClientName.clear();
    }

    void withSheet(const std::function<void(Sheet &)> &inside)
    {
        bool shown = false;
        script.onModal(QStringLiteral("frmDCRInstructionMedicationSheetNew"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<Sheet &>(form));
            putAway(alive);
        });
        discharge::ShowDischargeSheet(patient(), true);
        EXPECT_TRUE(shown);
    }

    /// The next pick list takes its first row, or is cancelled.
    void picks(bool first)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [first](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            if (first && list.grdList->Rows() > 1) {
                list.grdList->setRow(1);
                list.cmdSelect->click();
            } else {
                list.cmdCancel->click();
            }
        });
    }

    /// Types into the editor over the current cell and presses a key.
    static void enter(QLineEdit *editor, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        editor->setText(text);
        QTest::keyClick(editor, key);
    }
};

TEST_F(DischargeSheetNewGridsTest, EnterInEachMedicineColumnStoresThroughItsLookUpAndMovesOn)
{
    struct Case
    {
        const char *name;
        const char *client;
        int col;
        const char *typed;
        bool pick;
        QString cell;        ///< what the cell then shows (prefix)
        int nextCol;
        QString message;
    };
    const Case cases[] = {
        {"drug found", "", 1, "PARACETAMOL", true, "PARACETAMOL 500 MG TABLET", 3, {}},
        {"drug not found", "", 1, "HERBAL TEA", false, "HERBAL TEA", 2,
         "Medicine not found in the inventory.\r\n\r\nYou may however type the name of medicine manually."},
        {"dose known", "", 2, "BID", true, "BID", 3, {}},
        {"dose unknown", "", 2, "XYZ", false, "", 2, "Dosage code does not exist."},
        {"a typed column", "", 4, "7 DAYS", false, "7 DAYS", 5, {}},
        {"QEL: a drug not found goes to the frequency", "QEL", 1, "HERBAL TEA", false, "HERBAL TEA", 3,
         "Medicine not found in the inventory.\r\n\r\nYou may however type the name of medicine manually."},
        {"QEL: the frequency goes to the remarks", "QEL", 3, "TID", false, "TID", 8, {}},
    };
    for (const Case &c : cases) {
        modStart::ClientName = QString::fromLatin1(c.client);
        script.clearShown();
        withSheet([&](Sheet &sheet) {
            sheet.SSTab2->setTab(1);
            ASSERT_TRUE(sheet.txtEntry->isVisible()) << c.name << ": the editor waits on the first drug";
            EXPECT_TRUE(sheet.cmdFind->isVisible()) << c.name;
            sheet.grdDrugs->setCol(c.col);
            if (c.col == 1 || c.col == 2)
                picks(c.pick);
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            enter(sheet.txtEntry, QString::fromLatin1(c.typed));
            const QString shown = sheet.grdDrugs->TextMatrix(1, c.col);
            EXPECT_TRUE(c.cell.isEmpty() ? shown.isEmpty() : shown.startsWith(c.cell)) << c.name << ": " << shown.toStdString();
            EXPECT_EQ(sheet.grdDrugs->Col(), c.nextCol) << c.name;
            if (c.message.isEmpty()) {
                EXPECT_TRUE(script.messages().isEmpty()) << c.name;
            } else {
                ASSERT_FALSE(script.shown().isEmpty()) << c.name;
                EXPECT_EQ(script.shown().last().text, c.message) << c.name;
                EXPECT_EQ(script.shown().last().title,
                          QString::fromLatin1(c.col == 1 ? "Notifcation" : "Notification"))
                    << c.name;
            }
        });
    }
}

TEST_F(DischargeSheetNewGridsTest, TheFindButtonLooksTheDrugUpAndTheEditorTypesInCapitals)
{
    withSheet([&](Sheet &sheet) {
        sheet.SSTab2->setTab(1);
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("para"));
        EXPECT_EQ(sheet.txtEntry->text(), QStringLiteral("PARA"));
        picks(true);
        sheet.cmdFind->click();
        // The medicine's name and description, read once.
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 1).trimmed(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
        EXPECT_EQ(sheet.grdDrugs->Col(), 2) << "the editor waits on the dose";
        EXPECT_TRUE(sheet.txtEntry->isVisible());
        EXPECT_FALSE(sheet.cmdFind->isVisible()) << "the \"...\" belongs to the drug column";
    });
}

// A medicine typed over another takes the row as a new line: what the row
// said of the old one (dose, times, route, remark) is not printed beside
// the new one. The same medicine picked again keeps its instructions.
TEST_F(DischargeSheetNewGridsTest, AMedicineReplacingAnotherDoesNotKeepTheOldOnesInstructions)
{
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"UserID", kNurse}});
    const auto storeMedicine = [this](const char *drug) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeMedications WHERE IDNum = ?"), {kIdNum});
        db.insert(QStringLiteral("STATION..tbNurseDischargeMedications"),
                  QVariantMap{{"IDNum", kIdNum}, {"Drug", drug}, {"Dose", "1 TAB"}, {"Frequency", "BID"},
                              {"Duration", "30 DAYS"}, {"TimeA", "8 AM"}, {"TimeB", "8 PM"}, {"Route", "ORAL"},
                              {"Remarks", "SKIP IF PULSE BELOW 60"}});
    };
    struct Case
    {
        const char *name;
        const char *stored;
        const char *typed;
        bool pick;
        QStringList rowAfter;  ///< columns 1 to 11 after the look-up
    };
    const QStringList oldInstructions{"1 TAB", "BID", "30 DAYS", "8 AM", "8 PM", "", "", "", "ORAL", "SKIP IF PULSE BELOW 60"};
    const Case cases[] = {
        {"another medicine from the inventory", "METOPROLOL 50 MG TABLET", "CEF", true,
         QStringList{"CEFTRIAXONE 1 G VIAL"} + QStringList(10)},
        {"another medicine typed by name", "METOPROLOL 50 MG TABLET", "HERBAL TEA", false,
         QStringList{"HERBAL TEA"} + QStringList(10)},
        {"the same medicine again", "PARACETAMOL 500 MG TABLET", "PARA", true,
         QStringList{"PARACETAMOL 500 MG TABLET"} + oldInstructions},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeMedicine(c.stored);
        script.clearShown();
        QString printed;
        withSheet([&](Sheet &sheet) {
            sheet.SSTab2->setTab(1);
            ASSERT_EQ(sheet.grdDrugs->Col(), 1);
            picks(c.pick);
            if (!c.pick)
                script.answer(ui::vbOK);
            enter(sheet.txtEntry, QString::fromLatin1(c.typed));
            QStringList shown;
            for (int col = 1; col <= 11; ++col)
                shown << sheet.grdDrugs->TextMatrix(1, col).trimmed();
            EXPECT_EQ(shown, c.rowAfter);
            signAs(kNurse);
            script.answer(ui::vbOK);
            script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
                const QString pdf = dir.filePath(QStringLiteral("take-home.pdf"));
                report::writePdf(*modStart::Report, pdf);
                printed = pdfText(pdf);
            });
            sheet.lblExit[1]->Click();
        });
        EXPECT_TRUE(printed.contains(c.rowAfter.first())) << printed.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("SKIP IF PULSE")), c.rowAfter.last() != QString())
            << printed.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("ORAL")), c.rowAfter.last() != QString()) << printed.toStdString();
        const db::Recordset stored = db.rows(QStringLiteral("STATION..tbNurseDischargeMedications"), "IDNum = ?", {kIdNum});
        ASSERT_EQ(stored.recordCount(), 1);
        EXPECT_EQ(stored.text("Remarks"), c.rowAfter.last());
        EXPECT_EQ(stored.text("TimeA"), c.rowAfter.value(4));
    }
}

TEST_F(DischargeSheetNewGridsTest, ConfirmingTheLastColumnOfACompleteRowAddsANumberedRow)
{
    withSheet([&](Sheet &sheet) {
        sheet.SSTab2->setTab(1);
        ui::FlexGrid &grid = *sheet.grdDrugs;
        const QStringList cells{"1", "AMLODIPINE 5 MG", "OD", "OD", "30 DAYS", "1", "", "", "8AM", "30", "ORAL"};
        for (int c = 1; c < cells.size(); ++c)
            grid.setTextMatrix(1, c, cells[c]);
        grid.setCol(11);
        // Without the row complete nothing is added and the editor goes back
        // to the drug of the same (last) row.
        grid.setTextMatrix(1, 5, QString());
        enter(sheet.txtEntry, QStringLiteral("AFTER BREAKFAST"));
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 1);

        grid.setTextMatrix(1, 5, QStringLiteral("1"));
        grid.setCol(11);
        enter(sheet.txtEntry, QStringLiteral("AFTER BREAKFAST"));
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
        EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
        EXPECT_EQ(grid.Row(), 2);
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_TRUE(sheet.txtEntry->isVisible());

        // Finishing row 1 again while row 2 is blank adds nothing.
        grid.setRow(1);
        grid.setCol(11);
        enter(sheet.txtEntry, QStringLiteral("AFTER LUNCH"));
        EXPECT_EQ(grid.Rows(), 3);

        // Up and Down: not above row 1, not beyond the blank row's drug.
        grid.setRow(1);
        grid.setCol(3);
        enter(sheet.txtEntry, QString(), Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 1) << "the row below has no drug";
        grid.setCol(1);
        enter(sheet.txtEntry, QString(), Qt::Key_Up);
        EXPECT_EQ(grid.Row(), 1);
        enter(sheet.txtEntry, QString(), Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 2);
        enter(sheet.txtEntry, QString(), Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 2) << "the last row";
    });
}

TEST_F(DischargeSheetNewGridsTest, AppointmentsTakeADoctorOrATypedNameAndAKnownService)
{
    withSheet([&](Sheet &sheet) {
        sheet.SSTab2->setTab(2);
        ui::FlexGrid &grid = *sheet.grdConsultation;
        grid.setRow(1);
        grid.setCol(1);
        sheet.grdConsultation_EnterCell();
        ASSERT_TRUE(sheet.txtEntry2->isVisible());
        picks(false);
        script.answer(ui::vbOK);
        enter(sheet.txtEntry2, QStringLiteral("Dr. Outside"));
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Doctor code does not exist."));
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("Dr. Outside")) << "kept as typed, in its case";
        EXPECT_EQ(grid.Col(), 2);

        grid.setCol(1);
        picks(true);
        enter(sheet.txtEntry2, QStringLiteral("CAS"));
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("CASTELLANO, RUTH"));
        EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("D0103"));

        picks(false);
        script.answer(ui::vbOK);
        enter(sheet.txtEntry2, QStringLiteral("ZZZ"));
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Service code does not exist."));
        EXPECT_TRUE(grid.TextMatrix(1, 2).isEmpty());
        EXPECT_EQ(grid.Col(), 2);
        picks(true);
        enter(sheet.txtEntry2, QStringLiteral("CARD"));
        EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("CARDIOLOGY"));
        EXPECT_EQ(grid.TextMatrix(1, 8), QStringLiteral("CARD"));
        enter(sheet.txtEntry2, QStringLiteral("OPD 4"));
        enter(sheet.txtEntry2, QStringLiteral("12/19/2026"));
        enter(sheet.txtEntry2, QStringLiteral("Bring the INR result"));
        EXPECT_EQ(grid.Rows(), 3) << "a complete appointment gets a next row";
        EXPECT_EQ(grid.Row(), 2);

        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest."));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    const db::Recordset stored = db.rows(QStringLiteral("STATION..tbNurseDischargeReturnAppointment"), "Idnum = ?", {kIdNum});
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.text("Doctor"), QStringLiteral("CASTELLANO, RUTH"));
    EXPECT_EQ(stored.text("SpecializationID"), QStringLiteral("CARD"));
    EXPECT_EQ(stored.text("Remarks"), QStringLiteral("Bring the INR result"));
    withSheet([&](Sheet &sheet) {
        EXPECT_EQ(sheet.grdConsultation->TextMatrix(1, 4), QStringLiteral("12/19/2026")) << "read back with the sheet";
    });
}

TEST_F(DischargeSheetNewGridsTest, TheWideLayoutKeepsTheSideEffectsAndTheQelLayoutItsRemarks)
{
    struct Case
    {
        const char *name;
        const char *client;
        bool wide;
        int remarksCol;
    };
    const Case cases[] = {{"wide layout", "", true, 11}, {"QEL layout", "QEL", true, 8}};
    for (const Case &c : cases) {
        modStart::ClientName = QString::fromLatin1(c.client);
        setting(QStringLiteral("NewDischargeMedicationV2"), c.wide);
        withSheet([&](Sheet &sheet) {
            ui::FlexGrid &grid = *sheet.grdDrugs;
            EXPECT_EQ(grid.Cols(), c.remarksCol == 8 ? 9 : 13) << c.name;
            grid.setTextMatrix(1, 1, QStringLiteral("LOSARTAN 50 MG"));
            grid.setTextMatrix(1, 3, QStringLiteral("OD"));
            grid.setTextMatrix(1, c.remarksCol, QStringLiteral("FOR BLOOD PRESSURE"));
            if (c.remarksCol == 11)
                grid.setTextMatrix(1, 12, QStringLiteral("DIZZINESS, COUGH"));
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest."));
            signAs(kNurse);
            script.answer(ui::vbOK);
            sheet.lblExit[2]->Click();
        });
        const db::Recordset stored = db.rows(QStringLiteral("STATION..tbNurseDischargeMedications"), "IDNum = ?", {kIdNum});
        ASSERT_EQ(stored.recordCount(), 1) << c.name;
        EXPECT_EQ(stored.text("Remarks"), QStringLiteral("FOR BLOOD PRESSURE")) << c.name;
        EXPECT_EQ(stored.text("PotentialSideEffects"), QString::fromLatin1(c.remarksCol == 11 ? "DIZZINESS, COUGH" : ""))
            << c.name;
        withSheet([&](Sheet &sheet) {
            EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, c.remarksCol), QStringLiteral("FOR BLOOD PRESSURE")) << c.name;
            if (c.remarksCol == 11) {
                EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 12), QStringLiteral("DIZZINESS, COUGH")) << c.name;
            }
        });
    }
}

// Escape in an editor takes back what was typed over its cell: the cell,
// the rows and the sheet stay.
// The medicine editor goes with its cell as the nurse scrolls the grid
// sideways: never left standing over another column, where its typing would
// read as that column's, and holding what she typed until she confirms it.
TEST_F(DischargeSheetNewGridsTest, TheEditorFollowsItsCellWhenTheGridScrollsSideways)
{
    withSheet([&](Sheet &sheet) {
        sheet.SSTab2->setTab(1);
        ui::FlexGrid &drugs = *sheet.grdDrugs;
        QScrollBar &sideways = *drugs.view()->horizontalScrollBar();
        // A narrow sheet, so that the medicines scroll sideways.
        sheet.resize(sheet.minimumWidth(), sheet.height());
        drugs.setFixedWidth(ui::twipsToPixelsX(6000));
        QTest::qWait(20);
        ASSERT_GT(sideways.maximum(), 0) << "the grid does not scroll";
        const auto inGrid = [&](const QWidget *control) {
            return QRect(drugs.mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
        };
        for (const int col : {1, 3}) {
            SCOPED_TRACE(col);
            sideways.setValue(0);
            drugs.setCol(col);
            ASSERT_TRUE(sheet.txtEntry->isVisible());
            QTest::keyClicks(sheet.txtEntry, QStringLiteral("tid"));
            for (const int at : {sideways.maximum(), sideways.maximum() / 3, 0}) {
                SCOPED_TRACE(at);
                sideways.setValue(at);
                QCoreApplication::processEvents();
                // The cell and its grid lines, which the editor may touch.
                const QRect cell = drugs.cellRect(1, col).adjusted(-2, -2, 2, 2);
                const QRect editor = inGrid(sheet.txtEntry);
                const auto text = [](const QRect &r) {
                    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
                };
                EXPECT_TRUE(editor.isEmpty() || cell.contains(editor))
                    << "the editor stands over another column: " << text(editor) << " in " << text(cell);
                if (col == 1 && sheet.cmdFind->isVisible()) {
                    EXPECT_TRUE(cell.contains(inGrid(sheet.cmdFind))) << text(inGrid(sheet.cmdFind)) << " in " << text(cell);
                }
                EXPECT_EQ(sheet.txtEntry->text(), QStringLiteral("TID"));
                EXPECT_EQ(drugs.Col(), col);
            }
            EXPECT_FALSE(inGrid(sheet.txtEntry).isEmpty()) << "scrolled back, the editor is there again";
            EXPECT_EQ(sheet.cmdFind->isVisible(), col == 1);
            EXPECT_EQ(drugs.TextMatrix(1, col), QString()) << "nothing confirmed, nothing in the cell";
            QTest::keyClick(sheet.txtEntry, Qt::Key_Escape);
        }
    });
}

TEST_F(DischargeSheetNewGridsTest, EscapeInAnEditorTakesBackItsTypingAndKeepsTheSheet)
{
    withSheet([&](Sheet &sheet) {
        sheet.SSTab2->setTab(1);
        ui::FlexGrid &drugs = *sheet.grdDrugs;
        drugs.setCol(4);
        enter(sheet.txtEntry, QStringLiteral("7 DAYS"));
        ASSERT_EQ(drugs.Col(), 5);
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("1 TAB"));
        QTest::keyClick(sheet.txtEntry, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible()) << "the sheet stays";
        EXPECT_EQ(drugs.TextMatrix(1, 4), QStringLiteral("7 DAYS"));
        EXPECT_EQ(drugs.Col(), 5);
        EXPECT_TRUE(sheet.txtEntry->isVisible());
        EXPECT_EQ(sheet.txtEntry->text(), QString()) << "the cell's text again";

        sheet.SSTab2->setTab(2);
        ui::FlexGrid &appointments = *sheet.grdConsultation;
        appointments.setRow(1);
        appointments.setCol(3);
        sheet.grdConsultation_EnterCell();
        enter(sheet.txtEntry2, QStringLiteral("OPD 4"));
        appointments.setCol(3);
        sheet.grdConsultation_EnterCell();
        QTest::keyClicks(sheet.txtEntry2, QStringLiteral("ER"));
        QTest::keyClick(sheet.txtEntry2, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(appointments.TextMatrix(1, 3), QStringLiteral("OPD 4"));
        EXPECT_EQ(sheet.txtEntry2->text(), QStringLiteral("OPD 4"));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
}

// Every way out of the sheet asks before unsaved typing is lost ("Are you
// sure to close the window? Unsaved data will be lost."): No keeps the sheet
// and what was typed, Yes closes. A sheet as loaded or just saved closes
// without a question.
TEST_F(DischargeSheetNewGridsTest, LeavingWithUnsavedTypingAsksFirst)
{
    const QString question = QStringLiteral("Are you sure to close the window? Unsaved data will be lost.");
    struct Change
    {
        const char *name;
        std::function<void(Sheet &)> type;
        std::function<bool(Sheet &)> kept;
    };
    const Change medicine{"a medicine's duration",
                          [](Sheet &sheet) {
                              sheet.SSTab2->setTab(1);
                              sheet.grdDrugs->setCol(4);
                              enter(sheet.txtEntry, QStringLiteral("7 DAYS"));
                          },
                          [](Sheet &sheet) { return sheet.grdDrugs->TextMatrix(1, 4) == QLatin1String("7 DAYS"); }};
    const Change changes[] = {
        medicine,
        {"an appointment's clinic",
         [](Sheet &sheet) {
             sheet.SSTab2->setTab(2);
             sheet.grdConsultation->setRow(1);
             sheet.grdConsultation->setCol(3);
             sheet.grdConsultation_EnterCell();
             enter(sheet.txtEntry2, QStringLiteral("OPD 4"));
         },
         [](Sheet &sheet) { return sheet.grdConsultation->TextMatrix(1, 3) == QLatin1String("OPD 4"); }},
        {"a drug typed and not yet entered",
         [](Sheet &sheet) {
             sheet.SSTab2->setTab(1);
             QTest::keyClicks(sheet.txtEntry, QStringLiteral("AMOX"));
         },
         [](Sheet &sheet) { return sheet.txtEntry->text() == QLatin1String("AMOX"); }},
        {"the diet",
         [](Sheet &sheet) { sheet.txtDiet->setText(QStringLiteral("LOW SALT")); },
         [](Sheet &sheet) { return sheet.txtDiet->text() == QLatin1String("LOW SALT"); }},
        {"the instructions",
         [](Sheet &sheet) { sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest.")); },
         [](Sheet &sheet) { return sheet.txtDCRInstructions->toPlainText() == QLatin1String("Rest."); }},
    };
    struct Way
    {
        const char *name;
        std::function<void(Sheet &)> leave;
    };
    const Way close{"Close", [](Sheet &sheet) { sheet.lblExit[0]->Click(); }};
    const Way ways[] = {
        close,
        {"Escape", [](Sheet &sheet) { QTest::keyClick(sheet.txtDiet, Qt::Key_Escape); }},
        {"the exit picture", [](Sheet &sheet) { sheet.imgLegend_Click(1); }},
        {"Close of the home care plan",
         [](Sheet &sheet) {
             sheet.tabDcr->setTab(2);
             sheet.lblHomeCare[0]->Click();
         }},
    };
    const auto asks = [&](const Change &change, const Way &way) {
        SCOPED_TRACE(testing::Message() << change.name << ", " << way.name);
        script.clearShown();
        bool keptAfterNo = false, openAfterYes = true;
        withSheet([&](Sheet &sheet) {
            change.type(sheet);
            script.answer(ui::vbNo);
            way.leave(sheet);
            keptAfterNo = sheet.isVisible() && change.kept(sheet);
            script.answer(ui::vbYes);
            way.leave(sheet);
            openAfterYes = sheet.isVisible();
        });
        EXPECT_EQ(script.messages(), (QStringList{question, question}));
        if (!script.shown().isEmpty()) {
            EXPECT_EQ(script.shown().last().title, QStringLiteral("Confirmation"));
            EXPECT_EQ(script.shown().last().buttons, ui::vbYesNo);
            EXPECT_EQ(script.shown().last().icon, ui::vbQuestion);
        }
        EXPECT_TRUE(keptAfterNo);
        EXPECT_FALSE(openAfterYes);
    };
    for (const Change &change : changes)
        asks(change, close);
    for (const Way &way : ways)
        asks(medicine, way);

    for (const Way &way : ways) {
        SCOPED_TRACE(testing::Message() << "as loaded, " << way.name);
        script.clearShown();
        bool openAfter = true;
        withSheet([&](Sheet &sheet) {
            way.leave(sheet);
            openAfter = sheet.isVisible();
        });
        EXPECT_FALSE(openAfter);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }
    // Saved and printed, the sheet shows what is stored: nothing to lose.
    script.clearShown();
    bool openAfter = true;
    withSheet([&](Sheet &sheet) {
        medicine.type(sheet);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest."));
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"));
        sheet.lblExit[1]->Click();
        ASSERT_TRUE(sheet.isVisible());
        sheet.lblExit[0]->Click();
        openAfter = sheet.isVisible();
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Discharge Instructions and Medications successfully saved.")});
}

// The list tab puts the sheet away: a medicine typed in the editor and not
// yet entered is the nurse's work there too, asked about every time (Enter
// and No keep her on the sheet with it); an untouched sheet goes unasked.
TEST_F(DischargeSheetNewGridsTest, TheListTabAsksOverAMedicineTypedInTheEditor)
{
    const QString question = QStringLiteral("Are you sure to close the window? Unsaved data will be lost.");
    const testsupport::LeaveCase<Sheet> sheet{
        .open = [this](const std::function<void(Sheet &)> &step) { withSheet(step); },
        .type =
            [](Sheet &open) {
                open.SSTab2->setTab(1);
                QTest::keyClicks(open.txtEntry, QStringLiteral("amox"));
            },
        .typingKept =
            [](Sheet &open) { return open.tabDcr->Tab() == 1 && open.txtEntry->text() == QLatin1String("AMOX"); },
        .question = question,
    };
    testsupport::expectEveryStepAsksOverTypedWork<Sheet>(
        script, sheet, {{"the list tab", [](Sheet &open) { open.tabDcr->setTab(0); }, question}});
}

} // namespace dischargeSheetNewGridsTest
