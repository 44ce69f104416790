#pragma once

#include "support/ServerClock.h"

#include "support/AppFixture.h"
#include "support/StoredText.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modEncryption.h"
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

    /// The nurse 10231 (access code 482913) of the medical ward logs in.
    void logInNurse()
    {
        db.insert(QStringLiteral("PASSWORD..tbPassWordMain"),
                  QVariantMap{{QStringLiteral("EmployeeID"), QStringLiteral("10231")},
                              {QStringLiteral("DepartmentID"), QStringLiteral("16")},
                              {QStringLiteral("OriginalDepartment"), QStringLiteral("3MW")},
                              {QStringLiteral("AccessCode"), modEncryption::EncipherAccessCode(QStringLiteral("482913"))},
                              {QStringLiteral("LastName"), QStringLiteral("DELA ROSA")},
                              {QStringLiteral("FirstName"), QStringLiteral("MARIA")},
                              {QStringLiteral("Status"), QStringLiteral("A")}});
        ASSERT_TRUE(logIn(QStringLiteral("10231"), QStringLiteral("482913")));
    }

    /// The day the demo rows were made, by the real clock: the day of the
    /// demo's request processed after midnight (LB26120042). A test that
    /// passes midnight after its fixture made them asks the checks about
    /// that day, not about the next.
    QDate demoDay()
    {
        const QVariant stamped =
            db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RequestNum = 'LB26120042'"))
                .value(0, QStringLiteral("RequestDate"));
        return QDate::fromString(testsupport::storedText(stamped).left(10), QStringLiteral("yyyy-MM-dd"));
    }

    /// Runs a native statement on the test's database (to break a table).
    void breakTable(const QString &sqliteTable)
    {
        db.connection().runNative(QStringLiteral("DROP TABLE \"%1\"").arg(sqliteTable));
    }

    ui::DialogScript script;
};
