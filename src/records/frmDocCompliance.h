#pragma once

// "Doc Orders Compliance": one doctor's order with its patient, and the
// nurse's compliance note on it. An order without a note takes one; a
// stored note is read-only until Edit finds that the nurse at the keyboard
// wrote it. Save asks, re-validates the nurse and writes the note with the
// validated nurse as its owner.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmDocCompliance : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDocCompliance(QWidget *parent = nullptr);

    // ---- The order, set by the opener before the dialog shows.
    /// The nurse the order list recorded on the order.
    QString NurseID;
    QString AdmNum;
    QString PatientName;
    QString HospNum;
    QString Doctor;
    QString Room;
    QString DocOrder;
    /// The order's key in the doctors' orders.
    QString TransNum;

    QLineEdit *txtPatientName = nullptr;
    QLineEdit *txtDoctor = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAdmNum = nullptr;
    QLineEdit *txtHospNum = nullptr;
    QLineEdit *txtTransnum = nullptr;
    QPlainTextEdit *txtDocOrder = nullptr;
    QPlainTextEdit *txtNurseCompliance = nullptr;
    /// 0 "Cancel", 1 "Save", 2 "Edit".
    std::array<QPushButton *, 3> cmdInput{};

    void Form_Load();
    void cmdInput_Click(int Index);

private:
    void ShowOrderDetails();
    /// The note box closed while it shows a stored note, open while empty.
    void LockComplianceNote();
    void EditComplianceNote();
    void Save();
    /// True when the order's note may be written by `nurse`: it has no note
    /// yet, or the note is the nurse's own. Otherwise the refusal naming the
    /// note's owner is shown.
    bool mayWriteNote(const QString &nurse);

    QString m_note;
    /// The nurse validated at the last save.
    QString m_savedBy;

    ui::WindowWork m_work{this};
    /// Save: the nurse's note on the order.
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmDocCompliance.Save"));
};
