#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace ui {

/// Button, icon and default-button flags of a message box, with the values
/// the hospital's programs combine (buttons + icon + default button).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

/// The answer of a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

/// Shows a message box and answers which button was pressed. In the program
/// it is a real modal box; in a test the active DialogScript answers it.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});

/// Asks for one line of text; answers "" when cancelled.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

/// Shows a form modally through the seam (never call QDialog::exec directly).
/// Answers the dialog's result code. In a test the active DialogScript may
/// handle the form instead of running an event loop.
int showModal(QDialog &form);

} // namespace ui
