#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/ClickMarks.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/SaveOutcome.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QObject;
class QWidget;

namespace ui {

/// One owner per window: the member through which a window declares each of
/// its saves once, as a handle, runs them, and hands over its background
/// reads. It holds what the window's save path holds (SavePath): what
/// follows its saves (the list read again, the entries cleared, the form
/// left clean), the controls that send them, and the saves themselves, so a
/// save's name is written once, in its declaration, and is the name the
/// program log and the fault sweeps know it by. A save run through the owner
/// belongs to its window: the kit finds the window in hand, not by walking
/// the parents of the control that was clicked.
///
///     class frmX : public ui::Form {
///         ui::WindowWork m_work{this};
///         const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("frmX.Post"));
///     };
///     frmX::frmX(...) {
///         ...
///         m_work.follow({.reread = [this] { ListPosted(); }, .controls = {cmdPost}, .clear = [this] { ClearEntries(); }});
///     }
///     void frmX::cmdPost_Click() {
///         m_work.run(m_post, [&] { ... });
///         ui::MsgBox("Saved.");  // the list is read again after this
///     }
///     m_work.readInBackground<Rows>(QStringLiteral("frmX.poll"), question, read, paint);
class WindowWork
{
public:
    /// A save of the window, declared once (declareSave); runs through run().
    class Save
    {
    public:
        const QString &name() const { return m_name; }

    private:
        friend class WindowWork;
        explicit Save(QString name)
            : m_name(std::move(name))
        {
        }
        QString m_name;
    };

    /// How the window's list follows a declared save.
    enum class Doubt {
        ReadsAgain,  ///< a save in doubt reads the list again at once (the entries stay to look at)
        LeavesTheRow ///< a deletion in doubt leaves its chosen row on the screen to look at
    };

    /// What follows the window's saves (SavePath's reread, controls, clear
    /// and clean): declared once for the window.
    struct FollowUp
    {
        std::function<void()> reread;
        QList<QPointer<QObject>> controls;
        std::function<void()> clear;
        bool clean = false;
    };

    explicit WindowWork(QWidget *window);
    WindowWork(const WindowWork &) = delete;
    WindowWork &operator=(const WindowWork &) = delete;

    /// Declares a save of the window: the only place its name is written.
    Save declareSave(const QString &name, Doubt doubt = Doubt::ReadsAgain);
    /// Declares what follows the window's saves; declared again, replaces it.
    void follow(FollowUp followUp);

    /// Runs `save` on the program's connection (db::runSave), as the window's
    /// own: its doubt, its kept save and what follows them belong to this
    /// window, whichever control's click sent it.
    template <class Body>
    auto run(const Save &save, Body &&body)
    {
        return run(db::shared(), save, std::forward<Body>(body));
    }
    template <class Body>
    auto run(db::Connection &connection, const Save &save, Body &&body)
    {
        const SaveOfWindow owner(m_window);
        return db::runSave(connection, save.name(), std::forward<Body>(body));
    }

    /// Hands a read of the window's to the background thread (ui::readInBackground):
    /// tied to this window, dropped before it runs when the window closes.
    template <class Rows>
    void readInBackground(const QString &what, const Question &question, std::function<Rows()> read,
                          std::function<void(const Rows &)> paint, std::function<void(const std::exception &)> failed = {})
    {
        ui::readInBackground<Rows>(m_window, what, question, std::move(read), std::move(paint), std::move(failed));
    }

private:
    void declarePath();

    QWidget *const m_window;
    FollowUp m_followUp;
    QStringList m_saves;
    QStringList m_keptOnly;
};

} // namespace ui
