/*
 * Asks for the administrator access code and, once it is accepted, opens the one window that the
 * caller's mode selects. open() builds a gate on the stack, stores the mode and shows it modally;
 * Enter in the code box runs the check, and Escape leaves without it. A refused code keeps the
 * gate open for another try, while an accepted one ends with the gate unloading.
 */
#include "startup/frmAccessCode.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmUserRights.h"
#include "startup/modRights.h"
#include "startup/StationWindows.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

frmAccessCode::frmAccessCode(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAccessCode"));
    setWindowTitle(QStringLiteral("Access Code Entry"));

    lblHeading[0] = ui::make<QLabel>(this, "lblHeading(0)", "Access Code Entry");
    lblHeading[1] = ui::make<QLabel>(this, "lblHeading(1)", "Please enter access code");
    QFont headingFont = lblHeading[0]->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblHeading[0]->setFont(headingFont);
    txtAccessCode = ui::make<QLineEdit>(this, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);

    using namespace ui::layout;
    Column { lblHeading[0], lblHeading[1], txtAccessCode }.attachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &frmAccessCode::Form_KeyDown);
    ui::connect(txtAccessCode, &QLineEdit::returnPressed, this, &frmAccessCode::txtAccessCode_KeyPress);
}

void frmAccessCode::open(qint16 mode)
{
    frmAccessCode gate;
    // Set before the gate is shown: Mode starts at 0, so without this an accepted code would open
    // the user-rights editor whatever the caller asked for.
    gate.Mode = mode;
    ui::showModal(gate);
}

void frmAccessCode::Form_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    ui::Forms::Unload(this);
}

void frmAccessCode::txtAccessCode_KeyPress()
{
    if (!modStart::IsAdministratorAccessCode(txtAccessCode->text())) {
        ui::MsgBox(QStringLiteral("Sorry, either you entered an invalid access code or you don't have access right."),
                   ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    // A station window whose callback is not set is passed over, as is an unknown mode; the gate
    // then closes with nothing opened.
    if (Mode == 0)
        ui::showModal(ui::form<frmUserRights>());
    else if (Mode == 1 && stationWindows().ShowControlPanel)
        stationWindows().ShowControlPanel();
    else if (Mode == 2 && stationWindows().ShowDebug)
        stationWindows().ShowDebug();
    ui::Forms::Unload(this);
}
