// What the nurse acts on is what she saw: the ward's list, read again off
// her thread while she chooses, lands while the background thread was held
// as a read behind a short lock holds it. Whatever the answer brings (the
// same rows, a patient added above hers, one above hers gone, hers gone),
// the row chosen, its highlight and its place on the screen stay on her
// patient; Enter, a double-click and the pop-up items open her patient, or
// nothing when he left the list.

#include "PatientListFixture.h"

#include "patient_list/NotificationTile.h"
#include "platform/db/BackgroundThread.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PointerInput.h"
#include "records/frmHAMA.h"
#include "support/HeldBackground.h"
#include "workspace/frmFinal.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

/// How she chose her row before the answer landed.
enum class Way {
    Click,       ///< a click on her row, the list scrolled to it
    Arrows,      ///< Down from the first row
    SearchClick, ///< a click on a row of her search's result
    DoubleClick, ///< the first click of a double-click on a search's row; the second after the answer
};

/// What the answer brings.
enum class Change { Same, AddedAbove, RemovedAbove, HersGone };

class KeyedListTest : public PatientListTest
{
protected:
    KeyedListTest() : PatientListTest(true) {}

    void SetUp() override
    {
        PatientListTest::SetUp();
        // KEY10 .. KEY39, listed by last name; KEY105 and KEY205 wait
        // outside the ward to be admitted above a row of it.
        for (int n = 10; n < 40; ++n)
            addPatient({.idNum = QStringLiteral("T%1").arg(n, 4, 10, QLatin1Char('0')),
                        .lastName = QStringLiteral("KEY%1").arg(n)});
        for (const char *extra : {"105", "205"}) {
            addPatient({.idNum = QStringLiteral("T") + QLatin1String(extra), .lastName = QStringLiteral("KEY") + QLatin1String(extra)});
            moveOut(QStringLiteral("T") + QLatin1String(extra));
        }
        db::BackgroundThread::start();
    }

    void TearDown() override
    {
        db::BackgroundThread::stop();
        PatientListTest::TearDown();
    }

    void moveOut(const QString &idNum)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'OUT' WHERE IDNum = ?"), {idNum});
    }
    void moveIn(const QString &idNum)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'T01' WHERE IDNum = ?"), {idNum});
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
            QTest::qWait(20);
        }
    }

    static int rowOf(const ui::FlexGrid &grid, const QString &idNum)
    {
        for (int row = 1; row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, 1) == idNum)
                return row;
        return -1;
    }

    /// The rows the grid highlights.
    static QList<int> highlighted(const ui::FlexGrid &grid)
    {
        QList<int> rows;
        for (const QModelIndex &index : grid.view()->selectionModel()->selectedRows(1))
            rows << index.row() + 1;
        return rows;
    }
};

struct Case
{
    Way way;
    Change change;
};

QString nameOf(Way way)
{
    switch (way) {
    case Way::Click: return QStringLiteral("a click");
    case Way::Arrows: return QStringLiteral("the arrows");
    case Way::SearchClick: return QStringLiteral("a click on a search's row");
    case Way::DoubleClick: return QStringLiteral("a double-click across the answer");
    }
    return {};
}

QString nameOf(Change change)
{
    switch (change) {
    case Change::Same: return QStringLiteral("the same rows");
    case Change::AddedAbove: return QStringLiteral("a patient added above hers");
    case Change::RemovedAbove: return QStringLiteral("a patient above hers gone");
    case Change::HersGone: return QStringLiteral("her patient gone");
    }
    return {};
}

TEST_F(KeyedListTest, AnAnswerLandingWhileSheChoosesKeepsHerPatientOrChoosesNothing)
{
    QList<Case> cases;
    for (Way way : {Way::Click, Way::Arrows, Way::SearchClick, Way::DoubleClick})
        for (Change change : {Change::Same, Change::AddedAbove, Change::RemovedAbove, Change::HersGone})
            cases << Case{way, change};

    for (const Case &c : cases) {
        SCOPED_TRACE((nameOf(c.way) + QStringLiteral(", ") + nameOf(c.change)).toStdString());
        const bool search = c.way == Way::SearchClick || c.way == Way::DoubleClick;
        // Her patient, one listed above him and the one the answer adds above.
        const QString hers = search ? QStringLiteral("T0024") : QStringLiteral("T0022");
        const QString above = search ? QStringLiteral("T0021") : QStringLiteral("T0011");
        const QString added = search ? QStringLiteral("T205") : QStringLiteral("T105");

        QStringList opened;
        ui::DialogScript script;
        frmPatientList &window = openWindow();
        settle();
        ui::FlexGrid &grid = *window.mshPxList;
        if (search) {
            QTest::keyClicks(window.txtSearch[0], QStringLiteral("KEY2"));
            window.Command1->click();
            ASSERT_EQ(grid.TextMatrix(1, 1), QStringLiteral("T0020"));
        }
        ASSERT_GT(rowOf(grid, hers), 0);

        // Her choice.
        const QPoint at = [&] {
            if (c.way == Way::Arrows) {
                grid.setFocus();
                while (grid.Row() < rowOf(grid, hers))
                    QTest::keyClick(grid.view(), Qt::Key_Down);
                return QPoint();
            }
            if (!search)
                grid.setTopRow(8);
            const QPoint point = grid.cellPoint(rowOf(grid, hers), 2);
            QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, point);
            return point;
        }();
        ASSERT_EQ(grid.chosenRow(), rowOf(grid, hers));
        const int yBefore = grid.cellRect(rowOf(grid, hers), 1).top();
        const int topBefore = grid.TopRow();

        // The list read again on her return to it, held behind another
        // read; the answer lands as she goes on.
        {
            testsupport::HeldBackground held;
            window.Form_Activate();
            switch (c.change) {
            case Change::Same: break;
            case Change::AddedAbove: moveIn(added); break;
            case Change::RemovedAbove: moveOut(above); break;
            case Change::HersGone: moveOut(hers); break;
            }
        }
        settle();
        const int now = rowOf(grid, hers);
        ASSERT_EQ(now < 0, c.change == Change::HersGone);
        if (c.change == Change::AddedAbove)
            ASSERT_GT(rowOf(grid, added), 0) << "the answer did not land";
        if (now > 0) {
            EXPECT_EQ(grid.chosenRow(), now);
            EXPECT_EQ(grid.Row(), now);
            EXPECT_EQ(highlighted(grid), QList<int>{now});
            EXPECT_TRUE(grid.RowIsVisible(now));
            // Her row stays where she saw it, unless the list, at its top,
            // has no row left above to scroll back.
            if (!search && (topBefore > 1 || c.change != Change::RemovedAbove))
                EXPECT_EQ(grid.cellRect(now, 1).top(), yBefore) << "her row moved on the screen";
        } else {
            EXPECT_EQ(grid.chosenRow(), -1);
            EXPECT_EQ(highlighted(grid), QList<int>{});
        }

        // What she then does opens her patient, or nothing: the script
        // expects the forms in turn, and fails on any it did not expect.
        const auto expectHAMA = [&] {
            script.onModal(QStringLiteral("frmHAMA"), [&opened](QDialog &form) {
                opened << QStringLiteral("HAMA ") + static_cast<frmHAMA &>(form).IdNum;
            });
        };
        const auto expectWorkspace = [&] {
            script.onModal(QStringLiteral("frmFinal"), [&opened](QDialog &form) {
                opened << static_cast<frmFinal &>(form).txtId->text();
                ui::unload<frmFinal>();
            });
        };
        if (c.way == Way::DoubleClick) {
            if (now > 0)
                expectWorkspace();
            // The second click, at the point of the first.
            QTest::mouseDClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(opened, now > 0 ? QStringList{hers} : QStringList{});
        } else {
            if (now > 0) {
                expectHAMA();
                expectWorkspace();
            }
            window.mnuHAMA->trigger();
            grid.setFocus();
            QTest::keyClick(grid.view(), Qt::Key_Return);
            const QStringList expected = now > 0 ? QStringList{QStringLiteral("HAMA ") + hers, hers} : QStringList{};
            EXPECT_EQ(opened, expected);
        }
        EXPECT_EQ(script.messages(), QStringList{});

        ui::Forms::unloadAll();
        settle();
        switch (c.change) {
        case Change::Same: break;
        case Change::AddedAbove: moveOut(added); break;
        case Change::RemovedAbove: moveIn(above); break;
        case Change::HersGone: moveIn(hers); break;
        }
    }
}

// Another computer's discharge or admission lands as she comes back to the
// ward (3MW at its top, and 4SW, which the screen holds whole): her hand on
// the list, no patient moves. A patient who left above hers stays in his
// place, greyed; one admitted waits after the others; her own, discharged,
// stays where she saw him, shut. Her hand arriving at her patient's place
// (at once, or a second after) opens her patient by a double-click, by
// Enter and by the menu, or, when he left, opens no one and says so with
// his name. Never the neighbour. Once she has been away from the list a
// moment, it takes its order.
TEST_F(KeyedListTest, AnAnswerLandingUnderHerHandMovesNoPatient)
{
    enum class Where { Top, Fits };
    enum class Then { DoubleClick, SecondDoubleClick, Return, RightClick };
    int tried = 0;
    for (const Where where : {Where::Top, Where::Fits}) {
        for (const Change change : {Change::RemovedAbove, Change::AddedAbove, Change::HersGone}) {
            for (const Then then : {Then::DoubleClick, Then::SecondDoubleClick, Then::Return, Then::RightClick}) {
                const int herRow = 2 + tried % 5;
                const qint64 arrives = QList<qint64>{200, 700, 1000, 2000}.at(tried++ % 4);
                SCOPED_TRACE(QStringLiteral("%1, her row %2, %3, then %4 after %5 ms")
                                 .arg(where == Where::Top ? "the ward at its top" : "a ward its screen holds whole")
                                 .arg(herRow)
                                 .arg(nameOf(change))
                                 .arg(int(then))
                                 .arg(arrives)
                                 .toStdString());
                if (where == Where::Fits) {
                    for (int n = 20; n < 40; ++n)
                        moveOut(QStringLiteral("T%1").arg(n, 4, 10, QLatin1Char('0')));
                }
                QStringList opened;
                ui::DialogScript script;
                frmPatientList &window = openWindow();
                settle();
                ui::FlexGrid &grid = *window.mshPxList;
                QWidget *rows = grid.inputWidget(1);
                ASSERT_EQ(grid.TopRow(), 1);
                if (where == Where::Fits)
                    ASSERT_EQ(grid.view()->verticalScrollBar()->maximum(), 0) << "the ward does not fit";
                else
                    ASSERT_GT(grid.view()->verticalScrollBar()->maximum(), 0) << "the ward fits";
                const QString hers = grid.TextMatrix(herRow, 1);
                const QString above = grid.TextMatrix(herRow - 1, 1);
                const QString herName = grid.TextMatrix(herRow, 2) + QStringLiteral(", ANN");
                QStringList before;
                for (int row = 1; row < grid.Rows() && row <= 12; ++row)
                    before << grid.TextMatrix(row, 1);

                const auto closeWorkspace = [&opened](QDialog &form) {
                    auto &workspace = static_cast<frmFinal &>(form);
                    opened << workspace.txtId->text();
                    workspace.Timer1->stop();
                    ui::unload<frmFinal>();
                };

                testsupport::Pointer pointer;
                const QPoint at = grid.cellPoint(herRow, 2);
                pointer.moveTo(rows, at);
                pointer.click();
                ASSERT_EQ(grid.chosenRow(), herRow);

                switch (change) {
                case Change::AddedAbove: moveIn(QStringLiteral("T105")); break;
                case Change::RemovedAbove: moveOut(above); break;
                case Change::HersGone: moveOut(hers); break;
                default: break;
                }
                window.Form_Activate();
                settle();
                const int now = rowOf(grid, hers);
                ASSERT_EQ(now < 0, change == Change::HersGone) << "the answer did not land";
                // No patient moved on the screen.
                for (int line = 0; line < before.size(); ++line) {
                    const int modelRow = grid.view()->verticalHeader()->logicalIndex(line);
                    EXPECT_EQ(grid.view()->model()->index(modelRow, 1).data().toString(), before[line])
                        << "line " << line + 1 << " moved";
                }
                EXPECT_EQ(grid.leftRows(), change == Change::HersGone      ? QStringList{hers}
                                           : change == Change::RemovedAbove ? QStringList{above}
                                                                            : QStringList{});
                EXPECT_EQ(window.StatusBar1List->text(),
                          now < 0 ? herName + QStringLiteral(" is no longer on this list.") : QString());

                // Her hand at her patient's place, then what she presses.
                ui::FlexGrid::advanceHandClockForTests(arrives);
                pointer.nudge();
                EXPECT_EQ(grid.chosenRow(), now);
                if (now > 0 && then != Then::RightClick) {
                    script.onModal(QStringLiteral("frmFinal"), closeWorkspace);
                    if (then == Then::SecondDoubleClick)
                        script.onModal(QStringLiteral("frmFinal"), closeWorkspace);
                }
                int menus = 0;
                const auto countMenus = [&] {
                    return int(std::count_if(script.shown().begin(), script.shown().end(), [](const ui::ShownDialog &shown) {
                        return shown.kind == ui::DialogKind::PopupMenu;
                    }));
                };
                switch (then) {
                case Then::DoubleClick:
                    pointer.doubleClick();
                    break;
                case Then::SecondDoubleClick:
                    pointer.doubleClick();
                    ui::FlexGrid::advanceHandClockForTests(1500);
                    pointer.doubleClick();
                    break;
                case Then::Return:
                    grid.setFocus();
                    QTest::keyClick(grid.view(), Qt::Key_Return);
                    break;
                case Then::RightClick:
                    if (now > 0)
                        script.chooseMenu(QString());
                    menus = countMenus();
                    pointer.click(Qt::RightButton);
                    menus = countMenus() - menus;
                    break;
                }
                if (then == Then::RightClick)
                    EXPECT_EQ(menus, now > 0 ? 1 : 0) << "a menu came over a patient who left";
                else
                    EXPECT_EQ(opened, now > 0 ? QStringList(then == Then::SecondDoubleClick ? 2 : 1, hers) : QStringList{})
                        << "never the neighbour";
                EXPECT_EQ(grid.chosenRow(), now) << "a press that opened no one changed her choice";
                if (now < 0 && then != Then::RightClick)
                    EXPECT_EQ(grid.leftTold(), herName + QStringLiteral(" is no longer on this list."));
                EXPECT_EQ(script.messages(), QStringList{});
                EXPECT_EQ(script.pending(), 0);

                // Away from the list a moment, in its window: it takes its
                // order.
                window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                pointer.moveTo(window.txtSearch[0], QPoint(5, 5));
                ui::FlexGrid::advanceHandClockForTests(ui::FlexGrid::kHoldMs + 100);
                grid.settleIfAway();
                EXPECT_FALSE(grid.holdingStill());
                EXPECT_EQ(grid.leftRows(), QStringList{});
                EXPECT_EQ(grid.chosenRow(), rowOf(grid, hers));

                ui::Forms::unloadAll();
                settle();
                switch (change) {
                case Change::AddedAbove: moveOut(QStringLiteral("T105")); break;
                case Change::RemovedAbove: moveIn(above); break;
                case Change::HersGone: moveIn(hers); break;
                default: break;
                }
                if (where == Where::Fits) {
                    for (int n = 20; n < 40; ++n)
                        moveIn(QStringLiteral("T%1").arg(n, 4, 10, QLatin1Char('0')));
                }
            }
        }
    }
}

// The line that says the list could not be read again stands where it
// moves no row: as it comes (a busy database) and goes, every patient stays
// where she saw him.
TEST_F(KeyedListTest, TheListNotReadLineMovesNoRow)
{
    frmPatientList &window = openWindow();
    settle();
    ui::FlexGrid &grid = *window.mshPxList;
    const int y = grid.cellRect(3, 1).top();
    const QPoint listAt = grid.mapTo(&window, QPoint(0, 0));
    window.lblListNotRead->setText(QStringLiteral("The list could not be read again (the database did not answer); "
                                                  "the rows shown are from 06:46."));
    window.lblListNotRead->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.mapTo(&window, QPoint(0, 0)), listAt);
    EXPECT_EQ(grid.cellRect(3, 1).top(), y);
    EXPECT_TRUE(window.lblListNotRead->isVisible());
    window.lblListNotRead->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.mapTo(&window, QPoint(0, 0)), listAt);
    EXPECT_EQ(grid.cellRect(3, 1).top(), y);
}

// The notice buttons over the list keep their places as notices come and
// go: a hidden button whose notice the station polls for leaves its place
// empty, so the spot she clicks is the button she saw there, and the list
// under them does not move.
TEST_F(KeyedListTest, TheNoticeButtonsKeepTheirPlacesAsNoticesComeAndGo)
{
    setNamedSetting(QStringLiteral("NurseAcknowledgeNewPx"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseAntimicrobialNotice"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseShowLBAbnormal"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    settle();
    ASSERT_TRUE(window.tmrRoomTransfer->isActive() && window.tmrNewPatients->isActive()
                && window.tmrAntibiotic->isActive() && window.tmrLBAbnormal->isActive());
    const QList<QWidget *> buttons{window.cmdRoomTransferNotification, window.cmdNewPatients, window.cmdAntibiotic,
                                   window.cmdPanicLab, window.txtPanic};
    for (QWidget *button : buttons)
        button->show();
    QCoreApplication::processEvents();
    QMap<QWidget *, QRect> places;
    for (QWidget *button : buttons)
        places[button] = button->geometry();
    const QPoint listOnWindow = window.mshPxList->mapTo(&window, QPoint(0, 0));

    // Each notice goes in turn; the others stay where they were.
    for (QWidget *gone : buttons) {
        SCOPED_TRACE(gone->objectName().toStdString());
        gone->hide();
        QCoreApplication::processEvents();
        for (QWidget *button : buttons) {
            if (button != gone)
                EXPECT_EQ(button->geometry(), places[button]) << button->objectName().toStdString() << " moved";
        }
        gone->show();
    }
    // All gone, then one back: in its own place, the list where it was.
    for (QWidget *button : buttons)
        button->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.mshPxList->mapTo(&window, QPoint(0, 0)), listOnWindow) << "the list moved as the notices went";
    window.cmdAntibiotic->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.cmdAntibiotic->geometry(), places[window.cmdAntibiotic]);
    EXPECT_EQ(window.mshPxList->mapTo(&window, QPoint(0, 0)), listOnWindow);
}

// A search she asks is a new question: its result starts on its first
// row, whatever she chose in the ward before.
TEST_F(KeyedListTest, HerSearchStartsOnItsFirstRow)
{
    ui::DialogScript script;
    frmPatientList &window = openWindow();
    settle();
    ui::FlexGrid &grid = *window.mshPxList;
    QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(3, 2));
    ASSERT_EQ(grid.chosenRow(), 3);
    QTest::keyClicks(window.txtSearch[0], QStringLiteral("KEY3"));
    window.Command1->click();
    EXPECT_EQ(grid.chosenRow(), 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("T0030"));
    EXPECT_EQ(highlighted(grid), QList<int>{1});
}

} // namespace
