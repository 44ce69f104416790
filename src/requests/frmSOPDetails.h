#pragma once

// "SOP Details": one standard operating procedure as the list hands it over.
// Back and Close both return to the list.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmSOPDetails : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSOPDetails(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLineEdit *txtSOPCode = nullptr;
    QLineEdit *txtSOPNo = nullptr;
    QLineEdit *txtTitle = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QPushButton *cmdBack = nullptr;
    /// Stays disabled: the details have nothing to print.
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void cmdBack_Click();
    void cmdClose_Click();
};
