#pragma once

#include "support/ServerClock.h"

#include "support/AppFixture.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"

#include <QCoreApplication>

/// What the tests of the shared checks start from: a stand-in database of the
/// test's own (schema only unless asked), the server's clock at a fixed
/// Saturday morning, clean globals, a script that answers and records every
/// message box, and no form left loaded afterwards.
class ClockHolder
{
protected:
    ServerClock clock;
};

class LookupsTest : protected ClockHolder, public testsupport::AppTest
{
protected:
    explicit LookupsTest(bool withDemoRows = false)
        : AppTest(testsupport::StandInDatabase::Options{withDemoRows, false})
    {
        clock.set(serverNow());
    }
    ~LookupsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The server's date and time the tests run at.
    static QDateTime serverNow() { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }

    /// Turns a named setting on or off and reloads the named settings.
    void setting(const QString &key, const QVariant &value)
    {
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::Parameters().LoadParameters();
    }

    /// Runs a native statement on the test's database (to break a table).
    void breakTable(const QString &sqliteTable)
    {
        db.connection().runNative(QStringLiteral("DROP TABLE \"%1\"").arg(sqliteTable));
    }

    ui::DialogScript script;
};
