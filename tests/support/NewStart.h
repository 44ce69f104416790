#pragma once

// A new start of the program, run by a test as a helper process of its own
// test program (HelperProcess.h) against the instance lock the test holds:
// it takes the place of the copy running as the program's start does, and
// says on standard output how that went.

#include "platform/sys/SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>
#include <optional>

namespace testsupport {

/// The environment variable naming the instance lock a helper works on.
inline constexpr const char *kInstanceLockVariable = "STATION_TEST_INSTANCE_LOCK";

/// The environment of a helper process working on the lock at `lockPath`.
inline QProcessEnvironment instanceLockEnvironment(const QString &lockPath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInstanceLockVariable), lockPath);
    return environment;
}

/// How a new start went, as the helper says it.
inline const char *takeoverName(sys::Takeover how)
{
    switch (how) {
    case sys::Takeover::Taken:
        return "taken";
    case sys::Takeover::EarlierKept:
        return "kept";
    case sys::Takeover::TakenByAnother:
        return "gave way";
    case sys::Takeover::Beside:
        break;
    }
    return "beside";
}

/// Starts as a new start of the program on the lock the test names, and
/// says how it went and which copy it asked or ended ("taken 1234",
/// "kept 1234", "gave way 0"). Nothing when the test names no lock.
inline std::optional<sys::Takeover> startAsTheProgramDoes()
{
    const QByteArray lock = qgetenv(kInstanceLockVariable);
    if (lock.isEmpty())
        return std::nullopt;
    sys::useInstanceLockForTests(QString::fromLocal8Bit(lock));
    qint64 earlier = 0;
    const sys::Takeover how =
        sys::TakeInstanceOver(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), &earlier);
    std::printf("%s %lld\n", takeoverName(how), static_cast<long long>(earlier));
    std::fflush(stdout);
    return how;
}

} // namespace testsupport
