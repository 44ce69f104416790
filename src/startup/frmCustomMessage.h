#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The one-button box for a longer message ("Message"), shown by
/// frmCustomMessage::tell(text). The text can be read and scrolled but not
/// edited: whatever takes the focus hands it on to the OK button, so Enter
/// or Space closes the box.
class frmCustomMessage : public ui::Form
{
    Q_OBJECT

public:
    /// Shows `message` and returns when the nurse has closed the box.
    static void tell(const QString &message);

    explicit frmCustomMessage(QWidget *parent = nullptr);

    QPlainTextEdit *txtMessage = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Picture1 = nullptr;

    void Command1_Click();
    void txtMessage_GotFocus();
    void Picture1_GotFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
