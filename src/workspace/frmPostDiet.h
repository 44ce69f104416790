#pragma once

// Post New Diet: the diet order of the patient open in the workspace. For
// now it holds the remarks and the search of the hospital's diet remarks;
// the order grows around them.

#include "platform/ui/Forms.h"

class QPlainTextEdit;
class QPushButton;

class frmPostDiet : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPostDiet(QWidget *parent = nullptr);

    /// The diet remarks; a remark chosen in the diet-remarks search is
    /// appended after "; ".
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *cmdAddRemarks = nullptr;

    void cmdAddRemarks_Click();
};
