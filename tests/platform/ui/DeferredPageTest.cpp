// Tab pages made when first needed: when they are made, how often, where
// they stand, and what a failure leaves.

#include "platform/ui/Controls.h"
#include "platform/ui/DeferredPage.h"
#include "platform/ui/ErrorBoundary.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace ui;

namespace {

/// The window's focus order, from its first widget on.
QList<QWidget *> focusOrder(QWidget &window)
{
    // The focus chain is a ring that leads back to the window, so the walk ends there and leaves
    // the window itself out. Widgets that take no focus are in the ring too.
    QList<QWidget *> order;
    for (QWidget *next = window.nextInFocusChain(); next && next != &window; next = next->nextInFocusChain())
        order << next;
    return order;
}

} // namespace

TEST(DeferredPage, ContentsAreMadeOnceWhenShownOrReachedAndReadyFindsThemThroughTheHandle)
{
    TabControl tabs;
    tabs.addTab(new QWidget, QStringLiteral("Front"));
    int readied = 0;
    Deferred<QLabel> shown(&tabs, [&](QLabel &label) {
        ++readied;
        label.setText(QStringLiteral("ready"));
        // Reaching through the handle while being readied neither makes
        // the contents again nor recurses.
        shown->setObjectName(QStringLiteral("lblShown"));
    });
    Deferred<QLabel> reached(&tabs, [](QLabel &label) { label.setText(QStringLiteral("reached")); });
    tabs.addTab(shown.page(), QStringLiteral("Shown"));
    tabs.addTab(reached.page(), QStringLiteral("Reached"));
    tabs.show();

    // ifBuilt leaves unmade contents unmade: its callback is skipped and applied stays false.
    // Showing the tabs makes neither page, as the front one is current.
    bool applied = false;
    shown.ifBuilt([&](QLabel &) { applied = true; });
    EXPECT_FALSE(applied);
    EXPECT_FALSE(shown.isBuilt());
    EXPECT_FALSE(reached.isBuilt());

    tabs.setTab(1);
    ASSERT_TRUE(shown.isBuilt());
    EXPECT_TRUE(shown->isVisible()); // at once, not from the event loop
    EXPECT_EQ(shown->text(), QStringLiteral("ready"));
    EXPECT_EQ(shown->objectName(), QStringLiteral("lblShown"));
    // The address is kept to tell a return to the tab from a second making; readied staying at 1
    // shows the callback was not repeated either.
    QLabel *made = shown.get();
    tabs.setTab(0);
    tabs.setTab(1);
    EXPECT_EQ(shown.get(), made);
    EXPECT_EQ(readied, 1);
    shown.ifBuilt([&](QLabel &label) { applied = &label == made; });
    EXPECT_TRUE(applied);

    // Reached behind the front page: made, and shown once its page is.
    EXPECT_EQ(reached->text(), QStringLiteral("reached"));
    // Not visible because its page is behind another, yet not hidden in its own right. Had it been
    // left hidden, turning to tab 2 would show an empty page.
    EXPECT_FALSE(reached->isVisible());
    EXPECT_FALSE(reached->isHidden());
    tabs.setTab(2);
    EXPECT_TRUE(reached->isVisible());
}

TEST(DeferredPage, ScrolledContentsSitInAScrollAreaFillingThePage)
{
    TabControl tabs;
    Deferred<QLabel> page(&tabs, [](QLabel &) {}, true);
    tabs.addTab(page.page(), QStringLiteral("Notes"));
    // Using the handle makes the contents without the tabs being shown. A scroll area puts its
    // widget inside a viewport, so the area is two parents up from the label.
    auto *area = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), page.get());
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->parentWidget(), page.page());
}

TEST(DeferredPage, ContentsThatFailToBeReadiedLeaveThePageEmptyAndAreMadeAfreshNextTime)
{
    QStringList reported;
    setErrorReporter([&](const QString &where, std::exception_ptr) { reported << where; });
    // The reporter is global and refers to a local list, so the guard takes it out again however
    // the test is left.
    const auto restore = qScopeGuard([] { setErrorReporter(nullptr); });

    TabControl tabs;
    tabs.addTab(new QWidget, QStringLiteral("Front"));
    int attempts = 0;
    Deferred<QLabel> results(&tabs, [&](QLabel &) {
        if (++attempts == 1)
            throw std::runtime_error("The settings could not be read.");
    });
    // The reporter receives this name as the place of the failure.
    results.page()->setObjectName(QStringLiteral("pagResults"));
    tabs.addTab(results.page(), QStringLiteral("Results"));
    tabs.show();

    tabs.setTab(1);
    EXPECT_EQ(reported, QStringList{QStringLiteral("pagResults")});
    EXPECT_FALSE(results.isBuilt());
    // The label made before the callback threw is already gone, without a turn of the event loop,
    // so nothing of it is in the way of the next attempt.
    EXPECT_TRUE(results.page()->findChildren<QWidget *>().isEmpty());

    // Asking through the handle is the second attempt: attempts goes from 1 to 2, the callback
    // returns, and the single label shows nothing stayed from the first.
    EXPECT_NE(results.get(), nullptr);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(results.page()->findChildren<QLabel *>().size(), 1);
}

namespace {

/// Contents with boxes of their own: a plain box, a compound one (the spin
/// box's focus goes to its own line edit) and one inside a frame.
class Panel : public QWidget
{
public:
    explicit Panel(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(count);
        auto *frame = new QFrame(this);
        last = new QLineEdit(frame);
        layout->addWidget(frame);
    }
    // These initialisers run before the constructor's body, so the boxes join the focus chain as
    // first, count, last.
    QLineEdit *first = new QLineEdit(this);
    QSpinBox *count = new QSpinBox(this);
    QLineEdit *last = nullptr;
};

} // namespace

TEST(DeferredPage, ContentsTakeThePagesPlaceInTheWindowsFocusOrder)
{
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled);
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *tabs = new TabControl(&window);
        Deferred<Panel> page(&window, [](Panel &) {}, scrolled);
        tabs->addTab(new QLineEdit, QStringLiteral("Front"));
        tabs->addTab(page.page(), QStringLiteral("Made later"));
        // Made before the panel is, so panel boxes merely added at the chain's end would come
        // behind it; they have to be moved to their page's place.
        auto *after = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(tabs), static_cast<QWidget *>(after)})
            layout->addWidget(widget);
        window.show();

        tabs->setTab(1);
        const QList<QWidget *> order = focusOrder(window);
        const QList<qsizetype> places{order.indexOf(before), order.indexOf(page->first), order.indexOf(page->count),
                                      order.indexOf(page->last), order.indexOf(after)};
        EXPECT_TRUE(std::is_sorted(places.cbegin(), places.cend())) << places.size();
        // A widget missing from the chain has index -1, and the sort check alone can miss that:
        // -1, 3, 5, 7, 9 is in order.
        EXPECT_FALSE(places.contains(-1));
        // The moves leave each widget's own focus policy as it was.
        EXPECT_EQ(page->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(page.page()->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(page->first->focusPolicy(), QLineEdit().focusPolicy());
    }
}
