#pragma once

// The idle lock: the nurse's activity stamp, the computer's clock as the
// lock reads it, and the unlock's change of login. The idle timer itself
// belongs to the main window (frmPatientList.tmrIdle); the stand-by screen
// is frmStandBy.

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class clscurrentuser;

namespace db {
class Connection;
}

namespace modStart {

/// Stamps LastActivityTime with the computer's clock when the named setting
/// NurseAutoLock is on; otherwise does nothing.
void TouchAutoLock();

/// The computer's clock (not the server's), as the idle lock reads it.
QDateTime LocalNow();
/// Tests run the idle lock on a clock of their own; an empty one restores
/// the computer's.
void setLocalClockForTests(std::function<QDateTime()> clock);

/// Logs a nurse in through a new current-user component while the present
/// login stays the program's: the connection everything works on is still
/// the present one when this returns. Answers null when nobody logged in
/// (the nurse gave up or was refused, or the component cannot be created,
/// which the nurse has been told).
std::unique_ptr<clscurrentuser> LogInAgain();

/// Whether `user` may work at the station in use (StationID): a nurse of
/// every station may; another needs a nursing login of that station.
/// Asked on the user's own connection. Raises db::DbError when it cannot be.
bool HasStationAccess(clscurrentuser &user);

/// Makes `user` the current user: the shared connection, every companion
/// component and the suite's class container go over to its connection,
/// then the previous login (and its connection) is released.
void TakeOverLogin(std::unique_ptr<clscurrentuser> user);

/// Hands `connection` to every companion component that works on the
/// database.
void HandComponentsConnection(db::Connection &connection);

/// Calls TouchAutoLock for every key press and mouse move that reaches a
/// window `counts` accepts (the main window and the workspace), whichever
/// of its controls has it.
class ActivityWatcher : public QObject
{
public:
    ActivityWatcher(QObject *parent, std::function<bool(const QWidget *window)> counts);
    ~ActivityWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(const QWidget *)> m_counts;
};

/// Forgets the clock a test set (tests only).
void resetAutoLockForTests();

} // namespace modStart
