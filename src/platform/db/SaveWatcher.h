#pragma once

#include <QString>

namespace db {

class DbError;

/// Watches the program's saves (runSave) from outside the database layer:
/// the windows use it to ask before a save goes again after one whose
/// COMMIT was lost. It sees only the outermost save, never one inside a
/// caller's transaction, and beforeSave runs before BEGIN: whatever it asks
/// the nurse holds no lock on the server.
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
