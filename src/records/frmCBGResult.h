#pragma once

// "CBG Result  Entry": the result of one charged capillary blood glucose
// test of the patient in work, keyed by the admission and the test's charge
// slip: the value, unit and normal values, remarks, who performed it and
// when, and the validating nurse and when. The nurse saves, validates or
// deletes it, each after signing; each closes the form.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modUserChecks.h"
#include "startup/PatientInWork.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DatePicker;
}

class frmCBGResult : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCBGResult(QWidget *parent = nullptr);

    /// The patient and the charge slip of the test; every opener hands them
    /// over here before showing the form.
    void setCharge(const PatientInWork &patient, const QString &refNo);

    // As handed over: the hospital and admission numbers, the charge slip
    // and the patient's name.
    QString HospNo;
    QString IDNo;
    QString RefNo;
    QString PName;

    QLabel *lblPatient = nullptr;
    QLineEdit *txtResult = nullptr;
    QLineEdit *txtUnit = nullptr;
    QLineEdit *txtNormalValues = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QLineEdit *txtPerformedBy = nullptr;
    ui::DatePicker *dtpDPerformed = nullptr;
    ui::DatePicker *dtpTPerformed = nullptr;
    /// The nursing staff's names.
    QComboBox *cboValidatedBy = nullptr;
    ui::DatePicker *dtpDValidated = nullptr;
    ui::DatePicker *dtpTValidated = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdValidate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSave_Click();
    void cmdValidate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

private:
    /// Whether the charge had a result stored when the window read it.
    bool m_resultLoaded = false;

    void InitResultEntry();
    void LoadGlucoseResult();
    /// The stored result that Save and Validate write back over and Delete
    /// deletes, as the window shows it.
    db::HeldRows resultRows() const;
    /// Sends the fields for the signed nurse: mode "S" saves, "V" validates.
    void saveResult(const QString &mode, const modUserChecks::Signer &signer);

    ui::WindowWork m_work{this};
    /// Save and Validate: the result through the hospital's procedure.
    const ui::WindowWork::Save m_saveResult = m_work.declareSave(QStringLiteral("frmCBGResult.saveResult"));
    /// Delete: the check that the result is still there, and the hospital's
    /// procedure that deletes it and records who did and why, inside it.
    const ui::WindowWork::Save m_deleteResult = m_work.declareSave(QStringLiteral("frmCBGResult.deleteResult"));
};
