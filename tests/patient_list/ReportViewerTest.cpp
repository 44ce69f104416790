#include "support/ReportFixture.h"

#include "patient_list/frmReportViewer.h"
#include "platform/report/ReportViewer.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"
#include "startup/modStartErrors.h"

#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

/// What a viewer showed while it was open.
struct ViewerState
{
    QString caption;
    bool printEnabled = false;
    bool exportEnabled = false;
    bool treeShown = false;
    bool treeEnabled = false;
    int zoom = 0;
    int pages = 0;
};

} // namespace

class ReportViewerTest : public ReportTest
{
protected:
    ReportViewerTest()
    {
        // The logbook belongs to the request work; this test brings its own
        // copy when the schema has none yet. The print log is the schema's.
        QSqlQuery create(db.connection().database());
        create.exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "STATION.tbNurseLogBook" (
            "RequestNum" TEXT COLLATE NOCASE, "IDNum" TEXT COLLATE NOCASE,
            "ABPrintDate" DATETIME, "ABPrintedBy" TEXT COLLATE NOCASE))"));
    }

    void openDietList(const QString &station = QStringLiteral("4N"))
    {
        modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                             {station, modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    }

    /// Shows the current report through ShowReport and records the viewer.
    ViewerState show(bool showGroupTree, bool disablePrintExport, const ui::DialogScript::ModalHandler &more = {})
    {
        ViewerState state;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            auto &viewer = static_cast<frmReportViewer &>(form);
            state.caption = viewer.windowTitle();
            state.printEnabled = viewer.CRViewer1->btnPrint->isEnabled();
            state.exportEnabled = viewer.CRViewer1->btnExport->isEnabled();
            state.treeShown = viewer.CRViewer1->groupTree->isVisible();
            state.treeEnabled = viewer.CRViewer1->groupTree->isEnabled();
            state.zoom = viewer.CRViewer1->zoom();
            state.pages = viewer.CRViewer1->pageCount();
            if (more)
                more(form);
        });
        modStart::ShowReport(showGroupTree, QStringLiteral("Diet List"), false, disablePrintExport);
        EXPECT_EQ(script.pending(), 0);
        return state;
    }
};

TEST_F(ReportViewerTest, PrintAndExportFollowTheirSwitches)
{
    struct Case
    {
        bool allowReportPrint, disablePrintExport;
        bool printEnabled, exportEnabled;
    };
    const QList<Case> cases{
        {true, false, true, true},
        {false, false, false, true},
        {true, true, false, false},
        {false, true, false, false},
    };
    for (const Case &c : cases) {
        openDietList();
        modStart::AllowReportPrint = c.allowReportPrint;
        const ViewerState state = show(false, c.disablePrintExport);
        EXPECT_EQ(state.printEnabled, c.printEnabled) << c.allowReportPrint << c.disablePrintExport;
        EXPECT_EQ(state.exportEnabled, c.exportEnabled) << c.allowReportPrint << c.disablePrintExport;
        // Closing the viewer gives the report back and makes the next one printable.
        EXPECT_FALSE(modStart::Report);
        EXPECT_TRUE(modStart::AllowReportPrint);
    }
    // Nobody touched the flag since a viewer closed with it lowered.
    openDietList();
    modStart::AllowReportPrint = false;
    show(false, false);
    openDietList();
    EXPECT_TRUE(show(false, false).printEnabled);
}

TEST_F(ReportViewerTest, ViewerShowsTheReportAtZoom125WithItsCaptionAndGroupTree)
{
    openDietList();
    ViewerState state = show(true, false, [](QDialog &form) {
        auto &viewer = static_cast<frmReportViewer &>(form);
        QTreeWidget *tree = viewer.CRViewer1->groupTree;
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("DIABETIC"));
        EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("NO DIET ORDER"));
        EXPECT_FALSE(viewer.CRViewer1->pageImage().isNull());
        EXPECT_EQ(viewer.CRViewer1->lblPage->text(), QStringLiteral("1 of 1"));
    });
    EXPECT_EQ(state.caption, QStringLiteral("Diet List"));
    // 125 %, or less where the page would not fit beside the group pane.
    EXPECT_LE(state.zoom, 125);
    EXPECT_GE(state.zoom, 50);
    EXPECT_TRUE(state.treeShown);
    EXPECT_TRUE(state.treeEnabled);
    EXPECT_EQ(state.pages, 1);

    openDietList();
    state = show(false, false);
    EXPECT_FALSE(state.treeShown);
    EXPECT_FALSE(state.treeEnabled);
}

TEST_F(ReportViewerTest, AReportWithoutGroupsLeavesThePageTheWholeWidth)
{
    // A ward without patients: the diet list has no diet to group by.
    openDietList(QStringLiteral("9X"));
    bool asked = false;
    bool buttonEnabled = true;
    const ViewerState state = show(true, false, [&](QDialog &form) {
        auto &viewer = static_cast<frmReportViewer &>(form);
        asked = viewer.CRViewer1->displayGroupTree();
        buttonEnabled = viewer.CRViewer1->btnGroupTree->isEnabled();
        EXPECT_EQ(viewer.CRViewer1->groupTree->topLevelItemCount(), 0);
        // Pressing the button anyway opens no empty pane.
        viewer.CRViewer1->btnGroupTree->toggle();
        viewer.CRViewer1->btnGroupTree->toggle();
        EXPECT_FALSE(viewer.CRViewer1->groupTree->isVisible());
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(state.treeShown);
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(state.pages, 1);

    // The next report with groups shows them again.
    openDietList();
    EXPECT_TRUE(show(true, false).treeShown);
}

// The pane is as wide as its longest group up to a third of the viewer; a
// group longer still (the supervisors of a shift sheet) goes on in lines
// below, every line in view and no sideways scroll.
TEST_F(ReportViewerTest, TheGroupPaneReadsALongGroupWholeUpToAThirdOfTheViewer)
{
    const QString oneLine = QStringLiteral("DIABETIC DIET 1800 KCAL IN SIX SMALL FEEDINGS");
    const QString lines = QStringLiteral("DIABETIC DIET 1800 KCAL IN SIX SMALL FEEDINGS, LOW SALT, LOW FAT, NO SWEETENED"
                                         " DRINKS, PUREED VEGETABLES");
    for (const QString &diet : {oneLine, lines}) {
        SCOPED_TRACE(diet.toStdString());
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Diet = ? WHERE DietID = 'DB'"), {diet});
        openDietList();
        int paneWidth = 0, viewerWidth = 0, rowHeight = 0, textRows = 0;
        QStringList outside;
        bool scrollsSideways = true;
        show(true, false, [&](QDialog &form) {
            auto &viewer = static_cast<frmReportViewer &>(form);
            // As on the ward's laptop, then the report laid out again.
            form.setWindowState(Qt::WindowNoState);
            form.resize(1366, 728);
            QCoreApplication::processEvents();
            viewer.CRViewer1->viewReport();
            QCoreApplication::processEvents();
            QTreeWidget *tree = viewer.CRViewer1->groupTree;
            ASSERT_EQ(tree->topLevelItem(0)->text(0), diet);
            paneWidth = tree->viewport()->width();
            viewerWidth = viewer.CRViewer1->width();
            scrollsSideways = tree->horizontalScrollBar()->isVisible();
            for (int item = 0; item < tree->topLevelItemCount(); ++item) {
                const QRect rect = tree->visualItemRect(tree->topLevelItem(item));
                if (rect.right() > paneWidth)
                    outside << tree->topLevelItem(item)->text(0);
            }
            // The long group's lines, wrapped in its row's room, fit its row.
            const QRect first = tree->visualItemRect(tree->topLevelItem(0));
            const int room = first.width() - 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            const QRect text = tree->fontMetrics().boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, diet);
            textRows = text.height();
            rowHeight = first.height();
        });
        EXPECT_EQ(outside, QStringList{});
        EXPECT_FALSE(scrollsSideways);
        EXPECT_LE(paneWidth, viewerWidth / 3);
        EXPECT_GE(rowHeight, textRows);
    }
}

// Beside the group pane the page is shown whole across: where 125 % would
// cut its right columns (a landscape report on the ward's 1366 pixels, this
// portrait one in a narrower window) the zoom comes down until they fit.
TEST_F(ReportViewerTest, ThePageFitsAcrossBesideTheGroupPane)
{
    openDietList();
    int pageWidth = 0, room = 0, zoom = 0;
    show(true, false, [&](QDialog &form) {
        auto &viewer = static_cast<frmReportViewer &>(form);
        form.setWindowState(Qt::WindowNoState);
        form.resize(1100, 728);
        QCoreApplication::processEvents();
        report::ReportViewer &control = *viewer.CRViewer1;
        control.setZoom(control.zoomFittingWidth(125));
        QCoreApplication::processEvents();
        zoom = control.zoom();
        pageWidth = control.findChild<QLabel *>(QStringLiteral("lblPageImage"))->width();
        room = control.findChild<QScrollArea *>()->viewport()->width();
    });
    EXPECT_LT(zoom, 125);
    EXPECT_LE(pageWidth, room);
}

TEST_F(ReportViewerTest, PagesAreBrowsedFromTheToolbar)
{
    for (int i = 0; i < 120; ++i)
        patient(QStringLiteral("25%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Patient%1").arg(i),
                QStringLiteral("Test"), QStringLiteral("401"), QStringLiteral("LS"), QStringLiteral("LEVEL 1"));
    openDietList();
    show(true, false, [](QDialog &form) {
        report::ReportViewer *viewer = static_cast<frmReportViewer &>(form).CRViewer1;
        const int pages = viewer->pageCount();
        ASSERT_GE(pages, 2);
        EXPECT_FALSE(viewer->btnPrevious->isEnabled());
        const QImage first = viewer->pageImage();
        viewer->btnNext->click();
        EXPECT_EQ(viewer->currentPage(), 2);
        EXPECT_NE(viewer->pageImage(), first);
        viewer->btnLast->click();
        EXPECT_EQ(viewer->lblPage->text(), QStringLiteral("%1 of %1").arg(pages));
        EXPECT_FALSE(viewer->btnNext->isEnabled());
        viewer->btnFirst->click();
        EXPECT_EQ(viewer->currentPage(), 1);
        // The group tree leads to the page where a group starts.
        QTreeWidgetItem *lastGroup = viewer->groupTree->topLevelItem(2);
        ASSERT_TRUE(lastGroup);
        EXPECT_EQ(lastGroup->text(0), QStringLiteral("NO DIET ORDER"));
        emit viewer->groupTree->itemClicked(lastGroup, 0);
        EXPECT_EQ(viewer->currentPage(), pages);
        emit viewer->groupTree->itemClicked(viewer->groupTree->topLevelItem(0), 0);
        EXPECT_EQ(viewer->currentPage(), 1);
        // Zooming out draws the same page smaller.
        const int wide = viewer->pageImage().width();
        viewer->setZoom(50);
        EXPECT_LT(viewer->pageImage().width(), wide);
    });
}

TEST_F(ReportViewerTest, PrintButtonPrintsAndStampsTheAntimicrobialForm)
{
    db.exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum) VALUES (?, ?)"),
            {QStringLiteral("R-1001"), QStringLiteral("24001")});
    db.exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum) VALUES (?, ?)"),
            {QStringLiteral("R-1002"), QStringLiteral("24001")});

    // A caller of its own, as the pharmacy forms show the form.
    const auto showForm = [&](bool abPrinting, const QString &userId) {
        openDietList();
        frmReportViewer viewer;
        viewer.ShowGroupTree = false;
        viewer.DirectPrint = false;
        viewer.DisablePrintExport = false;
        viewer.ABPrinting = abPrinting;
        viewer.RequestNo = QStringLiteral("R-1001");
        viewer.UserID = userId;
        viewer.setCaption(QStringLiteral("Antimicrobial Request"));
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &form) {
            static_cast<frmReportViewer &>(form).CRViewer1->btnPrint->click();
        });
        ui::showModal(viewer);
    };

    showForm(false, QStringLiteral("N-07"));
    EXPECT_TRUE(QFile::exists(printed()));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL")), 0);

    showForm(true, QStringLiteral("N-07"));
    showForm(true, QStringLiteral("N-09"));
    auto rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RequestNum = ?"), {QStringLiteral("R-1001")});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text(QStringLiteral("ABPrintedBy")), QStringLiteral("N-09")) << "the later press overwrites";
    EXPECT_FALSE(rows.field(QStringLiteral("ABPrintDate")).isNull());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL")), 1);
    EXPECT_TRUE(pdfText(printed()).contains(QStringLiteral("Bautista")));
}

TEST_F(ReportViewerTest, DirectPrintViewerPrintsWhenItLoads)
{
    openDietList();
    frmReportViewer viewer;
    viewer.DirectPrint = true;
    viewer.setCaption(QStringLiteral("Diet List"));
    EXPECT_TRUE(pdfText(printed()).contains(QStringLiteral("Castillo, Ben Cruz")));
}

TEST_F(ReportViewerTest, PrintWatchLogsOnlyJobsFoundAfterThePrintWasSubmitted)
{
    struct Case
    {
        int jobs;
        int rows;
    };
    for (const Case &c : {Case{0, 0}, Case{2, 1}}) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePrintLog"));
        QFile::remove(printed());
        bool printedBeforeAsked = false;
        report::setPrintQueueProbeForTests([&](const QString &) {
            printedBeforeAsked = QFile::exists(printed());
            return c.jobs;
        });
        openDietList();
        modStart::WatchReportPrinting = true;
        show(false, false, [](QDialog &form) {
            auto &viewer = static_cast<frmReportViewer &>(form);
            viewer.CRViewer1->btnPrint->click();
            EXPECT_FALSE(viewer.tmrWatchPrinting->isActive()) << "the watch runs once per press";
        });
        EXPECT_TRUE(printedBeforeAsked) << "the queue is asked after the job went out";
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePrintLog")), c.rows) << c.jobs;
        EXPECT_FALSE(modStart::WatchReportPrinting) << "closing the viewer clears the watch";
    }
    auto rows = db.rows(QStringLiteral("STATION..tbNursePrintLog"));
    EXPECT_EQ(rows.text(QStringLiteral("IDNum")), QString());
    EXPECT_EQ(rows.text(QStringLiteral("ItemID")), QString());
    EXPECT_FALSE(rows.field(QStringLiteral("PrintDate")).isNull());
    EXPECT_EQ(rows.text(QStringLiteral("Computer")), sys::hostName());

    // Without the watch nothing is logged.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePrintLog"));
    report::setPrintQueueProbeForTests([](const QString &) { return 3; });
    openDietList();
    show(false, false, [](QDialog &form) { static_cast<frmReportViewer &>(form).CRViewer1->btnPrint->click(); });
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePrintLog")), 0);
}

TEST_F(ReportViewerTest, PrintQueueThatCannotBeAskedIsReportedAndLogsNothing)
{
    report::setPrintQueueProbeForTests([](const QString &) -> int { throw db::DbError(QStringLiteral("The print service is not running.")); });
    openDietList();
    modStart::WatchReportPrinting = true;
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &form) {
        static_cast<frmReportViewer &>(form).CRViewer1->btnPrint->click();
    });
    script.answer(ui::vbOK);
    modStart::ShowReport(false, QStringLiteral("Diet List"), false, false);
    EXPECT_TRUE(script.messages().join(u'\n').contains(QStringLiteral("The print service is not running.")));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePrintLog")), 0);
    EXPECT_TRUE(QFile::exists(printed())) << "the print itself went ahead";
}

// The print log row is written on the viewer's own timer, not at the nurse's
// asking: a database that does not answer it is neither waited on nor told,
// and the print stands without its row.
TEST_F(ReportViewerTest, APrintLogRowTheDatabaseDoesNotAnswerGivesWayUntold)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePrintLog"));
    report::setPrintQueueProbeForTests([](const QString &) { return 1; });
    openDietList();
    modStart::WatchReportPrinting = true;
    ui::DialogScript script;
    int met = 0;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("tbNursePrintLog"), db::FaultKind::LockTimeout);
        static_cast<frmReportViewer &>(form).CRViewer1->btnPrint->click();
        met = fault.met();
    });
    modStart::ShowReport(false, QStringLiteral("Diet List"), false, false);
    EXPECT_EQ(met, 1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePrintLog")), 0);
    EXPECT_TRUE(QFile::exists(printed())) << "the print itself went ahead";
}

TEST_F(ReportViewerTest, ExportButtonSavesThePdfTheNurseNames)
{
    const QString target = dir.filePath(QStringLiteral("diet list.pdf"));
    openDietList();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &form) {
        static_cast<frmReportViewer &>(form).CRViewer1->btnExport->click();
    });
    script.answerFile(target);
    modStart::ShowReport(false, QStringLiteral("Diet List"), false, false);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(pdfText(target).contains(QStringLiteral("Espiritu, Dante Cruz")));
}

TEST_F(ReportViewerTest, FailingQueryIsReportedAndNoViewerOpens)
{
    const QString file = dir.filePath(QStringLiteral("Failing.json"));
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"query": "SELECT Nothing FROM STATION..tbNoSuchTable", "body": [{"table": {"columns": [{"field": "Nothing"}]}}]})");
    json.close();
    modStart::Report = std::make_shared<report::Report>(report::loadDefinition(file));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    modStart::ShowReport(false, QStringLiteral("Failing"), false, false);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, ui::DialogKind::Message);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("Please notify your IT department.")));
}

// The antimicrobial form's stamp as the nurse presses Print, each fault at
// each statement: the form goes to the printer only with its stamp taken,
// and the stamp is made once; one the database did not take is told and
// leaves the form to print again.
TEST_F(ReportViewerTest, EachFaultAtEachStatementOfAStampedPrintIsToldAsItEndedAndStampedOnce)
{
    modStart::InstallErrorReporter();
    db.exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum) VALUES (?, ?)"),
            {QStringLiteral("R-1001"), QStringLiteral("24001")});
    const auto stamped = [&] {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL"));
    };
    openDietList();
    frmReportViewer viewer;
    viewer.ShowGroupTree = false;
    viewer.DirectPrint = false;
    viewer.DisablePrintExport = false;
    viewer.ABPrinting = true;
    viewer.RequestNo = QStringLiteral("R-1001");
    viewer.UserID = QStringLiteral("N-07");
    viewer.setCaption(QStringLiteral("Antimicrobial Request"));
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        auto &shown = static_cast<frmReportViewer &>(form);
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Antimicrobial form stamped as it prints");
        // Pressed again, Print stamps the form anew: each step starts from
        // the form not yet stamped.
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET ABPrintDate = NULL, ABPrintedBy = NULL"));
            step();
        };
        kind.fill = [] {};
        kind.clickSave = [&] {
            QFile::remove(printed());
            shown.CRViewer1->btnPrint->click();
        };
        kind.written = stamped;
        kind.typingKept = [&] { return !QFile::exists(printed()); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
        const ui::LeaveGuard::Unasked unasked;
        form.close();
    });
    ui::showModal(viewer);
}
