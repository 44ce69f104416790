#include "platform/ui/DeferredPage.h"

#include "platform/ui/ErrorBoundary.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

DeferredPage::DeferredPage(std::function<QWidget *(QWidget *parent)> make, std::function<void(QWidget &)> ready, bool scrolled,
                           QWidget *parent)
    : QWidget(parent), m_make(std::move(make)), m_ready(std::move(ready)), m_scrolled(scrolled)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *DeferredPage::contents()
{
    if (m_contents)
        return m_contents;
    // Made within the page (or its scroll area), so that the contents join
    // the window's focus order in one piece.
    QWidget *placed = nullptr;
    QWidget *made = nullptr;
    if (m_scrolled) {
        // A page taller than the window scrolls rather than holding the
        // window at its own height.
        auto *area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        placed = area;
        try {
            made = m_make(area->viewport());
        } catch (...) {
            // No empty scroll area is left behind a page that failed to make.
            delete area;
            throw;
        }
        area->setWidget(made);
    } else {
        made = placed = m_make(this);
    }
    // The contents exist from here on, so that what showing them or `ready`
    // calls reaches them rather than making them again.
    m_contents = made;
    m_placed = placed;
    layout()->addWidget(placed);
    takePlaceInFocusOrder(placed);
    // Shown with the page at once: a layout shows a child added to a shown
    // widget only from the event loop, a moment later.
    placed->show();
    try {
        m_ready(*made);
    } catch (...) {
        // Contents that could not be brought up to date are not kept half
        // ready: the page stays empty and the next need makes them afresh.
        m_contents = nullptr;
        m_placed = nullptr;
        delete placed;
        throw;
    }
    return m_contents;
}

void DeferredPage::discard()
{
    if (!m_placed)
        return;
    // Hidden and out of the layout at once; destroyed from the event loop,
    // as a handler of the contents may be what asked.
    QWidget *placed = m_placed;
    m_placed = nullptr;
    m_contents = nullptr;
    layout()->removeWidget(placed);
    placed->hide();
    placed->deleteLater();
}

namespace {

/// Puts `second` (and a compound widget's own parts) right after `first` in
/// their window's focus order. Qt reorders only widgets that take focus, so
/// either may take it for the moment of the move.
void moveAfter(QWidget *first, QWidget *second)
{
    const Qt::FocusPolicy firstPolicy = first->focusPolicy();
    const Qt::FocusPolicy secondPolicy = second->focusPolicy();
    if (firstPolicy == Qt::NoFocus)
        first->setFocusPolicy(Qt::TabFocus);
    if (secondPolicy == Qt::NoFocus)
        second->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(first, second);
    if (secondPolicy == Qt::NoFocus)
        second->setFocusPolicy(secondPolicy);
    if (firstPolicy == Qt::NoFocus)
        first->setFocusPolicy(firstPolicy);
}

/// A widget whose focus goes to a part of its own (a spin box's line edit):
/// Qt moves its parts with it.
bool isCompound(const QWidget *widget)
{
    const QWidget *proxy = widget->focusProxy();
    return proxy && widget->isAncestorOf(proxy);
}

} // namespace

void DeferredPage::takePlaceInFocusOrder(QWidget *placed)
{
    // Widgets made later join the end of their window's focus order: Tab
    // would go from the page's last box back to the window's first. The
    // contents go right after the page instead, in their own order, where
    // they would stand had they been made with it.
    QList<QWidget *> contents;
    for (QWidget *next = placed; next != window(); next = next->nextInFocusChain()) {
        if (next == placed || placed->isAncestorOf(next))
            contents << next;
        if (next->nextInFocusChain() == placed)
            break;
    }
    QWidget *previous = this;
    QList<const QWidget *> compounds;
    for (QWidget *widget : std::as_const(contents)) {
        if (std::any_of(compounds.cbegin(), compounds.cend(),
                        [widget](const QWidget *compound) { return compound->isAncestorOf(widget); }))
            continue;
        moveAfter(previous, widget);
        if (isCompound(widget))
            compounds << widget;
        previous = widget;
    }
}

void DeferredPage::showEvent(QShowEvent *event)
{
    // The page comes to the front: what cannot be made is reported, and the
    // page stays empty.
    guard(objectName(), [this] { contents(); });
    QWidget::showEvent(event);
}

} // namespace ui
