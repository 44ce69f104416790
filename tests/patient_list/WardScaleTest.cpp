// The patient list at a big hospital's scale and on any screen: a ward of
// any size lists and colours in a few statements, a failed flag read costs
// only its own colours, a precaution tag recolours its row's marker cell in
// place, and every column shows its text whole.

#include "PatientListFixture.h"
#include "support/CutText.h"
#include "support/Settle.h"
#include "support/Signature.h"

#include "platform/ui/MsgBox.h"
#include "startup/modUserChecks.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

constexpr qint64 colorNoBalanceBilling = 0xFF00FF;
constexpr qint64 colorMultiDiagnosis = 0x000040;
constexpr qint64 colorBilled = 0xFF0000;
constexpr qint64 colorCashBasis = 0x0000FF;
constexpr qint64 precautionGreen = 65280; // contact precaution, fixed style
constexpr qint64 precautionRed = 255;     // airborne precaution, fixed style

QString wardId(int i)
{
    return QStringLiteral("W%1").arg(i, 5, 10, QLatin1Char('0'));
}

} // namespace

class WardScaleTest : public PatientListTest
{
protected:
    /// Every setting that adds a statement to a reload, on.
    void everyRowFactOn()
    {
        setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("1"));
        setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
        setNamedSetting(QStringLiteral("NursePendingLegend"), QStringLiteral("1"));
        modStart::LoadHospitalSettings();
    }

    quint64 statementsOfReload(frmPatientList &window)
    {
        const quint64 before = db.connection().statementCount();
        window.LoadPatientList();
        return db.connection().statementCount() - before;
    }
};

TEST_F(WardScaleTest, AWardOfFifteenHundredPatientsListsAndColoursInFourStatements)
{
    everyRowFactOn();
    constexpr int patients = 1500;
    {
        db::Transaction transaction(db.connection());
        for (int i = 0; i < patients; ++i)
            addPatient({.idNum = wardId(i),
                        .lastName = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
                        .billingDate = i % 10 == 3 ? QStringLiteral("2026-12-11 16:00:00") : QString(),
                        .noBalanceBilling = i % 100 == 7,
                        .multiDiagnosis = i % 250 == 11});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = '3' WHERE IDNum LIKE 'W%5'"));
        transaction.commit();
    }
    frmPatientList &window = openWindow();
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();

    // The list, the no-balance-billing and multi-diagnosis flags of every
    // row in one read, the precautions in one read, the New Admissions of
    // the last 24 hours in one: no statement per row or per slice of rows,
    // and the flags' function reads counted with them.
    EXPECT_EQ(statementsOfReload(window), 4u);

    const ui::FlexGrid &grid = *window.mshPxList;
    ASSERT_EQ(grid.Rows(), patients + 1);
    for (int i : {0, 3, 7, 11, 15, 707, 1003, 1261, 1499}) {
        const int row = i + 1;
        ASSERT_EQ(grid.TextMatrix(row, 1), wardId(i));
        qint64 expected = ui::vbWindowText;
        if (i % 10 == 3)
            expected = colorBilled;
        if (i % 100 == 7)
            expected = colorNoBalanceBilling;
        if (i % 250 == 11)
            expected = colorMultiDiagnosis;
        EXPECT_EQ(grid.CellForeColor(row, 2), color(expected)) << "patient " << i;
        EXPECT_EQ(grid.CellBackColor(row, 0) == color(precautionGreen), i % 10 == 5) << "patient " << i;
    }
    EXPECT_EQ(window.lblRecNum->text(), QStringLiteral("1  out of  1500"));
}

TEST_F(WardScaleTest, AReloadCostsFourStatementsWhateverTheSettings)
{
    addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("AARON"), .noBalanceBilling = true});
    addPatient({.idNum = QStringLiteral("T002"), .lastName = QStringLiteral("BAKER"), .multiDiagnosis = true});
    frmPatientList &window = openWindow();
    // The list; the New Admissions of the last 24 hours; the row flags
    // (no-balance billing, and multi-diagnosis when shown); the precaution
    // colours.
    struct Case
    {
        const char *covid;
        const char *precaution;
        quint64 statements;
    } cases[] = {{"1", "1", 4}, {"0", "1", 4}, {"1", "0", 3}, {"0", "0", 3}};
    for (const Case &c : cases) {
        setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QString::fromLatin1(c.covid));
        setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QString::fromLatin1(c.precaution));
        modStart::LoadHospitalSettings();
        EXPECT_EQ(statementsOfReload(window), c.statements) << c.covid << c.precaution;
        EXPECT_EQ(window.mshPxList->CellForeColor(1, 2), color(colorNoBalanceBilling));
        EXPECT_EQ(window.mshPxList->CellForeColor(2, 2), color(*c.covid == '1' ? colorMultiDiagnosis : ui::vbWindowText));
    }
}

TEST_F(WardScaleTest, AFailedFlagReadKeepsTheOtherColoursAndIsReportedOnce)
{
    setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("AARON"), .billingDate = QStringLiteral("2026-12-11 16:00:00")});
    addPatient({.idNum = QStringLiteral("T002"), .lastName = QStringLiteral("BAKER"), .cashBasis = true});
    addPatient({.idNum = QStringLiteral("T003"), .lastName = QStringLiteral("CARTER"), .noBalanceBilling = true});
    // The problem catalogue is missing on this server: the flags cannot be read.
    db.exec(QStringLiteral("DROP TABLE \"BUILD_FILE.tbPatientProblem\""));
    script.answer(ui::vbOK);

    frmPatientList &window = openWindow();

    ASSERT_EQ(script.shown().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.shown()[0].text.endsWith(QLatin1String("\r\n\r\nPlease notify your IT department.")));
    const db::Recordset log = db.rows(QStringLiteral("STATION..tbNurseErrLog"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value(0, QStringLiteral("ErrSource")).toString(), QStringLiteral("PatientList_ColorCoding"));

    // The colours the list's own columns give are all there; only the
    // flags' colour is missing.
    const ui::FlexGrid &grid = *window.mshPxList;
    EXPECT_EQ(grid.CellForeColor(1, 2), color(colorBilled));
    EXPECT_EQ(grid.CellForeColor(2, 2), color(colorCashBasis));
    EXPECT_EQ(grid.CellForeColor(3, 2), color(ui::vbWindowText));
    EXPECT_EQ(grid.CellBackColor(2, 2), color(0xFFFFCC));
}

TEST_F(WardScaleTest, APrecautionTaggedFromThePopUpColoursItsRowsMarkerCellAtOnce)
{
    setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    testsupport::Signature signature{modUserChecks::Signer{QStringLiteral("10231"), {}, {}}};
    for (int i = 1; i <= 4; ++i)
        addPatient({.idNum = QStringLiteral("T00%1").arg(i), .lastName = QStringLiteral("NURSE%1").arg(i)});
    frmPatientList &window = openWindow();
    ui::FlexGrid &grid = *window.mshPxList;
    const QColor rowColour = grid.CellBackColor(3, 1);

    const quint64 before = db.connection().statementCount();
    script.chooseMenu(QStringLiteral("mnuAirBornePrecaution"));
    script.answer(ui::vbOK);
    rightClick(grid, 3, 2);

    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.shown().last().text.startsWith(QLatin1String("Precaution successfully updated for patient NURSE3")))
        << script.shown().last().text.toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = 'T003'")).text(QStringLiteral("PrecautionID")),
              QStringLiteral("4"));
    // The marker cell of the tagged row turns red; the row's own cells keep
    // the list's colour and the row stays current.
    EXPECT_EQ(grid.CellBackColor(3, 0), color(precautionRed));
    EXPECT_EQ(grid.CellBackColor(3, 1), rowColour);
    EXPECT_EQ(grid.CellBackColor(4, 0), color(0xFFFFFF)); // untagged: standard
    EXPECT_EQ(grid.Row(), 3);
    // Without reading the list again.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'UPDATE PRECAUTION: 4'")), 1);
    EXPECT_LE(db.connection().statementCount() - before, 8u);
}

TEST_F(WardScaleTest, EveryColumnShowsItsTextWholeAndTheListFillsTheWindow)
{
    addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("VILLANUEVA-MONTENEGRO")});
    addPatient({.idNum = QStringLiteral("T002"), .lastName = QStringLiteral("BAKER"), .billingDate = QStringLiteral("2026-12-11 16:00:00")});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1948-03-17 00:00:00'"));
    frmPatientList &window = openWindow();
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        window.resize(screen);
        QCoreApplication::processEvents();
        const ui::FlexGrid &grid = *window.mshPxList;
        const QTableView &view = *grid.view();
        const QFontMetrics cells(view.font());
        const QFontMetrics headers(view.horizontalHeader()->font());
        int total = 0;
        for (int col = 1; col < grid.Cols(); ++col) {
            if (view.isColumnHidden(col))
                continue;
            total += view.columnWidth(col);
            EXPECT_GE(view.columnWidth(col), headers.horizontalAdvance(grid.TextMatrix(0, col).trimmed()))
                << screen.width() << " header of column " << col;
            for (int row = 1; row < grid.Rows(); ++row)
                EXPECT_GT(view.columnWidth(col), cells.horizontalAdvance(grid.TextMatrix(row, col)) + 4)
                    << screen.width() << " column " << col << ": " << grid.TextMatrix(row, col).toStdString();
        }
        // No room left empty at the right of the last column.
        EXPECT_GE(total + view.columnWidth(0), view.viewport()->width()) << screen.width();
        // Nor anything else of the window cut.
        testsupport::settle();
        EXPECT_EQ(testsupport::cutTexts(window), QStringList{}) << screen.width();
        // The widths the list sets stay what it reads back.
        EXPECT_EQ(grid.ColWidth(1), 1500);
    }
}
