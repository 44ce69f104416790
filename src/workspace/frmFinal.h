#pragma once

// The patient workspace ("Nursing Services"): the header of the patient in
// work and the tabs of the nurse's work for that patient. For now it holds
// the controls the shared checks and lookups read and write; the workspace
// grows around them.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;

namespace ui {
class CheckListBox;
class FlexGrid;
class TabControl;
} // namespace ui

class frmFinal : public ui::Form
{
    Q_OBJECT
public:
    explicit frmFinal(QWidget *parent = nullptr);

    // Header of the patient in work.
    /// The admission number (a number ending in "B" is an out-patient visit).
    QLineEdit *txtId = nullptr;
    QLineEdit *txtADMDiagnosis = nullptr;
    QLineEdit *txtHt = nullptr;
    QLineEdit *txtWt = nullptr;

    ui::TabControl *tabSSTab1 = nullptr;
    /// Shown just below the tabs when the outstanding balance is to be seen.
    QLabel *lblOutstanding = nullptr;

    // "&Send Requests" tab.
    /// The requests waiting to be saved, one a row from row 1; column 5
    /// (AMOUNT) holds the row's price.
    ui::FlexGrid *mshflexOrders = nullptr;
    /// The laboratory exams that can be ticked as orders; each entry carries
    /// the exam code at characters 56 to 59. An order picked from it keeps
    /// the entry's text in column 10 and its index in column 11.
    ui::CheckListBox *lstListLaboratory = nullptr;
    /// The member exams of the laboratory profiles among the orders:
    /// ExamID, ExamName, ProfileID, ProfileName in columns 1 to 4.
    ui::FlexGrid *mshflexProfileList = nullptr;
};
