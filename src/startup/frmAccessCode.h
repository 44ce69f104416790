#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QLineEdit;

/// The administrator gate: asks for the administrator access code, then
/// opens the user-rights editor (Mode 0), the station control panel
/// (Mode 1) or the database debugger (Mode 2) modally and closes when it
/// returns. A wrong code may be retried.
///
///     frmAccessCode::open(1); // the station control panel
class frmAccessCode : public ui::Form
{
    Q_OBJECT

public:
    /// Shows the gate for `mode` (see Mode) and returns when it has closed.
    static void open(qint16 mode);

    explicit frmAccessCode(QWidget *parent = nullptr);

    /// 0 the user-rights editor, 1 the station control panel, 2 the database
    /// debugger; any other value opens nothing.
    qint16 Mode = 0;

    std::array<QLabel *, 2> lblHeading{};
    QLineEdit *txtAccessCode = nullptr;

    void Form_KeyDown(int &key, int shift);
    void txtAccessCode_KeyPress();
};
