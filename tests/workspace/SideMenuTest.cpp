// The workspace's side menu: its buttons as designed, the moves that hiding
// and showing some of them cause, the failures of an index without a
// button, its colours and its part in the idle lock; then the states the
// workspace sets up when it opens a patient.

#include "workspace/WorkspaceFixture.h"

#include "platform/ui/Convert.h"
#include "startup/modAutoLock.h"
#include "startup/modStartSettings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

namespace {

// Converts each of the four values by itself, so an expected rectangle rounds position and size
// separately. A right edge converted as one sum (left plus width) could differ from it by a pixel.
QRect twips(int left, int top, int width, int height)
{
    return QRect(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                 ui::twipsToPixelsY(height));
}

// Reads the colour from the button's own palette, not from painted pixels, so the menu need not be
// on screen.
QColor face(const ctrMenu &menu, int index)
{
    return menu.cmdMenu(index)->palette().color(QPalette::Button);
}

// Every test gets a menu of its own, while modStart::ClientName is shared by the whole process and
// has to be put back after each test.
class SideMenuTest : public testsupport::AppTest
{
protected:
    // Runs after a failed assertion too, so a hospital set by one test cannot steer the button
    // moves of the next.
    ~SideMenuTest() override { modStart::ClientName.clear(); }

    /// Top of a button in twips as placed.
    int top(int index) const { return menu.cmdMenu(index)->y(); }
    // Brings a design value to the pixels that QWidget::y() reports, so both sides of a comparison
    // have the same unit.
    static int at(int twipsTop) { return ui::twipsToPixelsY(twipsTop); }

    // Built before the test body runs: a ClientName set inside a test reaches the menu only
    // through later calls.
    ctrMenu menu;
};

struct DesignedButton
{
    // The index is also the button's identity: it appears in the object name, "cmdMenu(12)" for
    // 12, and in every call on the menu.
    int index;
    const char *caption;
    // In twips, relative to the button's parent. The frame starts at 0, 0 in the menu, so the
    // values of buttons 20 and 21, which lie on the menu itself, can be read on the same scale.
    int left, top, width, height;
    // Compared with isHidden(), the button's own flag. The menu is not shown here, so isVisible()
    // would be false for every button.
    bool visible;
    bool enabled;
};

TEST_F(SideMenuTest, ButtonsStartAsDesigned)
{
    // Rows must stay in index order, because the list gathered from them is compared with
    // menu.indexes() as a whole. Some places are used twice, with one of the pair hidden: 12 and
    // 14 at 60, 7260; 13 and 18 at 1440, 7260; 15 and 19 at 70, 8160.
    const QList<DesignedButton> design{
        {0, "Post Charge", 70, 1260, 1305, 975, true, true},
        {1, "Cash Assessment", 1440, 1260, 1305, 975, true, true},
        {2, "Pharmacy", 70, 240, 1305, 975, true, true},
        {3, "Central Supplies", 1440, 240, 1305, 975, true, true},
        {4, "Administered Medicines", 70, 5340, 1305, 975, true, true},
        {5, "         Stop            Medicines", 1440, 5340, 1305, 975, true, true},
        {6, "Discharge Order", 1440, 3300, 1305, 975, true, true},
        {7, "Weight/Height", 70, 4320, 1305, 975, true, true},
        {8, "Adm. Diagnosis", 1440, 2280, 1305, 975, true, true},
        {9, "Room Transfer", 70, 3300, 1305, 975, true, true},
        {10, "Clinical Assessment", 70, 2280, 1305, 975, true, true},
        {11, "New Diet", 1440, 4320, 1305, 975, true, true},
        {12, "Patient List", 60, 7260, 1305, 855, true, false},
        {13, "Exit Station", 1440, 7260, 1305, 855, true, false},
        {14, "Hemo Notice", 60, 7260, 1305, 855, false, true},
        {15, "Ear Care and Eye Care", 70, 8160, 2655, 405, true, true},
        {16, "Level of Care", 1440, 6360, 1305, 855, true, true},
        {17, "Code Blue Log", 60, 6360, 1305, 855, true, true},
        {18, "Reprint Lab Request Form", 1440, 7260, 1305, 855, false, true},
        {19, "Cytology/Surgical Pathology Exam", 70, 8160, 2655, 405, false, true},
        {20, "Medication Record", 70, 8640, 2655, 405, false, true},
        {21, "Parenteral Record", 70, 9120, 2655, 405, false, true},
    };
    QList<int> indexes;
    for (const DesignedButton &b : design) {
        SCOPED_TRACE(b.index);
        indexes << b.index;
        QPushButton *button = menu.cmdMenu(b.index);
        EXPECT_EQ(button->objectName(), QStringLiteral("cmdMenu(%1)").arg(b.index));
        EXPECT_EQ(menu.Caption(b.index), QLatin1String(b.caption));
        EXPECT_EQ(button->geometry(), twips(b.left, b.top, b.width, b.height));
        EXPECT_EQ(!button->isHidden(), b.visible);
        EXPECT_EQ(button->isEnabled(), b.enabled);
        // The two record buttons lie on the menu itself, outside the frame.
        EXPECT_EQ(button->parentWidget(), b.index >= 20 ? static_cast<QWidget *>(&menu) : menu.frmMenu);
    }
    // Catches a button the menu has but the table lacks, which the loop above would pass over.
    EXPECT_EQ(menu.indexes(), indexes);
    // Caption() gives the text with its blanks untouched: 9 blanks, "Stop", 12 blanks and
    // "Medicines" make 34 characters. Only the label inside the button shows it broken into lines.
    EXPECT_EQ(menu.Caption(5).size(), 34);
    EXPECT_EQ(menu.size(), QSize(ui::twipsToPixelsX(2865), ui::twipsToPixelsY(9135)));
    EXPECT_EQ(menu.frmMenu->geometry(), twips(0, 0, 2835, 9615));
}

struct MoveCase
{
    const char *name;
    const char *client;
    // Order counts, and an index may come twice: hiding 17 and showing it again leaves Patient
    // List at 6360 and the log at 7260, not the layout the menu began with.
    QList<QPair<int, bool>> steps; // SetButtonVisible(index, value), in order
    // Only the buttons named here have their top checked; the overlap and edge checks further down
    // cover the others.
    QMap<int, int> tops;           // twips after the steps
};

TEST_F(SideMenuTest, HidingAndShowingMoveTheButtonsBelow)
{
    // The tall buttons of the two columns stand 900 twips apart, so a freed row at 6360 is filled
    // from 7260. The low full-width buttons stand 480 apart: with both records shown, 20 is at
    // 8160, 21 at 8640 and ear and eye care at 9120.
    const QList<MoveCase> cases{
        {"code blue hidden: Patient List moves up", "", {{17, false}},
         {{12, 6360}, {13, 7260}, {14, 7260}, {17, 6360}}},
        {"shown again: Patient List stays, the log takes the row left free", "", {{17, false}, {17, true}},
         {{12, 6360}, {17, 7260}, {14, 7260}}},
        {"level of care hidden: Exit Station moves up", "", {{16, false}},
         {{13, 6360}, {12, 7260}, {18, 7260}}},
        {"ZORV: its own buttons move up instead", "ZORV", {{17, false}, {16, false}, {14, true}, {18, true}},
         {{14, 6360}, {18, 6360}, {12, 7260}, {13, 7260}}},
        {"records shown: under the pathology button, ear and eye care below them", "BELQ", {{20, true}, {21, true}},
         {{19, 8160}, {20, 8160}, {21, 8640}, {15, 9120}}},
        {"pathology shown: ear and eye care in the row below", "ZORV", {{19, true}}, {{19, 8160}, {15, 8640}}},
        {"ZORV with both logs: its own buttons go under the way out, the rest below them", "ZORV",
         {{14, true}, {18, true}, {19, true}}, {{17, 6360}, {16, 6360}, {12, 7260}, {13, 7260}, {14, 8160}, {18, 8160}}},
        {"records hidden again: they stay, ear and eye care goes back up", "ZQ",
         {{20, true}, {21, true}, {20, false}, {21, false}}, {{20, 8160}, {21, 8640}, {15, 8160}}},
        {"hiding the records or showing 16 and 17 moves nothing", "", {{20, false}, {21, false}, {16, true}, {17, true}},
         {{12, 7260}, {13, 7260}, {20, 8640}, {21, 9120}}},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new menu for each case, since moves build on the places left by earlier calls and are
        // not undone by the opposite call.
        ctrMenu fresh;
        // Set for every case, the empty name included, so that the hospital of the case before
        // does not carry over. It comes before the steps because they depend on it.
        modStart::ClientName = QLatin1String(c.client);
        for (const auto &[index, value] : c.steps) {
            fresh.SetButtonVisible(index, value);
            EXPECT_EQ(!fresh.cmdMenu(index)->isHidden(), value);
        }
        for (auto it = c.tops.cbegin(); it != c.tops.cend(); ++it)
            EXPECT_EQ(fresh.cmdMenu(it.key())->y(), at(it.value())) << "button " << it.key();
        // No shown button lies over another or past the menu's edge: each
        // can be clicked.
        for (int index : fresh.indexes()) {
            const QPushButton *button = fresh.cmdMenu(index);
            if (button->isHidden())
                continue;
            // Buttons 20 and 21 have another parent than the rest, so places are mapped to the
            // menu before they are compared.
            const QRect at(button->mapTo(&fresh, QPoint(0, 0)), button->size());
            // Measured against the height after the steps, not the designed one: ear and eye care
            // at 9120 with a height of 405 ends at 9525, past the 9135 the menu starts with.
            EXPECT_LT(at.bottom(), fresh.height()) << "button " << index;
            for (int other : fresh.indexes()) {
                const QPushButton *second = fresh.cmdMenu(other);
                // Hidden buttons are left out because they may rightly share a place with a shown
                // one, as 14 does with 12 in the design.
                if (other != index && !second->isHidden()) {
                    EXPECT_FALSE(at.intersects(QRect(second->mapTo(&fresh, QPoint(0, 0)), second->size())))
                        << "button " << index << " over " << other;
                }
            }
        }
        // The left and right columns keep their places.
        EXPECT_EQ(fresh.cmdMenu(12)->x(), ui::twipsToPixelsX(60));
        EXPECT_EQ(fresh.cmdMenu(13)->x(), ui::twipsToPixelsX(1440));
    }
}

TEST_F(SideMenuTest, TheHospitalIsAskedAtTheMomentOfTheCall)
{
    // Under ZORV, hiding 17 gives the free left row to 14, and 12 stays at 7260.
    modStart::ClientName = QStringLiteral("ZORV");
    menu.SetButtonVisible(17, false);
    // Under the second name, hiding 16 gives the free right row to 13, and 18 stays at 7260. A
    // menu that remembered the first hospital would move 18 instead, so the two halves together
    // prove a fresh look at each call.
    modStart::ClientName = QStringLiteral("QEV");
    menu.SetButtonVisible(16, false);
    EXPECT_EQ(top(14), at(6360));
    EXPECT_EQ(top(12), at(7260));
    EXPECT_EQ(top(13), at(6360));
    EXPECT_EQ(top(18), at(7260));
}

TEST_F(SideMenuTest, AnIndexWithoutAButtonFailsAndChangesNothing)
{
    // Puts visibility, enabled state, caption, colour and top of each button into one text, so a
    // single comparison shows whether any failed call left a trace.
    auto snapshot = [this] {
        QStringList state;
        for (int index : menu.indexes()) {
            const QPushButton *button = menu.cmdMenu(index);
            state << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(index)
                         .arg(button->isHidden())
                         .arg(button->isEnabled())
                         .arg(menu.Caption(index))
                         .arg(face(menu, index).name())
                         .arg(button->y());
        }
        return state;
    };
    const QStringList before = snapshot();
    // The nearest indexes outside the range on both sides: the last button is 21.
    for (int index : {22, -1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(menu.SetButtonVisible(index, false), std::out_of_range);
        EXPECT_THROW(menu.cmdMenuEnable(index, false), std::out_of_range);
        EXPECT_THROW(menu.cmdMenuBackColor(index, 0xC0FFFF), std::out_of_range);
        EXPECT_THROW(menu.cmdMenuCaption(index, QStringLiteral("X")), std::out_of_range);
        EXPECT_THROW(menu.cmdMenu_Click(index), std::out_of_range);
        EXPECT_THROW(menu.Caption(index), std::out_of_range);
    }
    // A colour that is no 32-bit number fails the same way.
    EXPECT_THROW(menu.cmdMenuBackColor(8, QStringLiteral("yellow")), std::invalid_argument);
    // An empty QVariant is refused like a text that is no number; it does not count as colour 0,
    // which would be black.
    EXPECT_THROW(menu.cmdMenuBackColor(8, QVariant()), std::invalid_argument);
    // 0x100000000 is one more than the largest unsigned 32-bit number, so it must be refused, not
    // cut down to 0.
    EXPECT_THROW(menu.cmdMenuBackColor(8, qint64(0x100000000LL)), std::overflow_error);
    // Button 8 exists, so this also shows that a refused colour leaves the button's former colour
    // in place.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SideMenuTest, ColoursAreColourNumbers)
{
    // System colours are expected from the palette in force, so the test does not depend on the
    // desktop's theme.
    const QPalette application = QApplication::palette();
    // The lowest byte is red and the third is blue: 0xC0FFFF gives red FF, green FF and blue C0, a
    // light yellow.
    menu.cmdMenuBackColor(8, 0xC0FFFF);
    EXPECT_EQ(face(menu, 8), QColor(0xFF, 0xFF, 0xC0));
    // A system colour, as the unsigned number or its signed 32-bit form.
    menu.cmdMenuBackColor(8, qint64(ui::vbMenuBar));
    EXPECT_EQ(face(menu, 8), application.color(QPalette::Window));
    // Back to yellow first: were the menu bar and button colours alike in this palette, the next
    // check could otherwise pass on the colour already there.
    menu.cmdMenuBackColor(8, 0xC0FFFF);
    // As a signed number this is -2147483633, which must name the same system colour as
    // 0x8000000F.
    menu.cmdMenuBackColor(8, qint32(0x8000000F));
    EXPECT_EQ(face(menu, 8), application.color(QPalette::Button));
    // A text holding a number is accepted: 255 is 0x0000FF, so only the red byte is full.
    menu.cmdMenuBackColor(8, QStringLiteral("255"));
    EXPECT_EQ(face(menu, 8), QColor(Qt::red));
    // Only that button.
    EXPECT_EQ(face(menu, 6), application.color(QPalette::Button));
}

TEST_F(SideMenuTest, CaptionsAndStatesAreSetOneButtonAtATime)
{
    menu.cmdMenuCaption(8, QStringLiteral("Diagnosis and Chief Complaint"));
    menu.cmdMenuEnable(12, true);
    menu.cmdMenuEnable(9, false);
    EXPECT_EQ(menu.Caption(8), QStringLiteral("Diagnosis and Chief Complaint"));
    EXPECT_TRUE(menu.cmdMenu(12)->isEnabled());
    // Its neighbour 12 has just been enabled; 13 must keep the disabled state it was designed
    // with.
    EXPECT_FALSE(menu.cmdMenu(13)->isEnabled());
    EXPECT_FALSE(menu.cmdMenu(9)->isEnabled());
    // The caption shows in the button: blanks the designer put in break it
    // into lines.
    const auto *shown = menu.cmdMenu(5)->findChild<QLabel *>(QStringLiteral("caption"));
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(shown, nullptr);
    // The leading blanks are dropped and the long run in the middle becomes one line break, while
    // single blanks, as in the caption of button 8, stay as they are.
    EXPECT_EQ(shown->text(), QStringLiteral("Stop\nMedicines"));
    EXPECT_EQ(menu.cmdMenu(8)->findChild<QLabel *>(QStringLiteral("caption"))->text(),
              QStringLiteral("Diagnosis and Chief Complaint"));
    // The three full-width buttons show their caption only.
    EXPECT_NE(menu.cmdMenu(0)->findChild<QLabel *>(QStringLiteral("picture")), nullptr);
    EXPECT_EQ(menu.cmdMenu(20)->findChild<QLabel *>(QStringLiteral("picture")), nullptr);
}

TEST_F(SideMenuTest, EveryCaptionReadsWholeOnItsButton)
{
    // The longest caption a setting gives the diagnosis button.
    menu.cmdMenuCaption(8, QStringLiteral("Diagnosis and Chief Complaint"));
    // Hidden buttons are measured too, since a hospital or a setting can bring them into view.
    for (int index = 0; index <= 21; ++index) {
        QPushButton *button = menu.cmdMenu(index);
        // The menu is never shown here, so the layout has to be run by hand before the label has
        // its real size.
        button->layout()->activate();
        const auto *caption = button->findChild<QLabel *>(QStringLiteral("caption"));
        ASSERT_NE(caption, nullptr);
        SCOPED_TRACE(caption->text().toStdString());
        const QRect room = caption->contentsRect();
        // Wraps the text at the label's width. Too many lines make the result taller than the
        // room, and one word that is too long makes it wider, so both measures are checked.
        const QRect needed =
            QFontMetrics(caption->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption->text());
        EXPECT_LE(needed.height(), room.height());
        EXPECT_LE(needed.width(), room.width());
    }
}

// At ZORV with both logs shown its own buttons go under the way out and its
// pathology button under them: ear and eye care then shares the pathology
// button's row, half each, so that it stays within the menu's frame (on the
// screen of a 1366x768 laptop), both captions whole; once the pathology
// button goes, ear and eye care takes a whole row of its own again.
TEST_F(SideMenuTest, OnACrowdedMenuEarAndEyeCareSharesTheRowAboveAndStaysInTheFrame)
{
    modStart::ClientName = QStringLiteral("ZORV");
    // The two tall buttons go to 8160 and end at 9015, which puts the pathology button at 9060. A
    // further row 480 below would be 9540 and end at 9945, past the frame's 9615; shared, the row
    // ends at 9465.
    for (int index : {14, 18, 19})
        menu.SetButtonVisible(index, true);
    const QPushButton *care = menu.cmdMenu(15);
    const QPushButton *pathology = menu.cmdMenu(19);
    EXPECT_EQ(care->y(), pathology->y());
    EXPECT_EQ(pathology->x() + pathology->width(), care->x());
    // The full width is converted once and compared with the sum of both halves, so no pixel may
    // be lost when an odd width is split.
    EXPECT_EQ(pathology->width() + care->width(), twips(70, 0, 2655, 0).width());
    // QRect::bottom() is the last row inside the rectangle; one more gives the edge itself.
    EXPECT_LE(care->geometry().bottom() + 1, at(9615));
    for (int index : {15, 19}) {
        QPushButton *button = menu.cmdMenu(index);
        button->layout()->activate();
        const auto *caption = button->findChild<QLabel *>(QStringLiteral("caption"));
        SCOPED_TRACE(caption->text().toStdString());
        const QRect room = caption->contentsRect();
        const QRect needed =
            QFontMetrics(caption->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption->text());
        EXPECT_LE(needed.height(), room.height());
        EXPECT_LE(needed.width(), room.width());
    }
    // Hiding the pathology button must give back the full width as well as the left edge, not only
    // leave the row where it was.
    menu.SetButtonVisible(19, false);
    EXPECT_EQ(care->geometry(), twips(70, 9060, 2655, 405));
}

TEST_F(SideMenuTest, PointerOverAButtonCountsForTheIdleLock)
{
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 30));
    // A clock that stands still lets the recorded time be compared exactly.
    modStart::setLocalClockForTests([now] { return now; });
    auto moveOver = [this](int index) {
        // No mouse button is held: passing over a menu button is enough to count as activity.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Delivered at once, without the event queue, so the recorded time can be read right
        // after.
        QCoreApplication::sendEvent(menu.cmdMenu(index), &move);
    };

    // An invalid time marks "nothing recorded", which tells an ignored move from one that stored a
    // time.
    modStart::LastActivityTime = QDateTime();
    moveOver(4);
    EXPECT_FALSE(modStart::LastActivityTime.isValid()); // the idle lock is off

    db.insert(QStringLiteral("STATION..tbNurseSetup"),
              QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseAutoLock")},
                          {QStringLiteral("value"), QStringLiteral("1")},
                          {QStringLiteral("status"), QStringLiteral("1")}});
    // Loaded after the row is inserted, so that the new setting is read before the second move.
    modStart::Parameters().LoadParameters();
    moveOver(4);
    EXPECT_EQ(modStart::LastActivityTime, now);
    // The lock's state is shared by the process. The checks above do not end the test when they
    // fail, so this line is still reached.
    modStart::resetAutoLockForTests();
}

// ---- As the workspace sets the menu up

class WorkspaceMenuTest : public WorkspaceTest
{
protected:
    ~WorkspaceMenuTest() override { modStart::ClientName.clear(); }

    // Takes the name through the database and the settings load, as opposed to setting ClientName
    // directly. The update has no condition, so every row of the table gets the name.
    void hospital(const QString &client)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = ?"), {client});
        modStart::LoadHospitalSettings();
    }

    /// What the menu shows once the patient has loaded: the visible buttons
    /// with their tops in twips, and caption 8 and 6.
    QStringList shownMenu()
    {
        QStringList shown;
        // Has to be set up before open(): the block fills the list while the workspace is open,
        // and the list is returned after open() reports it closed.
        expectWorkspace([&](frmFinal &w) {
            for (int index : w.ctrMenu1->indexes()) {
                const QPushButton *button = w.ctrMenu1->cmdMenu(index);
                // Tops are turned back into twips, so that they can be compared with the design
                // values written in the cases.
                if (!button->isHidden())
                    shown << QStringLiteral("%1@%2").arg(index).arg(ui::pixelsToTwipsY(button->y()));
            }
            // The captions go last, 8 before 6; the caller cuts off the last two entries by
            // position.
            shown << w.ctrMenu1->Caption(8) << w.ctrMenu1->Caption(6);
            // Patient List and Exit Station are designed disabled, so this shows that opening a
            // patient enables them.
            EXPECT_TRUE(w.ctrMenu1->cmdMenu(12)->isEnabled());
            EXPECT_TRUE(w.ctrMenu1->cmdMenu(13)->isEnabled());
        });
        EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), modOpenPatient::Outcome::Closed);
        return shown;
    }
};

struct SetUpCase
{
    const char *name;
    const char *client;
    // Only what differs from "0": the test sets all three settings to that before it applies
    // these.
    QMap<QString, QString> settings;
    const char *shown; // buttons shown at their tops (twips), then the captions of 8 and 6
};

TEST_F(WorkspaceMenuTest, SettingsAndHospitalShapeTheMenu)
{
    // The buttons that stay at their designed tops in every case. The closing bar lets a case's
    // own text be joined on and the whole split in one go.
    const QString rows = QStringLiteral("2@240|3@240|0@1260|1@1260|10@2280|8@2280|9@3300|6@3300|7@4320|11@4320|"
                                        "4@5340|5@5340|");
    const QList<SetUpCase> cases{
        {"both logs shown", "", {{"ShowLevelOfCare", "1"}, {"ShowCodeBlue", "1"}},
         "16@6360|17@6360|12@7260|13@7260|15@8160|Adm. Diagnosis|Discharge Order"},
        {"both logs hidden, diagnosis renamed", "",
         {{"ShowLevelOfCare", "0"}, {"ShowCodeBlue", "0"}, {"NurseMoveFinalDiagnosisMenu", "1"}},
         "12@6360|13@6360|15@8160|Diagnosis and Chief Complaint|Discharge Order"},
        {"ZORV", "ZORV", {{"ShowLevelOfCare", "0"}, {"ShowCodeBlue", "0"}},
         "12@7260|13@7260|14@6360|18@6360|19@8160|15@8640|Adm. Diagnosis|Discharge Order"},
        {"ZORV with both logs: nothing covers the way out", "ZORV", {{"ShowLevelOfCare", "1"}, {"ShowCodeBlue", "1"}},
         "16@6360|17@6360|12@7260|13@7260|14@8160|18@8160|19@9060|15@9060|Adm. Diagnosis|Discharge Order"},
        {"BELQ", "BELQ", {{"ShowLevelOfCare", "1"}, {"ShowCodeBlue", "1"}},
         "16@6360|17@6360|12@7260|13@7260|20@8160|21@8640|15@9120|Adm. Diagnosis|Discharge Order"},
    };
    for (const SetUpCase &c : cases) {
        SCOPED_TRACE(c.name);
        hospital(QLatin1String(c.client));
        // All cases share one database, so without this the renamed diagnosis of the second case
        // would still hold in the ZORV cases.
        for (const char *key : {"ShowLevelOfCare", "ShowCodeBlue", "NurseMoveFinalDiagnosisMenu"})
            setting(QLatin1String(key), QStringLiteral("0"));
        for (auto it = c.settings.cbegin(); it != c.settings.cend(); ++it)
            setting(it.key(), it.value());
        QStringList shown = shownMenu();
        // Compare without regard to the order of the buttons.
        QStringList expected = (rows + QLatin1String(c.shown)).split(u'|');
        // Taken out before sorting, because the order of the two captions tells which button each
        // belongs to.
        const QStringList captions = expected.mid(expected.size() - 2);
        expected.resize(expected.size() - 2);
        const QStringList shownCaptions = shown.mid(shown.size() - 2);
        shown.resize(shown.size() - 2);
        // Sorted as text, so "10@2280" comes before "2@240". That does no harm, as both lists are
        // sorted the same way.
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shownCaptions, captions);
    }
}

TEST_F(WorkspaceMenuTest, MissingComplaintBlinksTheDiagnosisButtonUntilCharted)
{
    // The same patient is opened below; the change must be in place before the workspace loads.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = NULL WHERE IDNum = '2610439'"));
    expectWorkspace([](frmFinal &w) {
        // A failure here leaves only this block; the workspace is still opened and its outcome
        // checked.
        ASSERT_TRUE(w.Timer2->isActive());
        QList<QColor> blink;
        for (int tick = 0; tick < 4; ++tick) {
            // The timer's handler is called directly, so the test needs no waiting. Four calls
            // cover two full blinks, and the first one turns the button yellow.
            w.Timer2_Timer();
            blink << face(*w.ctrMenu1, 8);
        }
        const QColor yellow(0xFF, 0xFF, 0xC0);
        const QColor menuColour = ui::colorFromNumber(ui::vbMenuBar);
        EXPECT_EQ(blink, (QList<QColor>{yellow, menuColour, yellow, menuColour}));
    });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), modOpenPatient::Outcome::Closed);
}

} // namespace
