#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace testsupport {

/// Another program, a process of its own, holding the stand-in file's
/// write lock (`BEGIN EXCLUSIVE`, which keeps readers out too) as the
/// sqlite3 shell does, from the moment this is made until release() or its
/// end. The process is the test program itself, started as a helper.
class OtherProgramLock
{
public:
    explicit OtherProgramLock(const QString &file);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock &) = delete;
    OtherProgramLock &operator=(const OtherProgramLock &) = delete;

    /// Whether the other program took the lock and holds it still.
    bool holds() const { return m_holds; }
    /// The other program lets go of the lock and ends.
    void release();

private:
    std::unique_ptr<QProcess> m_process;
    bool m_holds = false;
};

} // namespace testsupport
