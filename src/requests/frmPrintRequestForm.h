#pragma once

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

class QPushButton;

namespace ui {
class FlexGrid;
}

/// "Print Laboratory Request Form": the laboratory exams requested for the
/// patient the opener gives, whose request form the nurse prints from here. The
/// lines go into the laboratory's print table under the validated nurse, as
/// the request tab writes them, and the form opens in the report viewer.
class frmPrintRequestForm : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPrintRequestForm(QWidget *parent = nullptr);

    /// The patient whose exams are listed; set before the form loads.
    PatientInWork Patient;

    /// Exam, description, section, specimen, STAT and request number, one
    /// exam a row.
    ui::FlexGrid *mshflexExams = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdPrint_Click();
    void cmdClose_Click();
};
