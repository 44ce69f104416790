#pragma once

// "Pharmacy Transcription Notes": the medicine orders the nurse transcribes
// for the pharmacy, one medicine a line (code or name, dosage, quantity,
// remarks), saved together under one new assessment number. The pharmacy
// menu's transcription button sets the patient and shows it modally.

#include "pharmacy/PharmacyEntryForm.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

class QLabel;
class QPushButton;

class frmTranscription : public ui::EntryForm
{
    Q_OBJECT

public:
    explicit frmTranscription(QWidget *parent = nullptr);

    enum EntryColumn : int {
        colNumber = 0,
        colCode = 1,
        colDescription = 2,
        colDosage = 3,
        colQuantity = 4,
        colAmount = 5,
        colRemarks = 6,
        colGeneric = 7,
        colUnitPrice = 8,
    };

    using Line = pharmacyEntry::Line;
    /// The lines of the grid (rows 1 .. Rows-1, the last the blank one); the
    /// dosage code is the line's frequency.
    ui::EntryLines<Line> &lines() { return *m_lines; }
    /// What the save refuses of its lines: nothing to transcribe, or a line
    /// begun and left incomplete.
    static pharmacyEntry::LineRefusal linesRefusal(const std::vector<Line> &lines);

    /// Set before showing.
    PatientInWork Patient;

    // The header.
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtDoctor1 = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtAccount = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtStatus = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtAge = nullptr;
    /// The assessment number, once the notes are saved.
    QLineEdit *txtAssessment = nullptr;

    /// 0 "&Save", 1 "&Close", 2 "&Delete" (F3 deletes without asking).
    QMap<int, QPushButton *> cmdMedOption;
    QPushButton *cmdListTranscription = nullptr;

    void Form_Load();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void cmdMedOption_Click(int index);
    void cmdListTranscription_Click();

private:
    void DeleteEntryRow(int row);
    bool IsDuplicateItem(const QString &code) const;
    /// The step of the column where Enter was pressed; false when it stops.
    bool enterStep(int col);
    /// enterStep() as Enter runs it: a failure is told, the line put back.
    bool guardedStep(int row, int col);
    bool itemStep();
    void advance(int col);
    void SaveNotes();

    ui::EntryLines<Line> *m_lines = nullptr;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveNotes = m_work.declareSave(QStringLiteral("frmTranscription.SaveNotes"));
};
