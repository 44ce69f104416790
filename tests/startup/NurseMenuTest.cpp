// The station menu: which stations it lists, how a pick opens a station, and
// what closing it releases.

#include "support/StartupFixture.h"

#include "patient_list/frmPatientList.h"
#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmNurseMenu.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {

class NurseMenuTest : public StartupTest
{
protected:
    frmNurseMenu &openMenu()
    {
        frmNurseMenu &menu = ui::form<frmNurseMenu>();
        menu.show();
        return menu;
    }

    static QStringList stationIds(const frmNurseMenu &menu)
    {
        QStringList ids;
        for (int row = 1; row < menu.mshStations->Rows(); ++row)
            ids << menu.mshStations->TextMatrix(row, 1);
        return ids;
    }

    /// A real press and double-click on a cell of the grid.
    static void pressAndDoubleClick(ui::FlexGrid &grid, int row, int col)
    {
        QWidget *target = grid.inputWidget(row);
        const QPoint point = grid.cellPoint(row, col);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }
};

} // namespace

TEST_F(NurseMenuTest, NurseOfEveryStationSeesEveryStationAndTheProgramVersion)
{
    logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
    frmNurseMenu &menu = openMenu();

    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Quorbis Corvella 2.7.41"));
    EXPECT_EQ(menu.lblCaption->text(), menu.windowTitle());
    // In the order of their names.
    EXPECT_EQ(stationIds(menu), (QStringList{QStringLiteral("3MW"), QStringLiteral("5PW"), QStringLiteral("4SW")}));
    EXPECT_EQ(menu.mshStations->TextMatrix(1, 2), QStringLiteral("MEDICAL WARD - 3RD FLOOR"));
    EXPECT_EQ(menu.mshStations->Cols(), 3);
    EXPECT_EQ(menu.mshStations->ColWidth(0), 1);
    EXPECT_EQ(menu.mshStations->ColWidth(1), 1000);
    EXPECT_EQ(menu.mshStations->ColWidth(2), 3000);
}

TEST_F(NurseMenuTest, NurseOfSeveralStationsSeesOnlyHerOwn)
{
    logInDirectly(QStringLiteral("10562"), QStringLiteral("918273"));
    frmNurseMenu &menu = openMenu();
    EXPECT_EQ(stationIds(menu), (QStringList{QStringLiteral("3MW"), QStringLiteral("4SW")}));
}

TEST_F(NurseMenuTest, PickOpensTheRowsStationButNotAfterAPressOnTheHeader)
{
    logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
    frmNurseMenu &menu = openMenu();
    ui::DialogScript script;

    pressAndDoubleClick(*menu.mshStations, 0, 1);
    EXPECT_TRUE(menu.HeaderRowClicked);
    EXPECT_FALSE(frmPatientList::loaded());

    // The station's list opens modally above the menu, through the seam.
    script.onModal(QStringLiteral("frmPatientList"), [](QMainWindow &window) {
        ASSERT_EQ(&window, frmPatientList::loaded());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(modStart::StationID, QStringLiteral("4SW"));
        EXPECT_EQ(modStart::StationName, QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
        EXPECT_FALSE(modStart::StationSelected);
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("( SURGICAL WARD - 4TH FLOOR )")));
        // Leaving the station brings the nurse back to the menu.
        static_cast<frmPatientList &>(window).mnuExit->trigger();
    });
    pressAndDoubleClick(*menu.mshStations, 3, 1);
    EXPECT_FALSE(menu.HeaderRowClicked);
    EXPECT_EQ(modStart::StationID, QStringLiteral("4SW"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmPatientList::loaded());
    EXPECT_TRUE(ui::isLoaded<frmNurseMenu>());
    EXPECT_TRUE(menu.isVisible());

    // Enter picks the current row.
    script.onModal(QStringLiteral("frmPatientList"), [](QMainWindow &window) {
        ASSERT_EQ(&window, frmPatientList::loaded());
        EXPECT_EQ(modStart::StationID, QStringLiteral("3MW"));
    });
    menu.mshStations->setRow(1);
    QTest::keyClick(menu.mshStations->view(), Qt::Key_Return);
    EXPECT_EQ(modStart::StationID, QStringLiteral("3MW"));
}

TEST_F(NurseMenuTest, FailingLoadIsReportedAndClosesTheMenu)
{
    logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
    db::registerStandInProcedure(QStringLiteral("STATION..Nurse_Station"),
                                 [](db::StandInSession &, const QVariantList &) -> db::Recordset {
                                     throw db::DbError(QStringLiteral("Station list unavailable"));
                                 });
    ui::DialogScript script;
    script.answer(ui::vbOK);
    openMenu();
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_Station"));

    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().startsWith(QStringLiteral("Station list unavailable")));
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui::isLoaded<frmNurseMenu>());
}

TEST_F(NurseMenuTest, ClosingTheMenuReleasesTheComponentsAndUnloadsEveryForm)
{
    ui::DialogScript script;
    scriptLogin(script, QStringLiteral("10019"), QStringLiteral("260418"));
    script.onModal(QStringLiteral("frmSplash"));
    ASSERT_EQ(modStart::Main(), modStart::StartResult::StationMenuOpened);
    frmNurseMenu *menu = ui::loadedForm<frmNurseMenu>();
    ASSERT_TRUE(menu);
    // The menu closed while a station's list is open over it.
    script.onModal(QStringLiteral("frmPatientList"), [menu](QMainWindow &) {
        ASSERT_TRUE(frmPatientList::loaded());
        QTest::mouseClick(menu->Label2, Qt::LeftButton);
    });
    pressAndDoubleClick(*menu->mshStations, 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
    EXPECT_EQ(modStart::CurrentUser, nullptr);
    EXPECT_EQ(modStart::ResultsActivity, nullptr);
    EXPECT_EQ(modStart::RequestActivity, nullptr);
    EXPECT_EQ(modStart::PatientSearch, nullptr);
    EXPECT_EQ(modStart::DrugListCSR, nullptr);
    EXPECT_EQ(modStart::LabResultViewerObject, nullptr);
    // The rest are left to the end of the program.
    EXPECT_TRUE(modStart::PatientObject);
}

namespace {

/// The window manager maps the list at its own size (645×576, seen once in
/// 21 log-ins by the station menu's path); a moment later it fills the
/// screen again.
void expectFillsTheScreenAfterTheWindowManagerDroppedIt(QWidget &window)
{
    ASSERT_TRUE(window.isVisible());
    window.showNormal();
    window.resize(645, 576);
    QTest::qWait(800);
    EXPECT_TRUE(window.isMaximized());
    const QRect area = window.screen()->availableGeometry();
    EXPECT_GE(window.frameGeometry().width(), area.width() - 2);
    EXPECT_GE(window.frameGeometry().height(), area.height() - 2);
}

// The patient list fills the screen by every path that opens it: the
// station menu's pick (shown modally above the menu) and the log-on's
// default station alike.
TEST_F(NurseMenuTest, ThePatientListFillsTheScreenByEveryPath)
{
    logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
    {
        SCOPED_TRACE("the station menu's pick");
        frmNurseMenu &menu = openMenu();
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmPatientList"), [](QMainWindow &window) {
            expectFillsTheScreenAfterTheWindowManagerDroppedIt(window);
            static_cast<frmPatientList &>(window).mnuExit->trigger();
        });
        pressAndDoubleClick(*menu.mshStations, 3, 1);
        EXPECT_EQ(script.pending(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        SCOPED_TRACE("the log-on's station");
        modStart::StationID = QStringLiteral("3MW");
        modStart::StationName = QStringLiteral("MEDICAL WARD");
        modStart::StationSelected = true;
        frmPatientList &window = frmPatientList::showForStation();
        QCoreApplication::processEvents();
        expectFillsTheScreenAfterTheWindowManagerDroppedIt(window);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
