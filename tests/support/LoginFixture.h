#pragma once

#include "components/clscurrentuser.h"
#include "startup/modEncryption.h"
#include "startup/modStart.h"

#include "support/AppFixture.h"

#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A fresh stand-in database, clean globals and a settings store of the
/// test's own for every test.
class LoginTest : public testsupport::AppTest
{
protected:

    /// An employee of the nursing department ("16") with a clear access code.
    void addNurse(const QString &code, const QString &accessCode, const QString &station,
                  const QString &department = QStringLiteral("16"), const QString &status = QStringLiteral("A"))
    {
        db.insert(QStringLiteral("PASSWORD..tbPassWordMain"),
                  QVariantMap{{QStringLiteral("EmployeeID"), code},
                              {QStringLiteral("DepartmentID"), department},
                              {QStringLiteral("OriginalDepartment"), station},
                              {QStringLiteral("AccessCode"), modEncryption::EncipherAccessCode(accessCode)},
                              {QStringLiteral("LastName"), QStringLiteral("Dela Rosa")},
                              {QStringLiteral("FirstName"), QStringLiteral("Maria")},
                              {QStringLiteral("MiddleName"), QStringLiteral("Santos")},
                              {QStringLiteral("Status"), status}});
    }

    void setting(const QString &key, const QVariant &value, const QVariant &description = {},
                 const QString &status = QStringLiteral("1"))
    {
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("Description"), description},
                                                                       {QStringLiteral("status"), status}});
    }
};
