#pragma once

#include "components/ComponentFactory.h"
#include "components/clscurrentuser.h"
#include "components/frmLogin.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"

#include "support/AppFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A fresh stand-in database (the demo hospital unless a test asks for an
/// empty one), a settings store and an instance lock of the test's own, the
/// suite's classes as a fresh installation offers them, and clean globals.
/// The current-user component the start-up creates works on the test's
/// database.
class StartupTest : public testsupport::AppTest
{
protected:
    /// `onDisk`: the database in a file, which another program can lock.
    explicit StartupTest(bool withDemoRows = true, bool onDisk = false)
        : AppTest(testsupport::StandInDatabase::Options{withDemoRows, onDisk})
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.7.41"));
        sys::useInstanceLockForTests(dir.filePath(QStringLiteral("instance.lock")));
        installClasses();
    }

    /// The suite's classes as installed, with a current-user component that
    /// works on the test's database.
    void installClasses()
    {
        ComponentFactory::instance().restoreDefaults();
        db::Connection *connection = &db.connection();
        ComponentFactory::instance().registerClass(QStringLiteral("clscurrentuser"), [connection] {
            auto holder = std::make_unique<ForeignComponent<clscurrentuser>>(QStringLiteral("clscurrentuser"));
            holder->object->adoptConnection(*connection);
            return holder;
        });
    }

    ~StartupTest() override
    {
        ui::Forms::unloadAll();
        modStart::resetStartupForTests();
        ComponentFactory::instance().restoreDefaults();
        sys::useInstanceLockForTests({});
    }

    /// The login dialog of the start-up is answered with these codes.
    static void scriptLogin(ui::DialogScript &script, const QString &employeeCode, const QString &accessCode)
    {
        script.onModal(QStringLiteral("frmLogin"), [employeeCode, accessCode](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(employeeCode);
            login.txtAccessCode->setText(accessCode);
            login.cmdOK->click();
        });
    }

    /// Sets a named setting of STATION..tbNurseSetup (active row).
    void setNamedSetting(const QString &key, const QString &value, const QString &description = {})
    {
        if (db.count(QStringLiteral("STATION..tbNurseSetup"), QStringLiteral("Field = ?"), {key}) > 0) {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ?, status = '1' WHERE Field = ?"),
                    {value, key});
            if (!description.isEmpty())
                db.exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET Description = ? WHERE Field = ?"),
                        {description, key});
        } else {
            db.insert(QStringLiteral("STATION..tbNurseSetup"),
                      QVariantMap{{QStringLiteral("Field"), key},
                                  {QStringLiteral("value"), value},
                                  {QStringLiteral("Description"), description},
                                  {QStringLiteral("status"), QStringLiteral("1")}});
        }
    }

    /// Sets a column of the hospital's information row.
    void setHospitalInfo(const QString &column, const QVariant &value)
    {
        // The column name comes from the test itself, never from input.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    }

    /// Logs a demo nurse in without the dialog, as the start-up leaves it.
    void logInDirectly(const QString &employeeCode, const QString &accessCode)
    {
        ASSERT_TRUE(logIn(employeeCode, accessCode));
        modStart::IsConnected = true;
        modStart::LoadHospitalSettings();
    }
};
