// What every form gets from the kit: its load handler once, the keyboard the
// nurses know from Windows, a main window shown modally through the seam,
// and code lists in a font whose characters line up.

#include "ScriptFailures.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ui;

namespace {

// Counts runs of its load handler and can be told to let one fail. The tests read the count to
// tell a first showing from a repeated one.
class frmLoading : public Form
{
public:
    frmLoading()
    {
        setObjectName(QStringLiteral("frmLoading"));
        // Hooked up in the constructor, so the handler is in place before any test can show or
        // load the form.
        ui::connect(this, &Form::Load, this, &frmLoading::Form_Load);
    }
    void Form_Load()
    {
        // Counted before the throw, so a load that fails still counts as a run.
        ++loads;
        if (FailLoad)
            throw std::runtime_error("The settings could not be read.");
    }
    int loads = 0;
    bool FailLoad = false;
};

/// A dialog with a text box, a default, another and a cancel button.
class frmKeys : public Form
{
public:
    frmKeys()
    {
        setObjectName(QStringLiteral("frmKeys"));
        // The name given here is the one the keyboard table uses to find the widget with
        // findChild, and the one a click adds to the pressed list.
        txtName = make<QLineEdit>(this, "txtName");
        cmdSave = make<QPushButton>(this, "cmdSave", "&Save");
        cmdPrint = make<QPushButton>(this, "cmdPrint", "&Print");
        cmdCancel = make<QPushButton>(this, "cmdCancel", "&Cancel");
        using namespace ui::layout;
        Column { txtName, Row { cmdSave, cmdPrint, cmdCancel } }.attachTo(this);
        setDefaultButton(cmdSave);
        setCancelButton(cmdCancel);
        // The lambda copies the button pointer, since the loop variable is gone by the time a
        // click arrives. Names are added in click order, so a key that pressed two buttons, or one
        // button twice, would give a longer list than the table expects.
        for (QPushButton *button : {cmdSave, cmdPrint, cmdCancel})
            QObject::connect(button, &QPushButton::clicked, this, [this, button] { pressed << button->objectName(); });
    }
    QLineEdit *txtName;
    QPushButton *cmdSave;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;
    QStringList pressed;
};

// A plain QMainWindow, not a Form: it has no Load or Activate signal of the kit. That makes it the
// case where showModal gets something that is no QDialog.
class frmStation : public QMainWindow
{
public:
    frmStation()
    {
        // The script's handlers are registered under this object name, so the two must stay the
        // same. The title below is compared with the script's record of the window.
        setObjectName(QStringLiteral("frmStation"));
        setWindowTitle(QStringLiteral("Patient List ( 3MW )"));
    }
};

// Makes a window active both for Qt and for the kit. Without an active window in Qt, setFocus
// would not give QApplication::focusWidget() the widget the key tests need. The activateForm call
// lets the kit know which form is current, which the modal test reads back through activeForm().
void showActive(QWidget &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    activateForm(&form);
}

} // namespace

TEST(FormLoad, RunsOnceOnFirstShowAndAgainOnlyAfterTheFormClosed)
{
    frmLoading dialog;
    EXPECT_EQ(dialog.loads, 0) << "made is not loaded";
    dialog.show();
    EXPECT_EQ(dialog.loads, 1);
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.loads, 1) << "shown again, not loaded again";

    // Closed, it is unloaded: the next showing through the seam loads it
    // again, before the script reaches it.
    dialog.close();
    // The script has to exist before showModal is called, because without one the call waits until
    // somebody closes the window.
    DialogScript script;
    // The handler runs inside showModal, while the dialog is up. The count is already 2 there: one
    // load from the first show, one from this showing after the close. The cast holds because the
    // dialog shown is the frmLoading declared above.
    script.onModal(QStringLiteral("frmLoading"), [](QDialog &shown) {
        EXPECT_EQ(static_cast<frmLoading &>(shown).loads, 2);
    });
    showModal(dialog);
    EXPECT_EQ(dialog.loads, 2);

    // A caller that sets a caption loads it before showing it.
    frmLoading early;
    // The second load() finds the form loaded and does nothing, and so does the load that show()
    // would otherwise bring. The count stays at 1 through all three calls.
    early.load();
    early.load();
    EXPECT_EQ(early.loads, 1);
    early.show();
    EXPECT_EQ(early.loads, 1);

    // A default instance loads once per instance.
    form<frmLoading>().show();
    EXPECT_EQ(form<frmLoading>().loads, 1);
    // Unloading drops the default instance, so the next form<frmLoading>() makes a new one whose
    // count starts at 0. That is why 1 is expected below and not 2.
    unload<frmLoading>();
    form<frmLoading>().show();
    EXPECT_EQ(form<frmLoading>().loads, 1);
    // Default instances outlive the test body, so they are cleared here before another test can
    // meet them.
    Forms::unloadAll();
}

TEST(FormLoad, AFailingLoadHandlerIsReportedAndTheFormStillShows)
{
    QStringList reported;
    // The error arrives as an exception_ptr, which can only be read by throwing it again. The
    // handler's message is then kept together with the place it was reported from.
    setErrorReporter([&](const QString &where, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            reported << where + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    });
    frmLoading form;
    form.FailLoad = true;
    form.show();
    // The reporter holds a reference to the local list, so it is taken away before the list goes.
    // It also comes before the ASSERT, which would leave the test early on failure.
    setErrorReporter(nullptr);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].endsWith(QStringLiteral(": The settings could not be read."))) << reported[0].toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST(FormKeyboard, EnterPressesTheFocusedButtonElseTheDefaultAndEscapeTheCancel)
{
    struct Case
    {
        const char *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList pressed;
    };
    // Return and the keypad's Enter are different keys in Qt, so both are tried. With the focus on
    // cmdPrint only cmdPrint may be pressed, not the default cmdSave as well; Escape goes to
    // cmdCancel wherever the focus is.
    const Case cases[] = {
        {"txtName", Qt::Key_Return, Qt::NoModifier, {"cmdSave"}},
        {"txtName", Qt::Key_Enter, Qt::KeypadModifier, {"cmdSave"}},
        {"cmdPrint", Qt::Key_Return, Qt::NoModifier, {"cmdPrint"}},
        {"cmdPrint", Qt::Key_Enter, Qt::KeypadModifier, {"cmdPrint"}},
        {"cmdCancel", Qt::Key_Return, Qt::NoModifier, {"cmdCancel"}},
        {"cmdSave", Qt::Key_Return, Qt::NoModifier, {"cmdSave"}},
        {"txtName", Qt::Key_Escape, Qt::NoModifier, {"cmdCancel"}},
        {"cmdPrint", Qt::Key_Escape, Qt::NoModifier, {"cmdCancel"}},
    };
    for (const Case &c : cases) {
        // A new form for each row, so the pressed list starts empty and nothing an earlier key did
        // carries over.
        frmKeys form;
        showActive(form);
        auto *focus = form.findChild<QWidget *>(QString::fromLatin1(c.focus));
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(form.pressed, c.pressed) << c.focus << " " << c.key;
    }

    // A default button that cannot be pressed now is not pressed.
    frmKeys form;
    showActive(form);
    form.cmdSave->setEnabled(false);
    QTest::keyClick(form.txtName, Qt::Key_Return);
    EXPECT_TRUE(form.pressed.isEmpty());
}

TEST(FormKeyboard, EscapeLeavesAFormWithoutCancelButtonUnlessItSaysOtherwise)
{
    // -1: the form says nothing, as most lists and dialogs do.
    for (const int escapeCloses : {-1, 0, 1}) {
        SCOPED_TRACE(escapeCloses);
        Form form;
        auto *txtNote = make<QLineEdit>(&form, "txtNote");
        layout::Column { txtNote }.attachTo(&form);
        // With -1 the setter is not called, so the form's own default is tested. 0 passes false
        // and 1 passes true.
        if (escapeCloses >= 0)
            form.setEscapeCloses(escapeCloses == 1);
        showActive(form);
        QTest::keyClick(txtNote, Qt::Key_Escape);
        // Only 0 keeps the form open; -1 and 1 both end with it hidden, so leaving at Escape is
        // the default.
        EXPECT_EQ(form.isVisible(), escapeCloses == 0);
    }
}

// Escape with the focus in a grid does what it does elsewhere in the form:
// it presses the cancel button the form names, else the grid hears it and,
// unless the grid's own handler takes it, the form leaves as Escape leaves it.
TEST(FormKeyboard, EscapeInAGridDoesWhatEscapeDoesElsewhereInTheForm)
{
    struct Case
    {
        const char *name;
        bool withCancel;
        bool gridTakesIt;
        bool escapeCloses;
        int closes;
        QList<int> gridKeys;
        bool stays;
    };
    // In the first row the button wins although Escape may close the form: one click, no key for
    // the grid, and the form stays because the click handler only counts. In the other rows the
    // grid hears the key first, and the form closes only if the key is not taken and escapeCloses
    // is true.
    const Case cases[] = {
        {"cancel button", true, false, true, 1, {}, true},
        {"no cancel button", false, false, true, 0, {Qt::Key_Escape}, false},
        {"the grid's handler takes it", false, true, true, 0, {Qt::Key_Escape}, true},
        {"Escape means nothing in the form", false, false, false, 0, {Qt::Key_Escape}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        auto *grid = make<FlexGrid>(&form, "grdList");
        auto *cmdClose = make<QPushButton>(&form, "cmdClose");
        layout::Column { grid, cmdClose }.attachTo(&form);
        grid->setRows(3);
        grid->setCols(2);
        int closes = 0;
        QObject::connect(cmdClose, &QPushButton::clicked, [&] { ++closes; });
        if (c.withCancel)
            form.setCancelButton(cmdClose);
        form.setEscapeCloses(c.escapeCloses);
        QList<int> gridKeys;
        // The key comes by reference, and setting it to 0 is how a handler takes it. It is
        // recorded before that, so the row where the grid takes it still lists Escape.
        QObject::connect(grid, &FlexGrid::KeyDown, [&](int &key, int) {
            gridKeys << key;
            if (c.gridTakesIt)
                key = 0;
        });
        showActive(form);
        grid->setFocus();
        // Sent to whichever widget really holds the focus, as a typed key would be, which need not
        // be the grid object itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(gridKeys, c.gridKeys);
        EXPECT_EQ(form.isVisible(), c.stays);
    }
}

// A dialog that is no form of the kit rejects at Escape from its grid too.
TEST(FormKeyboard, EscapeInAGridRejectsAPlainDialog)
{
    // QDialog answers Escape with reject() by itself, so the key only has to get from the grid to
    // the dialog.
    QDialog dialog;
    auto *grid = make<FlexGrid>(&dialog, "grdList");
    layout::Column { grid }.attachTo(&dialog);
    grid->setRows(3);
    grid->setCols(2);
    showActive(dialog);
    grid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ModalMainWindow, ScriptDrivesItAndTheFormUnderneathIsActiveAgainAfterIt)
{
    Form menu;
    menu.setObjectName(QStringLiteral("frmMenu"));
    // Counts to 1 when the menu is first shown and to 2 when it becomes active again after the
    // modal window closes.
    int menuActivations = 0;
    QObject::connect(&menu, &Form::Activate, [&] { ++menuActivations; });
    showActive(menu);
    ASSERT_EQ(menuActivations, 1);

    frmStation station;
    DialogScript script;
    // The handler's parameter type matters: it must take a QMainWindow to be run for this window.
    // A handler taking a QDialog is reported instead, as the next test shows.
    script.onModal(QStringLiteral("frmStation"), [&](QMainWindow &window) {
        EXPECT_EQ(&window, &station);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(activeForm(), &station);
        // A box asked from the window takes the next answer.
        script.answer(vbYes);
        EXPECT_EQ(MsgBox(QStringLiteral("Leave the station?"), vbYesNo + vbQuestion), vbYes);
        // Closing the window from inside ends the modal showing, and showModal returns to the
        // test.
        window.close();
    });
    showModal(station);

    EXPECT_FALSE(station.isVisible());
    EXPECT_EQ(station.windowModality(), Qt::NonModal) << "shown modally only this once";
    EXPECT_EQ(activeForm(), &menu);
    EXPECT_EQ(menuActivations, 2);
    // Records stand in the order things opened: the window first, then the box asked from within
    // it.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, DialogKind::Modal);
    EXPECT_EQ(script.shown()[0].formName, QStringLiteral("frmStation"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Patient List ( 3MW )"));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Leave the station?"));

    // Left open by its handler, it is closed as by its close button.
    script.onModal(QStringLiteral("frmStation"));
    showModal(station);
    EXPECT_FALSE(station.isVisible());
    Forms::unloadAll();
}

TEST(ModalMainWindow, AnUnexpectedWindowOrAHandlerForADialogIsReported)
{
    frmStation station;
    {
        // Declared outside the script's scope, so the messages are read only after the script is
        // gone and include what it reports up to its end.
        CapturedScriptFailures failures;
        {
            DialogScript script;
            showModal(station);
            // value(0) gives a default record when nothing was shown, where an index would be out
            // of range.
            EXPECT_FALSE(script.shown().value(0).expected);
        }
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_TRUE(failures.messages[0].startsWith(QStringLiteral("Unexpected modal form: frmStation")));
        EXPECT_FALSE(station.isVisible());
    }
    {
        CapturedScriptFailures failures;
        bool ran = false;
        {
            DialogScript script;
            script.onModal(QStringLiteral("frmStation"), [&ran](QDialog &) { ran = true; });
            showModal(station);
        }
        EXPECT_FALSE(ran);
        // The whole list is compared, so a second message about the same window would fail the
        // test too.
        EXPECT_EQ(failures.messages, QStringList{QStringLiteral("The modal form frmStation is not a QDialog")});
    }
    Forms::unloadAll();
}

TEST(ModalMainWindow, WithoutAScriptTheCallerWaitsUntilTheWindowCloses)
{
    // As the station menu opens a station's list: a window that deletes
    // itself when closed, the nurse leaving it from inside.
    QPointer<frmStation> station = new frmStation;
    // The window must be made with new for this, and the QPointer turns null once it has been
    // deleted.
    station->setAttribute(Qt::WA_DeleteOnClose);
    bool modalWhileOpen = false;
    // Queued before showModal, because that call does not return while the window is open. The
    // timer fires once events are processed inside it, and the handler then closes the window.
    QTimer::singleShot(0, station, [&] {
        modalWhileOpen = station->isVisible() && QApplication::activeModalWidget() == station;
        station->close();
    });
    showModal(*station);
    EXPECT_TRUE(modalWhileOpen);
    // Closing only posts the deletion, and no event loop runs here to carry it out, so the posted
    // event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(station.isNull());
    Forms::unloadAll();
}

TEST(FixedPitchFont, FirstFamilyConfirmedFixedAmongThePreferredThenTheInstalled)
{
    const QStringList preferred{QStringLiteral("monospace"), QStringLiteral("Consolas"),
                                QStringLiteral("DejaVu Sans Mono")};
    struct Case
    {
        const char *machine;
        QStringList installed;
        QStringList fixed;
        QString chosen;
    };
    // In the first row monospace is chosen though it is not installed: a preferred family needs
    // only to be confirmed fixed. In the second it is not confirmed, nor is Consolas, so the third
    // choice wins. With Hack no preferred family passes, and the installed ones are searched.
    const Case cases[] = {
        {"desktop fixed font is fixed", {"DejaVu Sans Mono"}, {"monospace", "DejaVu Sans Mono"}, "monospace"},
        {"desktop fixed font is proportional", {"DejaVu Sans Mono"}, {"DejaVu Sans Mono"}, "DejaVu Sans Mono"},
        {"Windows fonts", {"Consolas", "Courier New"}, {"Consolas", "Courier New"}, "Consolas"},
        {"only an unusual fixed family", {"Hack", "Sans"}, {"Hack"}, "Hack"},
        {"no fixed-pitch family at all", {"Sans", "Serif"}, {}, ""},
    };
    for (const Case &c : cases) {
        // Stands in for the font database, so the rows give the same result on every machine.
        const auto isFixed = [&c](const QString &family) { return c.fixed.contains(family); };
        EXPECT_EQ(firstFixedPitchFamily(preferred, c.installed, isFixed), c.chosen) << c.machine;
    }
}

TEST(FixedPitchFont, CodeListDrawsEveryCharacterWithOneWidth)
{
    CheckListBox list;
    list.setFixedPitch(true);
    EXPECT_TRUE(list.font().fixedPitch());
    const QStringList families = QFontDatabase::families();
    const bool anyFixed = std::any_of(families.cbegin(), families.cend(),
                                      [](const QString &family) { return QFontDatabase::isFixedPitch(family); });
    // The request for a fixed pitch can be checked anywhere, but equal widths need a real fixed
    // font, so the measuring is skipped without one.
    if (!anyFixed)
        GTEST_SKIP() << "this machine has no fixed-pitch font at all";
    const QFontMetricsF metrics(list.font());
    // The width of W is the yardstick for narrow letters, digits, blanks and punctuation alike. In
    // the padded strings below, CBC gets 47 blanks and the 26 characters of the longer name get
    // 24, so blanks must be as wide as letters for both to end at one place.
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
    for (const char c : {'i', 'M', '1', ' ', '.', '-'})
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(c)), width) << c;
    // Codes after a name padded to 50 characters start at one place.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("CBC").leftJustified(50)),
                     metrics.horizontalAdvance(QStringLiteral("URINALYSIS WITH MICROSCOPY").leftJustified(50)));

    // Switching it off must leave nothing of the request behind: the list is back to the
    // application's default font.
    list.setFixedPitch(false);
    EXPECT_EQ(list.font(), QFont());
}
