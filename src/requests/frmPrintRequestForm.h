#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "requests/modLabRequestForm.h"
#include "startup/PatientInWork.h"

#include <array>

class QLabel;
class QPushButton;

/// "Printing of Request Form": after a send with STAT requests at the
/// hospital that asks for it, tells the nurse that the laboratory request
/// form is on its way to the printer. "OK" closes; "Reprint" stages the
/// batch's exams again as the laboratory posted them and shows the form in
/// the report viewer, then closes.
class frmPrintRequestForm : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPrintRequestForm(QWidget *parent = nullptr);

    /// The patient of the batch just sent and its reference number; set by
    /// the opener.
    PatientInWork Patient;
    QString ReferenceNum;

    std::array<QLabel *, 4> lblMessage{};
    QLabel *Image1 = nullptr;
    /// "OK", "Reprint".
    std::array<QPushButton *, 2> cmdOption{};

    void cmdOption_Click(int Index);
    /// Stages and shows the batch's form again.
    void ReprintLabRequestForm();

private:
    /// The window's saves: Reprint stages the nurse's form lines again.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_replaceLines = m_work.declareSave(modLabRequestForm::kReplaceRequestFormLines);
};
