#pragma once

#include "platform/ui/Forms.h"
#include "records/RecordSave.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
}

/// "Authorization for Surgical Treatment": the patient's consent to a
/// surgical treatment, one per admission: the surgeon, the operation, the
/// anaesthetics exceptions, the witness and the date signed, and for a minor
/// or a patient who cannot sign, the age, the reason, the representative and
/// the relationship. Saving replaces the stored consent and prints it. The
/// caller sets IdNum (the admission), txtPx (the patient's name) and Sex and
/// shows it modally.
class frmSurgicalTreatment : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSurgicalTreatment(QWidget *parent = nullptr);

    /// The admission the consent belongs to; set before the form loads.
    QString IdNum;
    /// The patient's sex as the patient list shows it; printed.
    QString Sex;

    QLineEdit *txtPx = nullptr;
    QLineEdit *txtSurgeon = nullptr;
    QPushButton *cmdReqDoc = nullptr;
    QLineEdit *txtOperation = nullptr;
    QLineEdit *txtException = nullptr;
    QLineEdit *txtWitness = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    /// "If Minor/Mentally Incompetent".
    QGroupBox *fraMinor = nullptr;
    QLineEdit *txtMinor = nullptr;
    QLineEdit *txtReason = nullptr;
    QLineEdit *txtRepresentative = nullptr;
    QLineEdit *txtRelation = nullptr;
    /// 0 "Save/Print", 1 "Close", 2 "Delete".
    std::array<QPushButton *, 3> cmdButton{};

    /// The patient's age as the hospital's age function gave it ("12D",
    /// "3M", "17"), printed with the consent; empty when none came back.
    QString ageText() const { return m_ageText; }

    /// What the minor's age box shows for an age text: days for "nD",
    /// months for "nM", years under 18, nothing from 18 years on.
    static QString minorAge(const QString &ageText);

    void Form_Load();
    void cmdButton_Click(int Index);
    void cmdReqDoc_Click();
    void LoadPatientAge();

private:
    QString dateText() const;
    /// Shows the stored consent and holds it for Save.
    void readRecord();
    void savePrint();
    void deleteRecord();

    QString m_ageText;
    /// The window's saves: the consent replaced whole, and its delete with
    /// the station-log line.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_replace = m_work.declareSave(RecordSave::kReplace);
    const ui::WindowWork::Save m_delete = m_work.declareSave(RecordSave::kDeleteLogged);
};
