#pragma once

#include "platform/ui/Forms.h"
#include "records/RecordSave.h"

#include <array>

class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
}

/// "Leaving the Hospital Against Medical Advice": the record that a patient
/// leaves against medical advice, one per admission: the reason, why the
/// patient cannot sign, the relative who takes responsibility and the
/// relation, the witness, the date and the time. The caller sets IdNum (the
/// admission) and txtPx (the patient's name) and shows it modally. At
/// hospital ZQ saving also prints the record.
class frmHAMA : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHAMA(QWidget *parent = nullptr);

    /// The admission the record belongs to; set before the form loads.
    QString IdNum;

    QLineEdit *txtPx = nullptr;
    QLineEdit *txtReasonHAMA = nullptr;
    QLineEdit *txtReasonCantSign = nullptr;
    QLineEdit *txtRelative = nullptr;
    QLineEdit *txtRelation = nullptr;
    QLineEdit *txtWitness = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    ui::DatePicker *dtpTime = nullptr;
    /// 0 "Save" ("Save/Print" at ZQ), 1 "Close", 2 "Delete".
    std::array<QPushButton *, 3> cmdButton{};

    void Form_Load();
    void cmdButton_Click(int Index);

private:
    /// The date as stored and printed (mm/dd/yyyy) and the time as stored.
    QString dateText() const;
    QString timeText() const;
    /// Shows the stored record and holds it for Save.
    void readRecord();
    void save();
    void deleteRecord();

    /// The window's saves: the record replaced whole, and its delete with
    /// the station-log line.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_replace = m_work.declareSave(RecordSave::kReplace);
    const ui::WindowWork::Save m_delete = m_work.declareSave(RecordSave::kDeleteLogged);
};
