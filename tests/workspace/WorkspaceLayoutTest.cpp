#include "workspace/WorkspaceFixture.h"
#include "support/CutText.h"
#include "support/Settle.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/DayView.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "records/ClinicalSummaryTab.h"
#include "requests/ScheduleTab.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QPair>
#include <QScrollArea>
#include <QScrollBar>

namespace {

/// Where the workspace put its parts at one window size, in the window's
/// pixels.
struct Placement
{
    QRect tabs;
    QRect sideMenu;
    QRect others; ///< "Other Departments"
    QRect xray;
    QRect orders;
    bool ordersBeside = false;
    int windowWidth = 0;
};

QRect within(const QWidget &window, const QWidget &widget)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

Placement placeAt(frmFinal &workspace, QSize size)
{
    workspace.showNormal();
    workspace.resize(size);
    testsupport::settle();
    Placement placed;
    placed.tabs = within(workspace, *workspace.tabSSTab1);
    placed.sideMenu = within(workspace, *workspace.ctrMenu1);
    placed.others = within(workspace, *workspace.lstListOthers);
    placed.xray = within(workspace, *workspace.lstListXray);
    placed.orders = within(workspace, *workspace.mshflexOrders);
    placed.ordersBeside = workspace.OrdersBesideLists();
    placed.windowWidth = workspace.width();
    return placed;
}

/// The narrowest the window can be once its layouts have taken in the
/// latest texts.
int settledMinimumWidth(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    for (QLayout *layout : window.findChildren<QLayout *>())
        layout->activate();
    window.layout()->activate();
    // The header, tabs and side menu as laid out inside the window's
    // scrolling frame.
    const QWidget *content = window.findChild<QWidget *>(QStringLiteral("fraWorkspace"));
    return (content ? content : &window)->minimumSizeHint().width();
}

/// A screen that holds the workspace's header at its full width, and a
/// wider one.
const QSize narrowScreen(1600, 900);
const QSize wideScreen(2000, 1200);

} // namespace

class WorkspaceLayoutTest : public WorkspaceTest
{
protected:
    void autoResize(bool on)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResolutionAutoResize = ?"), {on ? 1 : 0});
        modStart::LoadHospitalSettings();
    }
};

TEST_F(WorkspaceLayoutTest, TabsFollowTheWindowOnlyWhenTheHospitalAsksForIt)
{
    const QSize designedTabs(ui::twipsToPixelsX(12495), ui::twipsToPixelsY(9015));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "NurseResolutionAutoResize on" : "off");
        autoResize(on);
        Placement narrow;
        Placement wide;
        expectWorkspace([&](frmFinal &workspace) {
            narrow = placeAt(workspace, narrowScreen);
            wide = placeAt(workspace, wideScreen);
        });
        open(QStringLiteral("2610424"), QStringLiteral("00383957"));
        ASSERT_EQ(script.pending(), 0);

        if (!on) {
            // As drawn, whatever the window: the tabs keep their size, the
            // side menu its place beside them, and the orders grid stands
            // under "Other Departments" at its designed height.
            EXPECT_EQ(narrow.tabs.size(), designedTabs);
            EXPECT_EQ(wide.tabs.size(), designedTabs);
            EXPECT_EQ(wide.sideMenu.left(), narrow.sideMenu.left());
            EXPECT_LT(wide.sideMenu.right(), wide.windowWidth - 200) << "the window's spare width stays empty";
            for (const Placement &placed : {narrow, wide}) {
                EXPECT_FALSE(placed.ordersBeside);
                EXPECT_GT(placed.orders.top(), placed.others.bottom());
                EXPECT_EQ(placed.orders.left(), placed.others.left());
                EXPECT_EQ(placed.orders.width(), placed.others.width());
                EXPECT_EQ(placed.orders.height(), ui::twipsToPixelsY(2835));
            }
            EXPECT_EQ(wide.orders, narrow.orders);
            continue;
        }
        // The tabs fill the window up to the side menu, which keeps to the
        // window's right edge.
        EXPECT_EQ(wide.tabs.width() - narrow.tabs.width(), wideScreen.width() - narrowScreen.width());
        EXPECT_EQ(wide.tabs.height() - narrow.tabs.height(), wideScreen.height() - narrowScreen.height());
        for (const Placement &placed : {narrow, wide}) {
            EXPECT_LE(placed.windowWidth - placed.sideMenu.right(), 40);
            EXPECT_LT(placed.tabs.right(), placed.sideMenu.left());
            EXPECT_LE(placed.sideMenu.left() - placed.tabs.right(), 20);
        }
        // Tabs wide enough for the lists' names and the grid hold the
        // orders grid beside the lists, with their full height, and the
        // grid taking the rest; narrower ones keep it under "Other
        // Departments", so that no exam name is cut.
        EXPECT_TRUE(wide.ordersBeside);
        EXPECT_EQ(wide.orders.top(), wide.others.top());
        EXPECT_EQ(wide.orders.bottom(), wide.others.bottom());
        EXPECT_GT(wide.orders.left(), wide.others.right());
        EXPECT_GT(wide.orders.width(), wide.others.width());
    }
}

TEST_F(WorkspaceLayoutTest, TheProfileOpensOnItsFirstPageOnlyWhenLaidOutToTheWindow)
{
    // Without the profile right the profile does not load (a load always
    // opens its first page): what the page shows is the layout's doing.
    rights.remove(QStringLiteral("11"));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "NurseResolutionAutoResize on" : "off");
        autoResize(on);
        int shownPage = -1;
        expectWorkspace([&](frmFinal &workspace) {
            workspace.profileTab->tabPatientProfile->setTab(2);
            workspace.tabSSTab1->setTab(frmFinal::TabProfile);
            shownPage = workspace.profileTab->tabPatientProfile->Tab();
        });
        script.answer(ui::vbOK);
        open(QStringLiteral("2610424"), QStringLiteral("00383957"));
        EXPECT_EQ(shownPage, on ? 0 : 2);
    }
}

// The clinical summary's text takes what the tab gains (its own layout
// stretches it); the operation-schedule request panel ends level with the
// day view beside it, which takes the rest of the width.
TEST_F(WorkspaceLayoutTest, TheClinicalSummaryAndTheScheduleFillTheTabWhenLaidOutToTheWindow)
{
    autoResize(true);
    struct Seen
    {
        QSize tab;
        QRect text, panel, dayView;
    };
    QList<Seen> seen;
    expectWorkspace([&](frmFinal &w) {
        for (const QSize &screen : {narrowScreen, wideScreen}) {
            placeAt(w, screen);
            const auto settle = [] { testsupport::settle(); };
            Seen now;
            w.tabSSTab1->setTab(frmFinal::TabClinicalSummary);
            settle();
            now.tab = w.tabSSTab1->size();
            now.text = within(w, *w.clinicalSummaryTab->rtbClinical);
            w.tabSSTab1->setTab(frmFinal::TabSchedule);
            settle();
            now.panel = within(w, *w.scheduleTab->fraSchedule);
            now.dayView = within(w, *w.scheduleTab->Schedule1);
            seen << now;
            w.tabSSTab1->setTab(frmFinal::TabSendRequests);
        }
    });
    open(QStringLiteral("2610424"), QStringLiteral("00383957"));
    ASSERT_EQ(script.pending(), 0);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    ASSERT_EQ(seen.size(), 2);

    const Seen &narrow = seen[0];
    const Seen &wide = seen[1];
    EXPECT_NEAR(wide.text.width() - narrow.text.width(), wide.tab.width() - narrow.tab.width(), 2);
    EXPECT_NEAR(wide.text.height() - narrow.text.height(), wide.tab.height() - narrow.tab.height(), 2);
    for (const Seen &placed : seen) {
        EXPECT_NEAR(placed.panel.bottom(), placed.dayView.bottom(), 3);
        EXPECT_GT(placed.dayView.width(), placed.tab.width() / 2);
    }
}

// On the wards' 1366x768 screens, the workspace maximised, the operation
// schedule's request stands whole in the tab: every box down to Remarks and
// Save is inside what the workspace shows, none cut at the tab's foot.
TEST_F(WorkspaceLayoutTest, OnALaptopTheScheduleRequestStandsWholeInItsTab)
{
    QStringList cut;
    expectWorkspace([&](frmFinal &w) {
        placeAt(w, QSize(1366, 768 - 40));
        w.tabSSTab1->setTab(frmFinal::TabSchedule);
        testsupport::settle();
        auto *scroller = w.findChild<QScrollArea *>(QStringLiteral("scrWorkspace"));
        ASSERT_NE(scroller, nullptr);
        const QRect shown = within(w, *scroller->viewport());
        const QRect tab = within(w, *w.tabSSTab1);
        const ScheduleTab &schedule = *w.scheduleTab;
        for (const QWidget *box : std::initializer_list<const QWidget *>{
                 schedule.dtpSchedule[0], schedule.cboStartTime, schedule.txtAnesthesiologist[1],
                 schedule.txtScheduleRemarks, schedule.chkClearance, schedule.cmdSaveSchedule[0]}) {
            const QRect at = within(w, *box);
            if (!shown.contains(at) || !tab.contains(at))
                cut << box->objectName();
        }
        w.tabSSTab1->setTab(frmFinal::TabSendRequests);
    });
    open(QStringLiteral("2610424"), QStringLiteral("00383957"));
    ASSERT_EQ(script.pending(), 0);
    EXPECT_EQ(cut, QStringList{});
}

TEST_F(WorkspaceLayoutTest, LongPatientTextsNeverWidenTheWorkspace)
{
    // The pneumonia patient of the demo carries a problem and a droplet
    // precaution; texts as long as a nurse may type stay inside the header
    // and the side menu instead of pushing the window past the screen.
    autoResize(true);
    int plainWidth = 0;
    int longWidth = 0;
    expectWorkspace([&](frmFinal &workspace) {
        workspace.Shape2->show();
        workspace.Label2->show();
        workspace.cmdPrecautions->show();
        workspace.cmdNewPrecautions->show();
        workspace.Label2->setText(QStringLiteral("PNEUMONIA"));
        workspace.cmdNewPrecautions->setText(QStringLiteral("Droplet Precaution"));
        plainWidth = settledMinimumWidth(workspace);
        workspace.Label2->setText(QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK, ON ISOLATION ") +
                                  QString(60, u'X'));
        workspace.cmdNewPrecautions->setText(QStringLiteral("Droplet and Contact Precaution (Airborne Pending)"));
        longWidth = settledMinimumWidth(workspace);
    });
    open(QStringLiteral("2610486"), QStringLiteral("00316427"));
    ASSERT_EQ(script.pending(), 0);
    EXPECT_GT(plainWidth, 0);
    EXPECT_EQ(longWidth, plainWidth);
    EXPECT_LE(longWidth, narrowScreen.width());
}

TEST_F(WorkspaceLayoutTest, TheProblemMarkerStandsOnlyBesideAProblem)
{
    struct Seen
    {
        QString problem;
        bool marker = false;
    };
    const auto seenFor = [&](const QString &idNum, const QString &hospNum) {
        Seen seen;
        expectWorkspace([&](frmFinal &workspace) {
            seen.problem = workspace.Label2->text();
            seen.marker = workspace.Shape2->isVisible();
        });
        open(idNum, hospNum);
        EXPECT_EQ(script.pending(), 0);
        return seen;
    };
    const Seen withProblem = seenFor(QStringLiteral("2610486"), QStringLiteral("00316427"));
    EXPECT_FALSE(withProblem.problem.isEmpty());
    EXPECT_TRUE(withProblem.marker);
    const Seen without = seenFor(QStringLiteral("2610439"), QStringLiteral("00334801"));
    EXPECT_EQ(without.problem, QString());
    EXPECT_FALSE(without.marker);
}

TEST_F(WorkspaceLayoutTest, ALaptopScreenScrollsTheWorkspaceInsteadOfCuttingItOff)
{
    // A 1366 x 768 screen is smaller than the header, the tabs and the side
    // menu as drawn: the window still fits it, and its contents scroll.
    const QSize laptop(1366, 768);
    QSize windowMinimum;
    QSize contents;
    bool scrolls = false;
    expectWorkspace([&](frmFinal &workspace) {
        workspace.showNormal();
        workspace.resize(laptop);
        testsupport::settle();
        windowMinimum = workspace.minimumSizeHint();
        contents = workspace.findChild<QWidget *>(QStringLiteral("fraWorkspace"))->minimumSizeHint();
        auto *scroller = workspace.findChild<QScrollArea *>(QStringLiteral("scrWorkspace"));
        scrolls = scroller && (scroller->horizontalScrollBar()->maximum() > 0 || scroller->verticalScrollBar()->maximum() > 0);
    });
    open(QStringLiteral("2610486"), QStringLiteral("00316427"));
    ASSERT_EQ(script.pending(), 0);
    EXPECT_LE(windowMinimum.width(), laptop.width());
    EXPECT_LE(windowMinimum.height(), laptop.height());
    if (contents.width() > laptop.width() || contents.height() > laptop.height()) {
        EXPECT_TRUE(scrolls) << "contents larger than the window must scroll";
    }
}

TEST_F(WorkspaceLayoutTest, ALaptopScreenShowsTheSideMenuAndThePatientsProblemWholeWithoutScrollingSideways)
{
    // The window maximised on a 1366 x 768 laptop, as the nurse works with
    // the demo's settings and then with the tabs as drawn: the side menu
    // stands whole inside the window, nothing scrolls sideways, and the
    // header reads the patient's problem whole.
    const QSize maximised(1366, 768 - 40);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "NurseResolutionAutoResize on" : "off");
        autoResize(on);
        int sideways = -1;
        QRect menu;
        QRect shown;
        int contentsWidth = 0;
        QString precaution;
        int precautionRoom = 0;
        int precautionNeeds = 0;
        QString problem;
        bool problemShown = false;
        int problemRoom = 0;
        int problemNeeds = 0;
        QStringList widerPages;
        QPair<int, int> upAndDownAfter;
        expectWorkspace([&](frmFinal &workspace) {
            placeAt(workspace, maximised);
            auto *scroller = workspace.findChild<QScrollArea *>(QStringLiteral("scrWorkspace"));
            ASSERT_NE(scroller, nullptr);
            sideways = scroller->horizontalScrollBar()->maximum();
            shown = within(workspace, *scroller->viewport());
            menu = within(workspace, *workspace.ctrMenu1);
            contentsWidth = settledMinimumWidth(workspace);
            precaution = workspace.cmdNewPrecautions->text();
            precautionRoom = workspace.cmdNewPrecautions->contentsRect().width();
            precautionNeeds = workspace.cmdNewPrecautions->fontMetrics().horizontalAdvance(precaution);
            problem = workspace.Label2->text();
            problemShown = workspace.Label2->isVisible() && workspace.Shape2->isVisible();
            problemRoom = workspace.Label2->contentsRect().width();
            problemNeeds = workspace.Label2->fontMetrics().horizontalAdvance(problem);
            // Every tab, and every page of the results (the laboratory's
            // widens itself when first shown), fits as the first; also in a
            // window a little narrower than the screen, as a window manager
            // may place it.
            const auto settledSideways = [&] {
                testsupport::settle();
                return scroller->horizontalScrollBar()->maximum();
            };
            // The tabs made when first opened do not change how far the
            // window scrolls.
            const int upAndDown = scroller->verticalScrollBar()->maximum();
            for (const int width : {maximised.width(), maximised.width() - 16}) {
                workspace.resize(width, maximised.height());
                for (int tab = 0; tab < workspace.tabSSTab1->Tabs(); ++tab) {
                    workspace.tabSSTab1->setTab(tab);
                    if (settledSideways() > 0)
                        widerPages << workspace.tabSSTab1->TabCaption(tab);
                }
                workspace.tabSSTab1->setTab(frmFinal::TabResults);
                for (int page = 0; page < workspace.resultsTab->tabSSTab2->Tabs(); ++page) {
                    workspace.resultsTab->tabSSTab2->setTab(page);
                    if (settledSideways() > 0)
                        widerPages << workspace.resultsTab->tabSSTab2->TabCaption(page);
                }
            }
            workspace.resize(maximised);
            workspace.tabSSTab1->setTab(frmFinal::TabSendRequests);
            settledSideways();
            upAndDownAfter = {upAndDown, scroller->verticalScrollBar()->maximum()};
        });
        open(QStringLiteral("2610486"), QStringLiteral("00316427"));
        ASSERT_EQ(script.pending(), 0);
        EXPECT_EQ(sideways, 0) << "the contents need " << contentsWidth << " pixels";
        EXPECT_EQ(widerPages, QStringList()) << "pages that scroll sideways";
        EXPECT_EQ(upAndDownAfter.second, upAndDownAfter.first) << "the window's scrolling, before and after every tab";
        // The patient's precaution reads whole on its button.
        EXPECT_FALSE(precaution.isEmpty());
        EXPECT_GE(precautionRoom, precautionNeeds) << precaution.toStdString();
        EXPECT_EQ(problem, QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA"));
        EXPECT_TRUE(problemShown);
        EXPECT_GE(problemRoom, problemNeeds) << problem.toStdString();
        EXPECT_TRUE(shown.contains(menu)) << "menu " << menu.left() << ".." << menu.right() << ", window shows "
                                          << shown.left() << ".." << shown.right();
    }
}

TEST_F(WorkspaceLayoutTest, EveryTabAndResultsPageReadsWholeOnALaptop)
{
    // The workspace maximised on a 1366 x 768 laptop for the demo's patient
    // with an x-ray result: no caption, button, column heading or cell of
    // any tab or results page is cut.
    QStringList cut;
    expectWorkspace([&](frmFinal &workspace) {
        placeAt(workspace, testsupport::laptopScreen);
        const auto look = [&](const QString &page) {
            testsupport::settle();
            for (const QString &text : testsupport::cutTexts(workspace))
                cut << page + QStringLiteral(": ") + text;
        };
        for (int tab = 0; tab < workspace.tabSSTab1->Tabs(); ++tab) {
            // The operation schedule's day view draws its bookings in
            // columns of its own, not a grid's: not looked at here.
            if (workspace.tabSSTab1->TabCaption(tab).contains(QLatin1String("Schedule")))
                continue;
            workspace.tabSSTab1->setTab(tab);
            look(workspace.tabSSTab1->TabCaption(tab));
        }
        workspace.tabSSTab1->setTab(frmFinal::TabResults);
        for (int page = 0; page < workspace.resultsTab->tabSSTab2->Tabs(); ++page) {
            workspace.resultsTab->tabSSTab2->setTab(page);
            look(workspace.resultsTab->tabSSTab2->TabCaption(page));
        }
        cut.removeDuplicates();
    });
    open(QStringLiteral("2610439"), QStringLiteral("00334801"));
    ASSERT_EQ(script.pending(), 0);
    EXPECT_EQ(cut, QStringList{}) << cut.join(u'\n').toStdString();
}
