#pragma once

// "Medication Record": single administrations of medicines to the patient in
// work, in two sections, parenteral drugs (with the injection site) and oral,
// suppository and other drugs. Each save appends one row for the validated
// nurse; the form never changes or deletes a stored row. "Print" shows the
// patient's medication sheet. The side menu hands over the patient and fills
// the six patient details, then shows it modally.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
class NowBox;
}

class frmMedicationRecord : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMedicationRecord(QWidget *parent = nullptr);

    /// The admission the entries are written for.
    void setPatient(const PatientInWork &patient);

    /// 0 the patient's name, 1 the attending doctor, 2 the hospital number,
    /// 3 the admission number, 4 the station, 5 the room.
    QGroupBox *fraPxDetails = nullptr;
    std::array<QLineEdit *, 6> txtPxDetails{};
    std::array<QLabel *, 6> lblPxDetails{};

    /// "Parenteral Drugs": 0 the drug's name, 1 the dosage.
    std::array<QLineEdit *, 2> txtParDrugsDetails{};
    ui::DatePicker *DTParDate = nullptr;
    ui::DatePicker *DTParTime = nullptr;
    QComboBox *cmbListSite = nullptr;
    QLineEdit *txtParDrugsTBS = nullptr;
    QLineEdit *txtParDrugs2Pt5CC = nullptr;
    QLineEdit *txtParDrugs5CC = nullptr;
    QLineEdit *txtParDrugs10CC = nullptr;
    QLineEdit *txtParDrugsMedGlass = nullptr;
    QPushButton *cmdSaveParDrugs = nullptr;

    /// "Oral Suppositories and Other Drugs": 0 the drug's name, 1 the dosage.
    std::array<QLineEdit *, 2> txtOralDrugsDetails{};
    ui::DatePicker *DTOralDate = nullptr;
    ui::DatePicker *DTOralTime = nullptr;
    QLineEdit *txtOralDrugsTBS = nullptr;
    QLineEdit *txtOralDrugs2Pt5CC = nullptr;
    QLineEdit *txtOralDrugs5CC = nullptr;
    QLineEdit *txtOralDrugs10CC = nullptr;
    QLineEdit *txtOralDrugsMedGlass = nullptr;
    QPushButton *cmdSaveOralDrugs = nullptr;

    /// 0 searches the parenteral drug, 1 the oral one.
    std::array<QPushButton *, 2> cmdSearchDrugs{};
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    /// The code of the drug each section's name stands for (0 parenteral,
    /// 1 oral): found by its search, empty once the name is typed over.
    QString itemCode(int section) const { return m_itemCode.at(section); }

    void Form_Load();
    void cmdSearchDrugs_Click(int index);
    void cmdSaveParDrugs_Click();
    void cmdSaveOralDrugs_Click();
    void cmdPrint_Click();

private:
    /// One section's boxes, as its save reads them.
    struct Section
    {
        int index;
        std::array<QLineEdit *, 2> details;
        ui::DatePicker *date;
        ui::DatePicker *time;
        std::array<QLineEdit *, 5> measures; // TBS, 2.5CC, 5CC, 10CC, Med. Glass
    };
    Section section(int index) const;
    /// What the nurse has typed in a section (the site with the parenteral
    /// drugs).
    QVariantList sectionValues(int index) const;
    /// Empties a section: no drug, no dose, no measures, the server's time.
    void clearSection(int index);
    /// The save of either section: the checks, the question, the nurse's
    /// signature, the row, "Record updated." and the section emptied.
    void saveEntry(int index);

    PatientInWork m_patient;
    std::array<QString, 2> m_itemCode;
    /// Each section's date and time on the server's now (0 parenteral, 1 oral).
    std::array<ui::NowBox *, 2> m_now{};

    ui::WindowWork m_work{this};
    /// A section's Save: its row.
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmMedicationRecord.Save"));
};
