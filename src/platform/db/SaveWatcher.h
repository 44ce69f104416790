#pragma once

#include <QString>

namespace db {

class DbError;

/// Watches the program's saves (runSave) from outside the database layer:
/// the windows use it to ask before a save goes again after one whose
/// COMMIT was lost. It sees the outermost save, and of one inside a
/// caller's transaction only that it ran through; beforeSave runs before
/// BEGIN: whatever it asks the nurse holds no lock on the server.
class SaveWatcher
{
public:
    virtual ~SaveWatcher() = default;
    /// Before the save `what` begins its transaction. It may end the save
    /// by throwing; nothing has been written then.
    virtual void beforeSave(const QString &what) = 0;
    /// The save's COMMIT was answered: the save is kept.
    virtual void saveKept(const QString &what) = 0;
    /// The save failed with `error` (rolled back, or in doubt when its
    /// COMMIT went unanswered); the error goes on to the caller.
    virtual void saveFailed(const QString &what, const DbError &error) = 0;
    /// The save ran through inside a caller's transaction that no outer
    /// save holds (a caller's own Transaction): what it wrote stands or
    /// falls with the caller's, and only what follows it on the screen (its
    /// list read again) is the watcher's.
    virtual void savedInCallersTransaction(const QString &what) { (void)what; }
};

namespace detail {
inline SaveWatcher *&saveWatcherSlot()
{
    static SaveWatcher *watcher = nullptr;
    return watcher;
}
} // namespace detail

/// Installs the program's watcher (not owning; nullptr: none).
inline void setSaveWatcher(SaveWatcher *watcher)
{
    detail::saveWatcherSlot() = watcher;
}

inline SaveWatcher *saveWatcher()
{
    return detail::saveWatcherSlot();
}

} // namespace db
