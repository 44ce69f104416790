#pragma once

// A nurse logged in at the 3rd-floor medical ward of the demo hospital, for
// the tests of re-validation, rights and the administrator's forms.

#include "support/StartupFixture.h"

#include "startup/frmCMRemarks.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modAutoLock.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

class ValidationTest : public StartupTest
{
protected:
    void SetUp() override
    {
        logInDirectly(QStringLiteral("10231"), QStringLiteral("482913")); // HARPER, 3MW
        modStart::StationID = QStringLiteral("3MW");
        modStart::StationName = QStringLiteral("MEDICAL WARD - 3RD FLOOR ");
    }

    ~ValidationTest() override
    {
        modStart::resetAutoLockForTests();
    }

    using ValidationHandler = std::function<void(frmTransaction_UserValidation &)>;

    /// The next re-validation dialog is signed with these codes; `before`
    /// runs first (a reason typed, say).
    static void scriptSignIn(ui::DialogScript &script, const QString &userCode, const QString &accessCode,
                             ValidationHandler before = {})
    {
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QDialog &form) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(form);
            if (before)
                before(validation);
            validation.txtUserID->setText(userCode);
            validation.txtAccessCode->setText(accessCode);
            validation.cmdOK->click();
        });
    }

    /// Shows the re-validation dialog as a form that saves or cancels does;
    /// its answer is kept in `answer`.
    void showValidation(qint16 postOrCancel = 0)
    {
        answer = frmTransaction_UserValidation::ask(postOrCancel != 0);
    }

    /// The last showing's answer, and its parts ("" when nobody signed).
    std::optional<modUserChecks::Signer> answer;
    QString signedCode() const { return answer ? answer->code : QString(); }
    QString signedName() const { return answer ? answer->name : QString(); }
    QString signedReason() const { return answer ? answer->reason : QString(); }
};
