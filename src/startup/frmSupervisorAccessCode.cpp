#include "startup/frmSupervisorAccessCode.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modRights.h"
#include "startup/modStart.h"
#include "startup/modValidation.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

frmSupervisorAccessCode::frmSupervisorAccessCode(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSupervisorAccessCode"));
    setWindowTitle(QStringLiteral("Supervisor Access"));

    const std::array<QString, 4> headings{QStringLiteral("Supervisor Access"),
                                          QStringLiteral("Please sign in to validate user."),
                                          QStringLiteral("User ID/Code"), QStringLiteral("User Password")};
    for (std::size_t i = 0; i < headings.size(); ++i)
        lblHeading[i] = ui::make<QLabel>(this, QStringLiteral("lblHeading(%1)").arg(i), headings[i]);
    QFont headingFont = lblHeading[0]->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblHeading[0]->setFont(headingFont);

    txtUserID = ui::make<QLineEdit>(this, "txtUserID");
    txtAccessCode = ui::make<QLineEdit>(this, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("Close")},
                          [this](int index) { cmdOption_Click(index); });

    using namespace ui::layout;
    Column {
        lblHeading[0],
        lblHeading[1],
        Fields { lblHeading[2], txtUserID, br, lblHeading[3], txtAccessCode },
        Row { st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &frmSupervisorAccessCode::Form_KeyDown);
    ui::connect(txtUserID, &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); },
                "frmSupervisorAccessCode.txtUserID_KeyPress");
    ui::connect(txtAccessCode, &QLineEdit::returnPressed, this, [this] { check(); },
                "frmSupervisorAccessCode.txtAccessCode_KeyPress");
    ui::connect(this, &ui::Form::Load, this, &frmSupervisorAccessCode::Form_Load);
}

void frmSupervisorAccessCode::Form_Load()
{
    modStart::SupervisorID.clear();
    modStart::TransactionReason.clear();
    txtUserID->setFocus();
}

void frmSupervisorAccessCode::Form_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    cmdOption_Click(1);
}

void frmSupervisorAccessCode::cmdOption_Click(int Index)
{
    if (Index == 0) {
        check();
        return;
    }
    modStart::SupervisorID.clear();
    modStart::TransactionReason.clear();
    ui::Forms::Unload(this);
}

void frmSupervisorAccessCode::check()
{
    using namespace modStart;
    try {
        QString name;
        const bool valid = ValidateUserForStation(txtUserID->text(), txtAccessCode->text(), name);
        ValidatedUserName = valid ? name : QString();
        if (!valid) {
            ui::MsgBox(QStringLiteral("Unauthorized user for this department(") + StationID + QLatin1Char('-')
                           + StationName.trimmed() + QLatin1Char(')'),
                       ui::vbInformation, QStringLiteral("Notification"));
            SupervisorID.clear();
        } else if (!HasNurseRight(SupervisoryRight, txtUserID->text())) {
            ui::MsgBox(QStringLiteral("Sorry, you don't have supervisory rights."), ui::vbInformation,
                       QStringLiteral("Notification"));
        } else {
            SupervisorID = txtUserID->text().trimmed();
            TransactionReason = QStringLiteral("Allowed ");
        }
    } catch (const std::exception &error) {
        // The check itself failed: reported, and no approval.
        ShowError(error);
        SupervisorID.clear();
        TransactionReason.clear();
    }
    ui::Forms::Unload(this);
}
