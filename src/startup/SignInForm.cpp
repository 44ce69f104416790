#include "startup/SignInForm.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QLineEdit>

SignInForm::SignInForm(const QString &name, const std::array<QString, 4> &headings, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(name);
    setWindowTitle(headings[0]);
    for (std::size_t i = 0; i < headings.size(); ++i)
        lblHeading[i] = ui::make<QLabel>(this, QStringLiteral("lblHeading(%1)").arg(i), headings[i]);
    QFont headingFont = lblHeading[0]->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblHeading[0]->setFont(headingFont);
    txtUserID = ui::make<QLineEdit>(this, "txtUserID");
    txtAccessCode = ui::make<QLineEdit>(this, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);

    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &SignInForm::Form_KeyDown);
    ui::connect(txtUserID, &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); },
                "SignInForm.txtUserID_KeyPress");
    ui::connect(txtAccessCode, &QLineEdit::returnPressed, this, [this] { signIn(); },
                "SignInForm.txtAccessCode_KeyPress");
}

void SignInForm::Form_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    abandon();
}
