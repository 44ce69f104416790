// The laboratory sub-tab: the list's section tints, the table of days and
// its switch, the graph offered from the table, and the historical report
// for one exam or all.

#include "ResultsFixture.h"

#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "results/ResultGrid.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "results/frmSelectLabExam.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {


// Checks what the laboratory sub-tab shows by filling the test database, loading a patient and
// reading the grids back cell by cell. Tests that need particular results insert them first with
// the helper below, then call setPatient and LoadLabResults in that order. Later clicks act on the
// grids that load filled. Message boxes, report viewers and the chooser are modal, so each
// scripted reply is queued before the click that opens the window.
class LabTabularTest : public ResultsTest
{
protected:
    /// One result value of the admission, under the request `req` (whose
    /// laboratory logbook row carries the exam code `examId`).
    void result(const QString &idNum, const QString &req, const QString &examId, const QString &section,
                const QString &test, const QString &value, const QVariant &date)
    {
        // The test name serves as both exam and test name, and the normal value is derived from
        // it, so GLUCOSE is expected back as "NV GLUCOSE".
        db.insert(QStringLiteral("LABORATORY..tbLabResults"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RequestNum"), req},
                              {QStringLiteral("Section"), section},
                              {QStringLiteral("ExamName"), test},
                              {QStringLiteral("TestName"), test},
                              {QStringLiteral("Result"), value},
                              {QStringLiteral("NormalValues"), QStringLiteral("NV ") + test},
                              {QStringLiteral("ResultDate"), date}});
        // Several results may share a request, but the logbook gets one row for it. The first call
        // decides the exam code: a second call for LBT3 adds only its result, and a different
        // examId passed then would be ignored.
        if (db.count(QStringLiteral("LABORATORY..TBLABLOGBOOK"), QStringLiteral("RequestNum = ?"), {req}) == 0)
            db.insert(QStringLiteral("LABORATORY..TBLABLOGBOOK"),
                      QVariantMap{{QStringLiteral("RequestNum"), req},
                                  {QStringLiteral("IDNum"), idNum},
                                  {QStringLiteral("ChargeSlip"), QStringLiteral("CS-") + req},
                                  {QStringLiteral("ExamID"), examId}});
    }

    // Reads hidden columns too, so an expected row must also list the exam code kept in the
    // zero-width last column.
    static QStringList rowText(const ui::FlexGrid *grid, int row)
    {
        QStringList cells;
        for (int col = 0; col < grid->Cols(); ++col)
            cells << grid->TextMatrix(row, col);
        return cells;
    }

    // A width of 0 is how these grids hide a column, so comparing the whole list checks which days
    // are shown as well as their sizes.
    static QList<int> widths(const ui::FlexGrid *grid)
    {
        QList<int> all;
        for (int col = 0; col < grid->Cols(); ++col)
            all << grid->ColWidth(col);
        return all;
    }
};

TEST_F(LabTabularTest, SectionTintsByExactTrimmedName)
{
    // Padding is ignored but case is not: "  HEMATOLOGY " gets its tint while "Hematology" gets
    // none. No tint is expressed as an invalid QColor, which is what QColor() builds.
    const struct
    {
        const char *section;
        QColor tint;
    } cases[] = {
        {"BLOOD CHEMISTRY", QColor(255, 192, 192)},  {"CLINICAL CHEMISTRY", QColor(255, 192, 192)},
        {"  HEMATOLOGY ", QColor(255, 128, 128)},    {"SEROLOGY", QColor(255, 128, 0)},
        {"HISTOPATHOLOGY", QColor(255, 255, 128)},   {"MICBIOLOGY", QColor(128, 255, 128)},
        {"MICROBIOLOGY", QColor(128, 255, 128)},     {"BLOOD BANK", QColor(128, 255, 255)},
        {"VIROLOGY", QColor(128, 128, 255)},         {"CLINICAL MICROSCOPY", QColor(255, 128, 255)},
        {"Hematology", QColor()},                    {"CHEMISTRY", QColor()},
        {"", QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(results::labSectionTint(QLatin1String(c.section)), c.tint);
    }

    // On the list: every cell of a tinted row but the fixed column.
    ResultsTab tab;
    tab.setPatient(patient());
    tab.LoadLabResults();
    // Rows are looked up by the section text in column 5, so the test does not depend on the
    // list's order. If several rows match, the last one is used.
    int hematology = -1, chemistry = -1;
    for (int row = 1; row < tab.mshflexLab->Rows(); ++row) {
        if (tab.mshflexLab->TextMatrix(row, 5) == QLatin1String("HEMATOLOGY"))
            hematology = row;
        if (tab.mshflexLab->TextMatrix(row, 5) == QLatin1String("CHEMISTRY"))
            chemistry = row;
    }
    // Row 0 is the header and -1 means not found, so either one must end the test before the cells
    // are read.
    ASSERT_GT(hematology, 0);
    ASSERT_GT(chemistry, 0);
    for (int col = 1; col <= 8; ++col) {
        EXPECT_EQ(tab.mshflexLab->CellBackColor(hematology, col), QColor(255, 128, 128)) << col;
        // "CHEMISTRY" alone is no section of the table.
        EXPECT_NE(tab.mshflexLab->CellBackColor(chemistry, col), QColor(255, 192, 192)) << col;
    }
    EXPECT_NE(tab.mshflexLab->CellBackColor(hematology, 0), QColor(255, 128, 128));
}

TEST_F(LabTabularTest, TableOfDaysJoinsSameDayResultsHidesEmptyDaysAndKeepsSectionsApart)
{
    const QString id = QStringLiteral("2699001");
    // Two glucose results from different requests on one day must share a cell. The trailing space
    // of "6.2 " must go, giving "5.1, 6.2".
    result(id, QStringLiteral("LBT1"), QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("GLUCOSE"),
           QStringLiteral("5.1"), QStringLiteral("2026-11-01 06:00:00"));
    result(id, QStringLiteral("LBT2"), QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("GLUCOSE"),
           QStringLiteral("6.2 "), QStringLiteral("2026-11-01 18:00:00"));
    // Skipping 2 November leaves a gap between days with results. The table still makes a column
    // for that day but gives it no width.
    result(id, QStringLiteral("LBT3"), QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("GLUCOSE"),
           QStringLiteral("7.0"), QStringLiteral("2026-11-03 06:00:00"));
    result(id, QStringLiteral("LBT3"), QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("SODIUM"),
           QStringLiteral("140"), QStringLiteral("2026-11-03 06:00:00"));
    // The next section starts with the name the last one ended with: its
    // result has a row of its own, not the section's header row.
    result(id, QStringLiteral("LBT4"), QStringLiteral("L020"), QStringLiteral("HEMATOLOGY"), QStringLiteral("SODIUM"),
           QStringLiteral("9"), QStringLiteral("2026-11-04 06:00:00"));

    ResultsTab tab;
    tab.setPatient(patient(id));
    tab.LoadLabResults();
    const ui::FlexGrid *table = tab.mshflexLabTabular;
    EXPECT_EQ(table->FixedCols(), 2);
    // Six rows are the heading, the CHEMISTRY row with its two tests, and the HEMATOLOGY row with
    // its one. The reads below need them all, so a wrong count stops the test.
    ASSERT_EQ(table->Rows(), 6);
    const QString none;
    // Seven columns: exam, normal values, the four days from 1 to 4 November, and the exam code,
    // which has no heading.
    EXPECT_EQ(rowText(table, 0),
              (QStringList{QStringLiteral("             EXAMINATION"), QStringLiteral("NORMAL VALUES"),
                           QStringLiteral("11/01/26"), QStringLiteral("11/02/26"), QStringLiteral("11/03/26"),
                           QStringLiteral("11/04/26"), none}));
    EXPECT_EQ(rowText(table, 1), (QStringList{QStringLiteral("CHEMISTRY"), none, none, none, none, none, none}));
    // Exam names carry a leading space that section names lack, which is how the two kinds of row
    // differ in column 0.
    EXPECT_EQ(rowText(table, 2), (QStringList{QStringLiteral(" GLUCOSE"), QStringLiteral("NV GLUCOSE"),
                                              QStringLiteral("5.1, 6.2"), none, QStringLiteral("7.0"), none,
                                              QStringLiteral("L010")}));
    EXPECT_EQ(rowText(table, 3), (QStringList{QStringLiteral(" SODIUM"), QStringLiteral("NV SODIUM"), none, none,
                                              QStringLiteral("140"), none, QStringLiteral("L010")}));
    EXPECT_EQ(rowText(table, 4), (QStringList{QStringLiteral("HEMATOLOGY"), none, none, none, none, none, none}));
    EXPECT_EQ(rowText(table, 5), (QStringList{QStringLiteral(" SODIUM"), QStringLiteral("NV SODIUM"), none, none, none,
                                              QStringLiteral("9"), QStringLiteral("L020")}));
    // Days with results are 800 wide. The 0 in fourth place is the empty 2 November, and the last
    // 0 hides the exam code.
    EXPECT_EQ(widths(table), (QList<int>{3500, 2000, 800, 0, 800, 800, 0}));
    EXPECT_TRUE(tab.cmdTabular->isEnabled());

    // The switch: the table in the list's place, then back.
    tab.mshflexLab_Click();
    tab.cmdTabular->click();
    EXPECT_FALSE(tab.mshflexLabTabular->isHidden());
    EXPECT_TRUE(tab.mshflexLab->isHidden());
    EXPECT_EQ(tab.cmdTabular->text(), QStringLiteral("View Complete List"));
    EXPECT_TRUE(tab.cmdPrintTab->isEnabled());
    // Negating the "or" requires both view buttons to be disabled, since they act on the list that
    // is now hidden. The check after switching back uses "and" to require both enabled again.
    EXPECT_FALSE(tab.cmdLabView[0]->isEnabled() || tab.cmdLabView[1]->isEnabled());
    // A reload keeps the view the nurse chose.
    tab.LoadLabResults();
    EXPECT_FALSE(tab.mshflexLabTabular->isHidden());
    tab.cmdTabular->click();
    EXPECT_TRUE(tab.mshflexLabTabular->isHidden());
    EXPECT_FALSE(tab.mshflexLab->isHidden());
    EXPECT_EQ(tab.cmdTabular->text(), QStringLiteral("View Tabular Format"));
    EXPECT_FALSE(tab.cmdPrintTab->isEnabled());
    EXPECT_TRUE(tab.cmdLabView[0]->isEnabled() && tab.cmdLabView[1]->isEnabled());
}

TEST_F(LabTabularTest, TablesWithoutADayToShow)
{
    // No results; results without a date; results on the server's zero date.
    result(QStringLiteral("2699003"), QStringLiteral("LBU1"), QStringLiteral("L030"), QStringLiteral("SEROLOGY"),
           QStringLiteral("DENGUE NS1"), QStringLiteral("NEGATIVE"), QVariant());
    // Unlike a missing date, the zero date does produce a day column, but one that is hidden and
    // has no heading.
    result(QStringLiteral("2699004"), QStringLiteral("LBZ1"), QStringLiteral("L040"), QStringLiteral("SEROLOGY"),
           QStringLiteral("TYPHIDOT"), QStringLiteral("NEGATIVE"), QStringLiteral("2000-01-01 00:00:00"));
    // Even with no results the table keeps three rows, so row 2 can always be read here. Three
    // columns are the two fixed ones and the exam code; the zero date adds a fourth.
    const struct
    {
        const char *idNum;
        int rows;
        int cols;
        const char *firstExam;
    } cases[] = {
        {"2699002", 3, 3, ""},
        {"2699003", 3, 3, " DENGUE NS1"},
        {"2699004", 3, 4, " TYPHIDOT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idNum);
        ResultsTab tab;
        tab.setPatient(patient(QLatin1String(c.idNum)));
        tab.LoadLabResults();
        const ui::FlexGrid *table = tab.mshflexLabTabular;
        EXPECT_EQ(table->Rows(), c.rows);
        EXPECT_EQ(table->Cols(), c.cols);
        EXPECT_EQ(table->TextMatrix(2, 0), QLatin1String(c.firstExam));
        EXPECT_TRUE(table->TextMatrix(0, 2).isEmpty());
        // Everything right of the two fixed columns must be hidden, whether it is a day or the
        // exam code. With no day to show, the switch to the table stays disabled.
        for (int col = 2; col < table->Cols(); ++col)
            EXPECT_EQ(table->ColWidth(col), 0) << col;
        EXPECT_FALSE(tab.cmdTabular->isEnabled());
    }
}

TEST_F(LabTabularTest, ExamNamesAndNormalValuesStayInViewOnTheLastOfFortyDays)
{
    const QString id = QStringLiteral("2699001");
    const QDate first(2026, 10, 1);
    // Day n lands in column 2 + n, so the last, n = 39, is column 41 and is dated 9 November. Both
    // tests of a day share one request.
    for (int day = 0; day < 40; ++day) {
        const QString when = first.addDays(day).toString(QStringLiteral("yyyy-MM-dd 06:00:00"));
        const QString req = QStringLiteral("LBD%1").arg(day);
        result(id, req, QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("GLUCOSE"),
               QString::number(5 + day % 3), when);
        result(id, req, QStringLiteral("L010"), QStringLiteral("CHEMISTRY"), QStringLiteral("SODIUM"),
               QString::number(135 + day % 5), when);
    }
    ResultsTab tab;
    // The window is kept too narrow for forty day columns, so reaching the last one has to scroll
    // the table.
    tab.resize(1340, 560);
    tab.show();
    tab.setPatient(patient(id));
    tab.LoadLabResults();
    // The table counts as visible only when its sub-tab is in front and the switch has been
    // pressed, and the checks on painting and scrolling below rely on that.
    tab.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    tab.cmdTabular->click();
    ui::FlexGrid *table = tab.mshflexLabTabular;
    ASSERT_TRUE(table->isVisible());
    // Two fixed columns, forty days and the hidden exam code make 43.
    ASSERT_EQ(table->Cols(), 43);
    EXPECT_EQ(table->TextMatrix(0, 41), QStringLiteral("11/09/26"));
    QTest::qWait(1);

    // The nurse goes to the last day, from the keyboard.
    table->setFocus();
    table->setRow(2);
    // Thirty-nine presses take the current cell from column 2, the first day, to column 41. The
    // keys go to the inner view, not to the grid that wraps it.
    for (int day = 1; day < 40; ++day)
        QTest::keyClick(table->view(), Qt::Key_Right);
    QTest::qWait(1);
    ASSERT_EQ(table->Col(), 41);
    EXPECT_TRUE(table->ColIsVisible(41));
    EXPECT_FALSE(table->ColIsVisible(2));

    // The exam and its normal value are still beside the day's value, in
    // the fixed colour, on the value's line.
    const QImage shown = table->grab().toImage();
    for (int col : {0, 1}) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(table->ColIsVisible(col));
        // An empty rectangle would make the position and pixel checks meaningless, so it ends the
        // test.
        const QRect cell = table->cellRect(2, col);
        ASSERT_FALSE(cell.isEmpty());
        EXPECT_EQ(cell.top(), table->cellRect(2, 41).top());
        EXPECT_LT(cell.right(), table->cellRect(2, 41).left());
        // Colours are sampled two pixels in from the cell's corner. The fixed cell must show its
        // own stored colour and not the day colour, which would mean a day column had been painted
        // over it.
        EXPECT_NE(shown.pixelColor(cell.left() + 2, cell.top() + 2), QColor(255, 192, 192));
        EXPECT_EQ(shown.pixelColor(cell.left() + 2, cell.top() + 2), table->CellBackColor(2, col));
    }
    // Row 3 is sampled because the cell at row 2, column 41 is the current one and may be painted
    // differently.
    EXPECT_EQ(shown.pixelColor(table->cellRect(3, 41).left() + 2, table->cellRect(3, 41).top() + 2),
              QColor(255, 192, 192)); // the day's own colour, beside the current cell's
    EXPECT_EQ(table->TextMatrix(2, 0), QStringLiteral(" GLUCOSE"));
    EXPECT_EQ(table->TextMatrix(2, 1), QStringLiteral("NV GLUCOSE"));
}

TEST_F(LabTabularTest, TableRowOffersTheExamsGraph)
{
    // With a single result, row 1 is the section and row 2 the exam, which the two clicks below
    // depend on.
    result(QStringLiteral("2699001"), QStringLiteral("LBT1"), QStringLiteral("L010"), QStringLiteral("CHEMISTRY"),
           QStringLiteral("GLUCOSE"), QStringLiteral("5.1"), QStringLiteral("2026-11-01 06:00:00"));
    ResultsTab tab;
    tab.setPatient(patient(QStringLiteral("2699001")));
    tab.LoadLabResults();
    tab.mshflexLabTabular->setRow(2);

    // No: nothing opens.
    script.answer(ui::vbNo);
    tab.mshflexLabTabular_Click();
    // The size is asserted first because the next lines index the first message.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("View Graph?"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Confirmation"));

    // With this setting on, the viewer must open with printing and export locked, as the locked
    // check below expects.
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    script.answer(ui::vbYes);
    expectViewer(shown, pdf);
    tab.mshflexLabTabular_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("LaboratoryResult_InTabularFormat_Graph.rpt"));
    // The report receives the patient's number and the exam code from the clicked row's hidden
    // last column.
    EXPECT_EQ(shown[0].values, (QStringList{QStringLiteral("2699001"), QStringLiteral("L010")}));
    EXPECT_TRUE(shown[0].locked);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("5.1")));

    // A section row has no exam: the graph of every exam.
    tab.mshflexLabTabular->setRow(1);
    script.answer(ui::vbYes);
    expectViewer(shown);
    tab.mshflexLabTabular_Click();
    // The list keeps adding up across both viewings, so the second report is at index 1.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].values, (QStringList{QStringLiteral("2699001"), QString()}));
}

TEST_F(LabTabularTest, ChooserPrintsTheHistoricalReportForAllExamsOrThePickedOne)
{
    // Stands in for the exam search. It expects "L0", so the dialog has to trim the " L0 " typed
    // below, and returning true reports that an exam was picked.
    frmSelectLabExam::SearchLabExam = [](const QString &text, frmSelectLabExam::PickedExam &picked) {
        EXPECT_EQ(text, QStringLiteral("L0"));
        picked = {QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT")};
        return true;
    };
    struct Seen
    {
        QVariantList main, first, second;
        QString caption;
        bool locked = false;
    };
    QList<Seen> seen;
    const QString pdf = dir.filePath(QStringLiteral("historical.pdf"));
    // Each call arranges for one viewer, so it is repeated before every click on View. The
    // handlers hold references to this test's locals, which outlive the modal loop.
    const auto expectReport = [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            Seen s;
            s.caption = form.windowTitle();
            s.locked = static_cast<frmReportViewer &>(form).DisablePrintExport;
            s.first = modStart::Report->subreportParameterValues(QStringLiteral("Historical1"));
            s.second = modStart::Report->subreportParameterValues(QStringLiteral("Historical2"));
            // Only the first report, the one for all exams, is written out, so the text checks at
            // the end apply to that one.
            if (seen.isEmpty())
                report::writePdf(*modStart::Report, pdf);
            seen << s;
        });
    };
    // This runs while showModal below is blocking, and the report viewers open nested inside it.
    // The final Cancel closes the dialog and lets showModal return.
    script.onModal(QStringLiteral("frmSelectLabExam"), [&](QDialog &form) {
        auto &chooser = static_cast<frmSelectLabExam &>(form);
        EXPECT_TRUE(chooser.chkAllExams->isChecked());
        EXPECT_FALSE(chooser.txtCode->isEnabled() || chooser.txtExam->isEnabled() || chooser.cmdSearchExam->isEnabled());
        expectReport();
        chooser.cmdView->click();
        // One exam, picked through the search; the dialog stays for another.
        chooser.chkAllExams->click();
        EXPECT_TRUE(chooser.txtCode->isEnabled() && chooser.cmdSearchExam->isEnabled());
        chooser.txtCode->setText(QStringLiteral(" L0 "));
        chooser.cmdSearchExam->click();
        EXPECT_EQ(chooser.txtExam->text(), QStringLiteral("COMPLETE BLOOD COUNT"));
        expectReport();
        chooser.cmdView->click();
        // Ticking all again empties the code; the exam name stays.
        chooser.chkAllExams->click();
        EXPECT_TRUE(chooser.txtCode->text().isEmpty());
        EXPECT_EQ(chooser.txtExam->text(), QStringLiteral("COMPLETE BLOOD COUNT"));
        chooser.cmdCancel->click();
    });
    auto &chooser = ui::form<frmSelectLabExam>();
    // The dialog takes its patient and period from these fields, so they are set before it is
    // shown. The dates are month-first text and must reach the report as real dates.
    chooser.HospNo = QStringLiteral("00383957");
    chooser.PName = QStringLiteral("O'BRIEN, MARGARET ROSE");
    chooser.StartDate = QStringLiteral("11/21/2026");
    chooser.EndDate = QStringLiteral("11/25/2026");
    ui::showModal(chooser);
    // The search hook is static and would otherwise carry over into later tests.
    frmSelectLabExam::SearchLabExam = {};

    ASSERT_EQ(seen.size(), 2);
    const QVariant from = QDate(2026, 11, 21), to = QDate(2026, 11, 25);
    for (const Seen &s : seen) {
        EXPECT_EQ(s.caption, QStringLiteral("LABORATORY Tabular Result"));
        EXPECT_FALSE(s.locked);
        // Both subreports must be given the same four values: hospital number, start date, end
        // date and exam code.
        EXPECT_EQ(s.first, s.second);
        ASSERT_EQ(s.first.size(), 4);
        EXPECT_EQ(s.first[0].toString(), QStringLiteral("00383957"));
        EXPECT_EQ(s.first[1].toDate(), from.toDate());
        EXPECT_EQ(s.first[2].toDate(), to.toDate());
    }
    // An empty exam code stands for all exams; the second report carries the code picked through
    // the search.
    EXPECT_EQ(seen[0].first[3].toString(), QString());
    EXPECT_EQ(seen[1].first[3].toString(), QStringLiteral("L001"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("HISTORICAL RESULTS - OTHER SECTIONS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("STAPHYLOCOCCUS AUREUS")));
}

} // namespace
