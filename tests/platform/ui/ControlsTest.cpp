/*
 * Drives the form controls the way a form and its user would and checks what comes back: return
 * values, signals, texts, and for the check list the pixels it paints. Controls are built locally
 * in the tests, so little carries over between them; the application's style and layout direction
 * are shared, and the last test puts the direction back. Where a pop-up menu waits for a choice, a
 * DialogScript is given the answer beforehand. The painting checks compare a grab of the list with
 * one drawn through a plain Qt delegate, which serves as the reference.
 */
#include "ScriptFailures.h"
#include "support/Settle.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PictureStyle.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ui;

TEST(TabControl, SettingTheTabRaisesClickWithTheTabLeft)
{
    TabControl tabs;
    for (const char *caption : {"&Vital Signs", "&Send Requests", "&Results"})
        tabs.addTab(new QWidget, QString::fromLatin1(caption));
    // Collects the argument of each Click, which is the tab being left, not the one arrived at.
    // From tab 0, going to 2 records 0, setting 2 again records nothing, and going to 1 records 2,
    // hence {0, 2}.
    QList<int> previous;
    QObject::connect(&tabs, &TabControl::Click, [&](int tab) { previous << tab; });
    tabs.setTab(2);
    tabs.setTab(2);
    tabs.setTab(1);
    EXPECT_EQ(previous, (QList<int>{0, 2}));
    EXPECT_EQ(tabs.Tab(), 1);
    tabs.setTabCaption(2, QStringLiteral("Results (3)"));
    EXPECT_EQ(tabs.TabCaption(2), QStringLiteral("Results (3)"));
    tabs.setTabVisible(0, false);
    EXPECT_FALSE(tabs.isTabVisible(0));
}

TEST(TabControl, AnAmpersandBeforeASpaceShowsAsItselfAndTheAccessKeyStays)
{
    TabControl tabs;
    tabs.addTab(new QWidget, QStringLiteral("Vital Signs"));
    tabs.addTab(new QWidget, QStringLiteral("Fluid (In  Out)"));
    // Two ampersands with different meanings: the one before "l" marks Alt+L as the access key,
    // the one before a space is text. TabCaption must give back the string as set, whatever form
    // the tab text takes for Qt.
    const QString caption = QStringLiteral("Vita&l Signs / Fluid (In & Out)");
    tabs.setTabCaption(0, caption);
    EXPECT_EQ(tabs.TabCaption(0), caption);
    EXPECT_EQ(QKeySequence::mnemonic(tabs.tabText(0)), QKeySequence(Qt::ALT | Qt::Key_L));

    // Read as an access key, the ampersand would vanish and leave two spaces.
    tabs.setTabCaption(0, QStringLiteral("Fluid (In & Out)"));
    // Tab 1 holds the very text that would remain if the ampersand were swallowed, two spaces
    // included. A wider tab 0 therefore shows that the ampersand takes up room on screen.
    EXPECT_GT(tabs.tabBar()->tabRect(0).width(), tabs.tabBar()->tabRect(1).width());
    tabs.setTabCaption(1, QStringLiteral("Fluid (In  Out)"));
    EXPECT_EQ(tabs.TabCaption(1), QStringLiteral("Fluid (In  Out)"));
}

TEST(DatePicker, RefusesDatesOutsideItsRangeAndKeepsItsValue)
{
    DatePicker picker;
    picker.setMinDate(QDate(2026, 1, 1));
    picker.setMaxDate(QDate(2026, 12, 31));
    ASSERT_TRUE(picker.setValue(QDateTime(QDate(2026, 6, 15), QTime(8, 30))));
    // The refused dates are the days just outside each end of the range. Both calls return false
    // and leave 06/15/2026 08:30 in place, which the format check below relies on.
    EXPECT_FALSE(picker.setValue(QDateTime(QDate(2025, 12, 31), QTime(8, 30))));
    EXPECT_FALSE(picker.setValue(QDateTime(QDate(2027, 1, 1), QTime(8, 30))));
    EXPECT_EQ(picker.Value().date(), QDate(2026, 6, 15));

    // The "tt" of the custom format has to become Qt's "AP"; the other parts pass through
    // unchanged, so 8:30 reads 08:30 AM.
    picker.setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm tt"));
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
    EXPECT_EQ(picker.text(), QStringLiteral("06/15/2026 08:30 AM"));
}

TEST(CheckListBox, SortedItemsWithCodesAtFixedPlacesAndSeveralChecks)
{
    CheckListBox list;
    list.setSorted(true);
    list.setFixedPitch(true);
    list.resize(400, 200);
    list.show();
    // Description in characters 1-45, department 51-52, code 54-57.
    auto item = [](const QString &name, const QString &dept, const QString &code) {
        // The name is padded to 50 characters, so the department lands on 51-52, a blank on 53 and
        // the code on 54-57. Padding does not cut: a name over 50 characters would push both codes
        // out of their places.
        return name.leftJustified(50, QLatin1Char(' ')) + dept + QLatin1Char(' ') + code;
    };
    list.AddItem(item(QStringLiteral("URINALYSIS"), QStringLiteral("LB"), QStringLiteral("U001")));
    list.AddItem(item(QStringLiteral("CBC"), QStringLiteral("LB"), QStringLiteral("C001")));
    // AddItem returns the row after sorting, not the order of adding: FBS goes between CBC and
    // URINALYSIS, so its row is 1.
    const int fbs = list.AddItem(item(QStringLiteral("FBS"), QStringLiteral("LB"), QStringLiteral("F001")));
    EXPECT_EQ(fbs, 1);
    // Places given to field count from 1 and include both ends. The name comes back with its
    // padding, hence the trim.
    EXPECT_EQ(CheckListBox::field(list.List(0), 1, 45).trimmed(), QStringLiteral("CBC"));
    EXPECT_EQ(CheckListBox::field(list.List(2), 51, 52), QStringLiteral("LB"));
    EXPECT_EQ(CheckListBox::field(list.List(2), 54, 57), QStringLiteral("U001"));
    EXPECT_TRUE(list.font().fixedPitch() || QFontInfo(list.font()).fixedPitch());

    int clicks = 0;
    QObject::connect(&list, &CheckListBox::Click, [&] { ++clicks; });
    // Plain clicks without a modifier key: the second must add its check to the first, while
    // ListIndex follows the last row clicked.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_EQ(list.ListIndex(), 2);

    // Giving an item back: removed and added again, unchecked, in its place.
    const QString text = list.List(0);
    list.RemoveItem(0);
    EXPECT_EQ(list.AddItem(text), 0);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_THROW(list.RemoveItem(9), std::out_of_range);
}

/// The list as the style draws every item afresh, without kept pictures.
QImage drawnAfresh(CheckListBox &list)
{
    // A view does not own its delegate, and the plain one here dies with this function. The list's
    // own delegate must be set again before returning, or the list would be left pointing at a
    // destroyed object.
    QAbstractItemDelegate *kept = list.itemDelegate();
    QStyledItemDelegate afresh;
    list.setItemDelegate(&afresh);
    testsupport::settle();
    const QImage image = list.grab().toImage();
    list.setItemDelegate(kept);
    testsupport::settle();
    return image;
}

TEST(CheckListBox, DrawsEveryLookOfAnItemAsTheStyleDrawsIt)
{
    CheckListBox list;
    list.resize(260, 120);
    for (const char *name : {"COMPLETE BLOOD COUNT", "CHEST PA", "FBS", "ULTRASOUND OF THE WHOLE ABDOMEN", "URINALYSIS",
                             "LIPID PROFILE", "SERUM SODIUM", "SERUM POTASSIUM", "CREATININE"})
        list.AddItem(QString::fromLatin1(name));
    list.show();
    testsupport::settle();

    // Each step changes the look of some items; the list is drawn twice
    // after it (the second time from the pictures the first one kept).
    const struct
    {
        const char *look;
        // The steps build on each other: each starts from the look the one before it left, so
        // their order matters. Row 3, for instance, stays ticked from "ticked" to the end.
        std::function<void()> change;
    } steps[] = {
        {"fresh", [] {}},
        {"ticked", [&] { list.setSelected(1, true); list.setSelected(3, true); }},
        {"current", [&] { list.setListIndex(2); }},
        {"focused", [&] { list.activateWindow(); list.setFocus(); }},
        {"unticked again", [&] { list.setSelected(1, false); }},
        {"disabled", [&] { list.setEnabled(false); }},
        {"enabled", [&] { list.setEnabled(true); }},
        {"another background", [&] {
             // Changes the base colour alone on a copy of the list's palette. A picture kept from
             // before would still show the old background.
             QPalette palette = list.palette();
             palette.setColor(QPalette::Base, QColor(192, 255, 208));
             list.setPalette(palette);
         }},
        {"narrower", [&] { list.resize(150, 120); }},
        {"a name changed", [&] { list.item(1)->setText(QStringLiteral("CHEST LATERAL")); }},
        {"scrolled", [&] { list.scrollToBottom(); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.look);
        step.change();
        testsupport::settle();
        const QImage first = list.grab().toImage();
        const QImage again = list.grab().toImage();
        // Taken last, so that swapping the delegate cannot come between the two grabs that are
        // meant to follow one another.
        const QImage afresh = drawnAfresh(list);
        EXPECT_TRUE(first == afresh);
        EXPECT_TRUE(again == afresh);
    }
    EXPECT_TRUE(list.Selected(3));
    EXPECT_FALSE(list.Selected(1));
}

TEST(CheckListBox, ListFilledAndTickedOnAHiddenTabShowsItsTicksWhenTheTabIsShown)
{
    TabControl tabs;
    auto *list = new CheckListBox;
    tabs.addTab(list, QStringLiteral("&Exams"));
    tabs.addTab(new QWidget, QStringLiteral("&Other"));
    tabs.resize(300, 200);
    const QStringList exams{QStringLiteral("CBC"), QStringLiteral("FBS"), QStringLiteral("URINALYSIS")};
    for (const QString &exam : exams)
        list->AddItem(exam);
    tabs.show();
    testsupport::settle();
    // The reference for both halves of the test: the ticked list must differ from it, and the list
    // with its ticks taken off must match it exactly.
    const QImage unticked = list->grab().toImage();

    // Emptied, filled again and ticked while another tab is in front.
    tabs.setTab(1);
    testsupport::settle();
    // The same names go back in, so the rows differ from the earlier ones in their ticks alone; a
    // picture reused by text would show them unticked.
    list->Clear();
    for (const QString &exam : exams)
        list->AddItem(exam);
    list->setSelected(0, true);
    list->setSelected(2, true);
    tabs.setTab(0);
    testsupport::settle();
    const QImage ticked = list->grab().toImage();
    EXPECT_TRUE(ticked == drawnAfresh(*list));
    // Without this, the comparison above would also pass if neither drawing showed a tick.
    EXPECT_FALSE(ticked == unticked);
    EXPECT_EQ(list->SelCount(), 2);

    // The ticks taken off while hidden are gone when it shows again.
    tabs.setTab(1);
    testsupport::settle();
    list->setSelected(0, false);
    list->setSelected(2, false);
    tabs.setTab(0);
    testsupport::settle();
    EXPECT_TRUE(list->grab().toImage() == unticked);
}

TEST(ListViewStatusBarAndMenus, HoldWhatTheFormsPutInThem)
{
    ListView departments;
    departments.addItem(QStringLiteral("PH"), {QStringLiteral("PHARMACY")});
    departments.addItem(QStringLiteral("CS"), {QStringLiteral("CENTRAL SUPPLY")});
    EXPECT_EQ(departments.itemCount(), 2);
    EXPECT_EQ(departments.itemText(1), QStringLiteral("CS"));
    EXPECT_EQ(departments.subItem(1, 1), QStringLiteral("CENTRAL SUPPLY"));
    EXPECT_EQ(departments.headerItem()->text(1), QStringLiteral("Department"));

    StatusBar status;
    status.setPanelCount(2);
    status.setPanel(1, QStringLiteral("User"));
    // Panels count from 1, and setting one past the end extends the bar: two panels become eight.
    status.setPanel(8, QStringLiteral("Server Name : LIVE"));
    EXPECT_EQ(status.panelCount(), 8);
    EXPECT_EQ(status.Panel(1), QStringLiteral("User"));
    EXPECT_EQ(status.Panel(8), QStringLiteral("Server Name : LIVE"));

    ToolBar toolbar;
    QString pressed;
    QObject::connect(&toolbar, &ToolBar::ButtonClick, [&](const QString &key) { pressed = key; });
    toolbar.addButton(QStringLiteral("Exit"), QStringLiteral("Exit Station    "), QStringLiteral("Exit Application"));
    toolbar.button(QStringLiteral("Exit"))->trigger();
    EXPECT_EQ(pressed, QStringLiteral("Exit"));

    // Report items made at run time, each carrying its number, chosen from a
    // pop-up whose choice is read after it returns.
    QMenu mnuReports;
    mnuReports.setObjectName(QStringLiteral("mnuReports"));
    MenuArray mnuReport(&mnuReports, QStringLiteral("mnuReport"));
    // Loaded as 2, 0, 1, yet the menu must follow the numbers: Kardex first, then the separator
    // that the caption "-" makes, then Census.
    mnuReport.load(2, QStringLiteral("Census"));
    mnuReport.load(0, QStringLiteral("Kardex"));
    mnuReport.load(1, QStringLiteral("-"));
    EXPECT_EQ(mnuReports.actions().value(0)->text(), QStringLiteral("Kardex"));
    EXPECT_TRUE(mnuReports.actions().value(1)->isSeparator());
    int chosen = -1;
    QObject::connect(&mnuReport, &MenuArray::Click, [&](int index) { chosen = index; });
    DialogScript script;
    // The choice is scripted before PopupMenu opens the menu. An item is addressed by the array's
    // name with its number in brackets.
    script.chooseMenu(QStringLiteral("mnuReport(2)"));
    PopupMenu(mnuReports);
    EXPECT_EQ(chosen, 2);
    // Qt checks an action only if it is checkable, so this comes first.
    mnuReport.item(2)->setCheckable(true);
    mnuReport.item(2)->setChecked(true);
    mnuReport.unload(2);
    EXPECT_EQ(mnuReport.count(), 2);

    ImageList images;
    QPixmap blue(4, 4);
    blue.fill(Qt::blue);
    // The two pictures differ in size so that the size tells which one was returned. By number,
    // the first picture added is 1, not 0.
    images.add(QPixmap(2, 2), QStringLiteral("White"));
    images.add(blue, QStringLiteral("Blue"));
    EXPECT_EQ(images.ListImage(QStringLiteral("Blue")).size(), QSize(4, 4));
    EXPECT_EQ(images.ListImage(1).size(), QSize(2, 2));
}

// A workspace asks the style for the same few pictures every time a patient
// opens (a month calendar's arrows, the request lists' signs): the program's
// style decodes each once and hands out the same picture after, the arrows
// of right-to-left writing still their own way.
TEST(PictureStyle, DecodesEachStandardPictureOncePerDirection)
{
    QStyle *style = QApplication::style();
    // The rest of the test is about this style's kept pictures, so it stops here if the
    // application runs with another one.
    ASSERT_NE(qobject_cast<PictureStyle *>(style), nullptr);

    const QIcon first = style->standardIcon(QStyle::SP_MessageBoxWarning);
    ASSERT_FALSE(first.isNull());
    // Equal cache keys mean the very same picture was handed out, not an equal copy decoded again.
    EXPECT_EQ(style->standardIcon(QStyle::SP_MessageBoxWarning).cacheKey(), first.cacheKey());
    EXPECT_NE(style->standardIcon(QStyle::SP_MessageBoxInformation).cacheKey(), first.cacheKey());

    const QImage back = style->standardIcon(QStyle::SP_ArrowBack).pixmap(16, 16).toImage();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QIcon backRtl = style->standardIcon(QStyle::SP_ArrowBack);
    // Asked for while the direction is still right-to-left; after the switch back the style would
    // answer with the other arrow.
    const qint64 againRtl = style->standardIcon(QStyle::SP_ArrowBack).cacheKey();
    // The direction belongs to the whole application, so it is restored before the checks, and
    // later tests do not run mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_NE(backRtl.pixmap(16, 16).toImage(), back);
    EXPECT_EQ(againRtl, backRtl.cacheKey());
    // Asking for the mirrored arrow must not have replaced the kept left-to-right one.
    EXPECT_EQ(style->standardIcon(QStyle::SP_ArrowBack).pixmap(16, 16).toImage(), back);
}
