#pragma once

// "Precautions Entry": the free-text precautions the staff must take with
// the patient given by the opener, kept in the patient's history, viewed and changed
// by a re-validated nurse. Every change leaves a line in the station log.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmPrecautions : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPrecautions(QWidget *parent = nullptr);

    /// The patient whose precautions are shown; the opener sets it before
    /// the form loads.
    PatientInWork Patient;

    QLabel *lblInstruction = nullptr;
    /// The picture beside the instruction.
    QLabel *imgInstruction = nullptr;
    /// The whole precautions text; read-only until Edit is pressed.
    QPlainTextEdit *txtPrecautions = nullptr;
    /// 0 "Close"; 1 "Edit", which reads "Save" while editing.
    std::array<QPushButton *, 2> cmdBtn{};

    void Form_Load();
    void cmdBtn_Click(int index);

private:
    void Save();
    /// The history table of the admission's precautions.
    QString historyTable() const;
    /// Reads the stored precautions (as shown) and holds them for Save.
    QString readPrecautions();

    ui::WindowWork m_work{this};
    /// Save: the admission's precautions.
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmPrecautions.Save"));
};
