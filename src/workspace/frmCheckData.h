#pragma once

// Please Enter Missing Information: the admitting diagnosis and chief
// complaint (and, where the hospital moves final-diagnosis entry here, the
// final diagnosis) of the patient open in the workspace. The side menu's
// "Adm. Diagnosis" button shows it modally after validating the nurse, who
// is the user its station-log line names.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modUserChecks.h"

#include <QString>

#include <array>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCheckData : public ui::Form
{
    Q_OBJECT

public:
    /// Shows the form for the patient of the workspace; `nurse` signed for
    /// the entries and is the user of their station-log line.
    static void open(const modUserChecks::Signer &nurse);

    explicit frmCheckData(QWidget *parent = nullptr);

    /// 0 "Admitting Diagnosis", 1 "Chief Complaints", 2 "Final Diagnosis"
    /// (shown only where final-diagnosis entry has moved here).
    std::array<QGroupBox *, 3> fraEntry{};
    std::array<QPlainTextEdit *, 3> txtEntry{};
    /// The diet, carried through unchanged: 0 its name (in the hidden frame
    /// fraDiet), 1 its code.
    QGroupBox *fraDiet = nullptr;
    std::array<QLineEdit *, 2> txtDiet{};
    QPushButton *cmdDiet = nullptr;
    /// 0 "&Save", 1 "&Close".
    std::array<QPushButton *, 2> cmdOption{};

    void Form_Load();
    void cmdOption_Click(int Index);

private:
    void Save();
    /// The entries and the diet as stored, read with the admission and
    /// held for the save (what it writes back over).
    void readEntries(bool withFinalDiagnosis);

    modUserChecks::Signer m_nurse;

    ui::WindowWork m_work{this};
    /// After a doubt, and after kept data as the click ends, the patient's
    /// admission is read again.
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmCheckData.Save"));
};
