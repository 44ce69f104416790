#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QLineEdit;

/// What the re-validation and the supervisor's dialog share: four headings,
/// the user code and the access code (shown as "*"), and the keys of a
/// sign-in. For the whole dialog Escape abandons and the apostrophe is never
/// typed; Enter in the user code moves to the access code, and Enter in the
/// access code signs.
class SignInForm : public ui::Form
{
    Q_OBJECT

public:
    std::array<QLabel *, 4> lblHeading{};
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtAccessCode = nullptr;

    void Form_KeyDown(int &key, int shift);

protected:
    SignInForm(const QString &name, const std::array<QString, 4> &headings, QWidget *parent);

    /// Enter in the access code.
    virtual void signIn() = 0;
    /// Escape.
    virtual void abandon() = 0;
};
