#pragma once

// The department's exam entry form: the nurse enters exams of the whole
// catalogue of one department by their codes and accepts them into the
// patient's batch of orders; nothing is written to the database before the
// requests are sent. The caller sets the caption to the department's entry
// title, txtDept and Department to the two-letter department code, the
// patient and the batch, and shows it modally; Accept and Close unload it.
//
// While a supervisor's approval of a cash-basis STAT request is held
// (CashBasisBypassApproved) every exam entered is a STAT request and its
// order carries the supervisor; at the hospitals that restrict per exam, a
// cash-basis patient's restricted exams are refused as they are entered.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <array>

class OrderBatch;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmRequest : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequest(QWidget *parent = nullptr);

    /// The department whose catalogue is searched.
    QString Department;
    /// The patient the exams are priced for, and the batch Accept adds to.
    PatientInWork Patient;
    OrderBatch *Orders = nullptr;
    QLineEdit *txtDept = nullptr;

    /// The exams entered, one a row from row 1: 1 CODE, 2 DESCRIPTION, 3 QTY,
    /// 4 AMOUNT, 5 SECTION, 6 STAT, 7 REMARKS, 8 specimen, 9 transplant,
    /// 10 dialysis, 11 morning pick-up, 12 portable machine, 13 REASON,
    /// 14 requesting doctor, 15 on-call doctor, 16 to include.
    ui::FlexGrid *mshflexEntry = nullptr;
    /// Where the nurse types an exam code; Enter enters it.
    QLineEdit *txtEntry = nullptr;
    QLabel *lblMessage = nullptr;
    /// "&Accept", "&Close", "&Delete".
    std::array<QPushButton *, 3> cmdOption{};

    /// Enters the exam of the department's catalogue with the code: its
    /// request details asked, its price found. False when it was refused or
    /// the nurse left the details.
    bool EnterExam(const QString &code);
    void cmdOption_Click(int Index);
    void txtEntry_KeyPress(int &KeyAscii);

private:
    void ResetEntry();
};
