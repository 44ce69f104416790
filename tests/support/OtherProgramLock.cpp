#include "support/OtherProgramLock.h"

#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <cstdio>

namespace {

const char kFileVariable[] = "STATION_TEST_LOCKED_FILE";

} // namespace

// The other program: takes the file's write lock, says whether it holds
// it, and keeps it until its input ends (the test lets go, or ends).
STATION_TEST_HELPER(OtherProgramHoldsTheFile)
{
    const QByteArray file = qgetenv(kFileVariable);
    sqlite3 *handle = nullptr;
    bool taken = !file.isEmpty() && sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (taken) {
        sqlite3_busy_timeout(handle, 5000);
        taken = sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::printf(taken ? "held\n" : "not held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (taken)
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    return 0;
}

namespace testsupport {

OtherProgramLock::OtherProgramLock(const QString &file) : m_process(std::make_unique<QProcess>())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFileVariable), file);
    m_process->setProcessEnvironment(environment);
    m_process->start(QCoreApplication::applicationFilePath(), helperArguments("OtherProgramHoldsTheFile"));
    if (!m_process->waitForStarted(30000))
        return;
    QByteArray said;
    while (!said.contains('\n') && m_process->waitForReadyRead(30000))
        said += m_process->readAllStandardOutput();
    m_holds = said.startsWith("held\n");
}

OtherProgramLock::~OtherProgramLock()
{
    release();
}

void OtherProgramLock::release()
{
    m_holds = false;
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(30000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

} // namespace testsupport
