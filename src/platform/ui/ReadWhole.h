#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace ui {

/// The words a window says when a read its Save writes back over failed as
/// it opened: its Save stays shut until it is opened again.
QString notReadWholeText();

/// The reads a window's Save writes back over: a list it replaces whole
/// (deleted and written again from what it shows), a record it rewrites
/// field by field. A window whose opening read failed in any of them would
/// write its empty boxes and short lists over stored rows the nurse never
/// saw, so it is read whole or it does not save.
///
/// Each opening (opening()) starts whole; every read of it goes through
/// read(), and the first that fails leaves the window not read whole: the
/// controls it holds (Save, Send) are shut whatever else would open them,
/// the fault is told in its own words and then the window's (once an
/// opening), and the saves it names are refused by every path to them (the
/// program's save watcher asks before each save of the window's click).
/// A later opening, or a read again that runs through, makes it whole
/// again and gives the controls back as the window last wanted them.
///
/// Below every window's own reads the kit holds one more: a form whose Load
/// raised (ui::Form::loadedWhole) is refused every save, in the same words,
/// until it is closed and opened again.
///
///     ui::ReadWhole *whole = new ui::ReadWhole(this, {"frmX.Save"});
///     whole->holds({cmdSave, cmdSend});
///     whole->opening();
///     whole->read([&] { loadList(); }, [](const std::exception &e) { modStart::ShowError(e); });
///     ...
///     if (!whole->allowsSave()) return; // in the save's handler, before its questions
class ReadWhole : public QObject
{
    Q_OBJECT

public:
    /// `saves`: the names its saves run under (db::runSave's `what`, or the
    /// procedure called as a save). `refusal`: its words, where the window
    /// has its own.
    ReadWhole(QWidget *window, QStringList saves, QString refusal = notReadWholeText());
    ~ReadWhole() override;

    /// The controls shut while the window is not read whole.
    void holds(const QList<QWidget *> &controls);
    /// A new opening: what follows is read afresh, and whole until a read fails.
    void opening();
    /// Runs one read of the opening. When it fails, the window is not read
    /// whole; `tell` tells the fault, the window's words follow, and the
    /// answer is false. An error that is no std::exception goes on.
    bool read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell);
    /// A read again after a kept save, as a new opening: a failure leaves
    /// the window not read whole as read() does, told by `tell` alone (the
    /// save kept, the window not read again), never in the window's words,
    /// which right after "saved" would read as the save refused.
    bool readAgainAfterSave(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell);
    /// Whether every read of the last opening ran through.
    bool whole() const { return m_whole; }
    /// Before a save: answers true when the window was read whole; else tells
    /// her the window's words and answers false.
    bool allowsSave() const;
    /// The window's words.
    const QString &refusal() const { return m_refusal; }
    /// The saves it holds, as its window's owner declares them (WindowWork).
    void setSaves(QStringList saves) { m_saves = std::move(saves); }

    /// The held-back window of `object` (the object or the nearest of its
    /// parents with a ReadWhole) whose reads `save` writes back over, when
    /// it is not read whole; nullptr otherwise.
    static const ReadWhole *refusing(const QObject *object, const QString &save);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shut();
    void giveBack();
    /// Whether a held control is offered to her (not hidden by the window).
    bool offersAHeldControl() const;

    QStringList m_saves;
    QString m_refusal;
    bool m_whole = true;
    bool m_told = false;
    bool m_applying = false;
    struct Held
    {
        QPointer<QWidget> control;
        bool wanted = true;
    };
    QList<Held> m_held;
};

} // namespace ui
