#pragma once

#include "records/PreOpRecordForm.h"

#include <array>
#include <vector>

class QLineEdit;

/// "Nurse Pre-Operative Checklist Entry": the nurse's checklist of one
/// admission before it goes to the operating room: the operation and its
/// schedule, the surgeon and the anesthesiologist, twenty yes/no
/// preparations with a remark on each line, the medicines given before the
/// operation and the staff who prepared, received and signed. The caller
/// sets pstrIDNum (the admission), txtPx(0) (the patient's name) and
/// txtPx(3) (the room) and shows it modally.
class frmNursePreopChecklist : public PreOpRecordForm
{
    Q_OBJECT

public:
    explicit frmNursePreopChecklist(QWidget *parent = nullptr);

    QString pstrIDNum;

    QLineEdit *txtSpiritual = nullptr;
    /// Line 1's box, in place of buttons.
    QLineEdit *txtByWhom = nullptr;
    /// The four pre-operative medicines given: medicine, dose, time.
    std::vector<QLineEdit *> txtMeds;
    std::vector<QLineEdit *> txtDose;
    std::vector<QLineEdit *> txtTime;
    /// 0 prepared for O.R. by, 1 received by, 2 clinical instructor, 3 staff
    /// nurse, 4 unit manager.
    std::vector<QLineEdit *> txtSigns;

    /// Reads the stored checklist into the form.
    void LoadPreOpChecklist() { loadRecord(); }

protected:
    QString admission() const override { return pstrIDNum; }
    QVariantList ownValues() const override;
    void showOwnColumns(const db::Recordset &row) override;
};
