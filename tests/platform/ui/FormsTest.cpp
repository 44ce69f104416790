#include "ScriptFailures.h"

#include "components/KeyPress.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ui;

namespace {

class frmFirst : public Form
{
public:
    frmFirst()
    {
        setObjectName(QStringLiteral("frmFirst"));
        ++created;
    }
    QString Value;
    bool RefuseClose = false;
    static inline int created = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (RefuseClose)
            event->ignore();
        else
            Form::closeEvent(event);
    }
};

class frmSecond : public Form
{
public:
    frmSecond() { setObjectName(QStringLiteral("frmSecond")); }
};

/// A form kept between its uses, as the patient workspace is.
class frmKept : public Form
{
public:
    frmKept()
    {
        setObjectName(QStringLiteral("frmKept"));
        Forms::keep(this);
        connect(this, &Form::Load, this, [this] { ++loads; });
        ++created;
    }
    int loads = 0;
    static inline int created = 0;
};

void settleDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Forms, DefaultInstanceIsMadeOnFirstUseAndUnloadDestroysIt)
{
    Forms::unloadAll();
    frmFirst::created = 0;
    EXPECT_FALSE(isLoaded<frmFirst>());
    EXPECT_EQ(loadedForm<frmFirst>(), nullptr);

    form<frmFirst>().Value = QStringLiteral("kept");
    EXPECT_EQ(form<frmFirst>().Value, QStringLiteral("kept"));
    EXPECT_EQ(frmFirst::created, 1);
    form<frmSecond>();
    EXPECT_EQ(Forms::loaded(), (QList<QWidget *>{&form<frmFirst>(), &form<frmSecond>()}));

    // A shown form whose close handler refuses stays loaded.
    form<frmFirst>().show();
    form<frmFirst>().RefuseClose = true;
    EXPECT_FALSE(unload<frmFirst>());
    EXPECT_TRUE(isLoaded<frmFirst>());
    form<frmFirst>().RefuseClose = false;

    QPointer<frmFirst> old = &form<frmFirst>();
    EXPECT_TRUE(unload<frmFirst>());
    EXPECT_FALSE(isLoaded<frmFirst>());
    EXPECT_EQ(Forms::loaded(), (QList<QWidget *>{&form<frmSecond>()}));
    settleDeletions();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(form<frmFirst>().Value.isEmpty()); // a fresh instance
    EXPECT_EQ(frmFirst::created, 2);

    Forms::unloadAll();
    EXPECT_TRUE(Forms::loaded().isEmpty());
    EXPECT_FALSE(isLoaded<frmSecond>());
}

TEST(Forms, AFormCanUnloadItselfFromItsOwnHandler)
{
    Forms::unloadAll();
    frmFirst &f = form<frmFirst>();
    auto *cmdClose = new QPushButton(&f);
    QObject::connect(cmdClose, &QPushButton::clicked, &f, [] { unload<frmFirst>(); });
    DialogScript script;
    script.onModal(QStringLiteral("frmFirst"), [cmdClose](QDialog &) { cmdClose->click(); });
    showModal(f);
    EXPECT_FALSE(isLoaded<frmFirst>());
    settleDeletions();
}

TEST(Forms, ClosingADefaultInstanceByItsWindowUnloadsIt)
{
    Forms::unloadAll();
    form<frmFirst>().Value = QStringLiteral("typed");
    form<frmFirst>().show();
    form<frmFirst>().close(); // the title bar's close button
    EXPECT_FALSE(isLoaded<frmFirst>());
    EXPECT_FALSE(Forms::loaded().contains(static_cast<QWidget *>(loadedForm<frmFirst>())));
    EXPECT_TRUE(form<frmFirst>().Value.isEmpty()); // the next use starts afresh

    // Closed while shown modally (the script closes what its handler left open).
    DialogScript script;
    script.onModal(QStringLiteral("frmFirst"), [](QDialog &) {});
    showModal(form<frmFirst>());
    EXPECT_FALSE(isLoaded<frmFirst>());
    Forms::unloadAll();
    settleDeletions();
}

TEST(Forms, AFormTooNarrowForItsTitleIsWidenedAsItShowsAndWhenItsTitleGrows)
{
    const QString longTitle = QStringLiteral("Enter Report Date for Code Blue History");
    struct Case
    {
        const char *what;
        bool fixed;
        QString title;
        bool widened;
    };
    const Case cases[] = {
        {"a fixed-size dialog with a long title", true, longTitle, true},
        {"a resizable dialog with a long title", false, longTitle, true},
        {"a short title that fits", true, QStringLiteral("Date"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form dialog;
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QPushButton(QStringLiteral("&View"), &dialog));
        dialog.setWindowTitle(c.title);
        if (c.fixed)
            dialog.setFixedSize(200, 120);
        else
            dialog.resize(200, 120);
        dialog.show();
        EXPECT_GE(dialog.width(), widthForTitle(c.title));
        EXPECT_EQ(dialog.width() > 200, c.widened);
        EXPECT_EQ(dialog.height(), 120);
        if (c.fixed) {
            EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth());
        }
        dialog.close();
    }

    // A caption set while the dialog is shown.
    Form shown;
    shown.setWindowTitle(QStringLiteral("Date"));
    shown.setFixedSize(200, 120);
    shown.show();
    EXPECT_EQ(shown.width(), 200);
    shown.setWindowTitle(longTitle);
    EXPECT_GE(shown.width(), widthForTitle(longTitle));
    shown.close();
    Forms::unloadAll();
    settleDeletions();
}

TEST(Forms, AWindowOpensWithItsTitleBarAndEdgesOnTheScreen)
{
    // Placed above and left of the screen (as a window placed before its
    // load settled its size may be), it opens with room for its title bar.
    Form dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("&Close"), &dialog));
    dialog.setWindowTitle(QStringLiteral("Edit Final Diagnosis"));
    dialog.setGeometry(QRect(-60, -40, 300, 200));
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_GE(dialog.geometry().left(), area.left());
    EXPECT_GT(dialog.geometry().top(), area.top());
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    dialog.close();

    // Past the bottom right corner, it comes back inside.
    Form low;
    low.setGeometry(QRect(area.right() - 50, area.bottom() - 50, 300, 200));
    low.show();
    EXPECT_LE(low.geometry().right(), area.right());
    EXPECT_LE(low.geometry().bottom(), area.bottom());
    low.close();

    // Where it fits, it stays where it was put.
    Form placed;
    placed.setGeometry(QRect(area.left() + 100, area.top() + 100, 300, 200));
    placed.show();
    EXPECT_EQ(placed.geometry().topLeft(), area.topLeft() + QPoint(100, 100));
    placed.close();
    Forms::unloadAll();
    settleDeletions();
}

// A window the window manager mapped at its own size although it was shown
// maximised (as it has done behind the closing log-on box) is maximised
// again once it has shown; one left maximised is left alone.
TEST(Forms, AWindowShownMaximisedIsMaximisedAgainWhenTheWindowManagerDroppedIt)
{
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped by the window manager" : "kept");
        QWidget window;
        window.setObjectName(QStringLiteral("frmMaximised"));
        ui::showMaximizedForSure(window);
        QCoreApplication::processEvents();
        if (dropped)
            window.showNormal();
        QTest::qWait(800);
        EXPECT_TRUE(window.isMaximized());
        const QRect area = window.screen()->availableGeometry();
        EXPECT_GE(window.frameGeometry().width(), area.width() - 2);
    }
}

TEST(Forms, AKeptFormIsParkedByUnloadingAndHandedBackLoadedAgain)
{
    Forms::unloadAll();
    frmKept::created = 0;
    DialogScript script;
    QPointer<frmKept> first = &form<frmKept>();
    for (int use = 1; use <= 3; ++use) {
        // Shown modally and closed by the script, then unloaded by name:
        // parked each time, never destroyed, loaded again at each showing.
        script.onModal(QStringLiteral("frmKept"), [](QDialog &) {});
        showModal(form<frmKept>());
        EXPECT_FALSE(isLoaded<frmKept>());
        EXPECT_TRUE(unload<frmKept>());
        EXPECT_FALSE(Forms::loaded().contains(first.data()));
        settleDeletions();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first->loads, use);
    }
    EXPECT_EQ(&form<frmKept>(), first.data());
    EXPECT_TRUE(isLoaded<frmKept>());
    EXPECT_EQ(frmKept::created, 1);

    // Leaving for good destroys it; the next use builds it afresh.
    EXPECT_TRUE(discard<frmKept>());
    settleDeletions();
    EXPECT_TRUE(first.isNull());
    form<frmKept>();
    EXPECT_EQ(frmKept::created, 2);

    // Unloading every form destroys a parked one too.
    QPointer<frmKept> second = &form<frmKept>();
    unload<frmKept>();
    Forms::unloadAll();
    EXPECT_TRUE(second.isNull());
}

TEST(Forms, ActivateRunsWhenADialogOverTheFormCloses)
{
    Forms::unloadAll();
    frmFirst &main = form<frmFirst>();
    int activations = 0;
    QObject::connect(&main, &Form::Activate, [&] { ++activations; });
    main.show();
    activateForm(&main);
    EXPECT_EQ(activations, 1);
    activateForm(&main); // already the active form: nothing
    EXPECT_EQ(activations, 1);

    DialogScript script;
    // A message box is no form: closing it does not re-activate.
    script.answer(vbOK);
    MsgBox(QStringLiteral("Saved."));
    EXPECT_EQ(activations, 1);

    frmSecond dialog;
    script.onModal(QStringLiteral("frmSecond"), [&](QDialog &) { EXPECT_EQ(activeForm(), &dialog); });
    showModal(dialog);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(activeForm(), &main);
    Forms::unloadAll();
}

TEST(Forms, KeyPreviewRunsBeforeTheControlAndCanRewriteOrSwallow)
{
    Form f;
    auto *txtName = new QLineEdit(&f);
    auto *txtNext = new QLineEdit(&f);
    auto *layout = new QVBoxLayout(&f);
    layout->addWidget(txtName);
    layout->addWidget(txtNext);
    f.show();
    QApplication::setActiveWindow(&f);

    QStringList order;
    KeyPress keyPress;
    KeyHook *preview = KeyHook::preview(&f);
    preview->setSwallowApostrophe(true);
    preview->setEnterAsTab(true);
    QObject::connect(preview, &KeyHook::KeyDown, [&](int &key, int) {
        order << QStringLiteral("form %1").arg(key == Qt::Key_F2 ? "F2" : "key");
        if (key == Qt::Key_F2)
            key = 0;
    });
    QObject::connect(KeyHook::on(txtName), &KeyHook::KeyPress, [&](int &ascii) {
        order << QStringLiteral("control");
        ascii = keyPress.AllUppers(ascii);
    });

    QTest::keyClicks(txtName, QStringLiteral("o'neil"));
    EXPECT_EQ(txtName->text(), QStringLiteral("ONEIL"));
    EXPECT_EQ(order.value(0), QStringLiteral("form key"));
    EXPECT_EQ(order.value(1), QStringLiteral("control"));

    order.clear();
    QTest::keyClick(txtName, Qt::Key_F2);
    EXPECT_EQ(order, (QStringList{"form F2"})); // swallowed before the control

    txtName->setFocus();
    QTest::keyClick(txtName, Qt::Key_Return);
    EXPECT_TRUE(txtNext->hasFocus());
}

TEST(KeyPressComponent, UpperCasesLettersOnlyAndTellsDigits)
{
    const KeyPress keys;
    struct Case
    {
        int typed;
        int upper;
        bool digit;
    };
    const Case cases[] = {{'a', 'A', false}, {'Z', 'Z', false}, {'5', '5', true}, {8, 8, false},
                          {13, 13, false},   {0xF1, 0xD1, false}, {0xDF, 0xDF, false}, {'.', '.', false}};
    for (const Case &c : cases) {
        EXPECT_EQ(keys.AllUppers(c.typed), c.upper) << c.typed;
        EXPECT_EQ(keys.isNumber(c.typed), c.digit) << c.typed;
    }
}
