#pragma once

// Tab pages whose contents are made when first needed. The patient workspace
// opens for every patient a nurse looks at, and most of its tabs are never
// brought to the front for most patients: building them all up front was
// more than half of what opening a patient cost.

#include <QWidget>

#include <functional>
#include <utility>

namespace ui {

/// A page of a tab control whose contents are made the first time the page
/// is shown or the code reaches for them (contents()). Until then the page
/// is empty and costs nothing to lay out, enable or draw.
class DeferredPage : public QWidget
{
    Q_OBJECT

public:
    /// `make` makes the contents as a child of the widget it is given;
    /// `ready` is then handed them, once the page holds them, to bring them
    /// up to date with the form. With `scrolled` the contents scroll inside
    /// the page when they are larger than it.
    DeferredPage(std::function<QWidget *(QWidget *parent)> make, std::function<void(QWidget &)> ready, bool scrolled,
                 QWidget *parent = nullptr);

    /// The contents, made now if they were not yet. When making them or
    /// bringing them up to date throws, the page stays empty and the error
    /// goes to the caller (on show, to the error boundary).
    QWidget *contents();
    bool isBuilt() const { return m_contents != nullptr; }
    /// Lets go of the contents: the page is empty again, and the next need
    /// makes them afresh (a form kept open for the next patient shows
    /// nothing of the last one's).
    void discard();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takePlaceInFocusOrder(QWidget *placed);

    std::function<QWidget *(QWidget *parent)> m_make;
    std::function<void(QWidget &)> m_ready;
    bool m_scrolled;
    QWidget *m_contents = nullptr;
    /// What holds the contents in the page: the contents, or their scroll area.
    QWidget *m_placed = nullptr;
};

/// A form's handle on the contents of a DeferredPage of type T: reaching
/// through it (->, *) makes them when they are not yet made, and ifBuilt()
/// reaches only contents that exist. The form adds page() to its tab control.
template <typename T>
class Deferred
{
public:
    /// `ready` brings a newly made T up to date with the form (the patient,
    /// the settings), as the form's load did for the tabs it had then.
    Deferred(QWidget *parent, std::function<void(T &)> ready, bool scrolled = false)
        : m_page(new DeferredPage([](QWidget *within) { return new T(within); },
                                  [ready = std::move(ready)](QWidget &made) { ready(static_cast<T &>(made)); },
                                  scrolled, parent))
    {
    }

    T *get() const { return static_cast<T *>(m_page->contents()); }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    bool isBuilt() const { return m_page->isBuilt(); }
    void discard() const { m_page->discard(); }
    /// Runs `apply` on the contents when they are made; contents made later
    /// are brought up to date by `ready` instead.
    template <typename F>
    void ifBuilt(F &&apply) const
    {
        if (isBuilt())
            std::invoke(std::forward<F>(apply), *get());
    }
    DeferredPage *page() const { return m_page; }

private:
    DeferredPage *m_page;
};

} // namespace ui
