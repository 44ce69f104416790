#pragma once

// The New discharge sheet: the skeleton of the sheets with the patient's
// medical-record number, room and birth date in its header, the diet,
// allergies, agency referral and activities of daily living, a follow-up
// doctor with its own search and a dated follow-up, and the instructions,
// the take-home medicines and the return appointments on inner tabs. Its
// save stores the sheet and both grids together, then prints the sheet.

#include "discharge/DischargeSheetNewStore.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DatePicker;
class FlexGrid;
class GridEntry;
class TabControl;
} // namespace ui

class frmDCRInstructionMedicationSheetNew : public frmDCRInstructionMedicationSheetBase
{
    Q_OBJECT

public:
    explicit frmDCRInstructionMedicationSheetNew(QWidget *parent = nullptr);

    // Tab 1: the header adds the medical-record number, room and birth date.
    QGroupBox *Frame2 = nullptr;
    QLabel *lblMRN = nullptr;
    QLineEdit *txtMRN = nullptr;
    QLabel *lblRoomNumber = nullptr;
    QLineEdit *txtRoomNumber = nullptr;
    QLabel *lblBirthdate = nullptr;
    QLineEdit *txtBirthDate = nullptr;
    QGroupBox *Frame9 = nullptr;
    QLineEdit *txtDiet = nullptr;
    QLineEdit *txtFoodAllergy = nullptr;
    QLineEdit *txtDrugAllergy = nullptr;
    QLineEdit *txtAgencyReferral = nullptr;
    QLineEdit *txtActivity = nullptr;
    QPushButton *cmdSearchDoctor = nullptr;
    ui::DatePicker *dtpFollowUp = nullptr;
    /// "SPECIAL INSTRUCTIONS", "DISCHARGE MEDICATIONS", "Follow-up/Check-up with".
    ui::TabControl *SSTab2 = nullptr;
    QGroupBox *fraDCRInstructions = nullptr;
    ui::FlexGrid *grdDrugs = nullptr;
    QLineEdit *txtEntry = nullptr;
    QPushButton *cmdFind = nullptr;
    /// The meals over the wide layout's six time columns, and the
    /// " Before"/" After" under each.
    QLabel *lblBreakfast = nullptr;
    QLabel *lblLunch = nullptr;
    QLabel *lblDinner = nullptr;
    std::array<QLabel *, 6> lblMealTimes{};
    ui::FlexGrid *grdConsultation = nullptr;
    QLineEdit *txtEntry2 = nullptr;

    /// The longest text the medicine editor takes in each column; 0 none.
    std::array<int, 13> DrugColumnMaxLength{};

    void tabDcr_Click(int previousTab) override;
    void lblExit_Click(int index) override;
    void cmdShowdoctor_Click() override;
    void SSTab2_Click();
    void cmdSearchDoctor_Click();
    void txtCheckUp_KeyPress(int &keyAscii);
    /// Lays the medicine grid out afresh and shows the admission's stored
    /// medicines.
    void LoadDischargeMedications(const QString &idNum);
    /// Lays the appointment grid out afresh and shows the admission's stored
    /// return appointments.
    void LoadReturnAppointments(const QString &idNum);

    // The two entry grids: an editor over the current cell, Enter stores
    // (through the look-ups) and moves on, Up and Down change rows.
    void ShowDrugEntryBox(int col, int row);
    void ShowAppointmentEntryBox(int col, int row);
    bool IsDrugRowComplete(int row) const;
    bool IsAppointmentRowComplete(int row) const;
    void AddDrugRowIfComplete(int row);
    void AddAppointmentRowIfComplete(int row);
    void grdDrugs_EnterCell();
    void grdDrugs_LeaveCell();
    /// The medicine editor follows its cell as the grid scrolls.
    void grdDrugs_Scroll();
    void txtEntry_KeyDown(int &key);
    void txtEntry_KeyPress(int &keyAscii);
    /// The drug look-up of the "..." button and of Enter in the drug column.
    void cmdFind_Click();
    /// Puts a medicine into the drug cell of `row`; over another medicine,
    /// the row's other cells, which were that one's, are emptied.
    void takeDrug(int row, const QString &drug);
    void grdConsultation_EnterCell();
    void txtEntry2_KeyDown(int &key);

    /// The medicine grid's layout for the hospital and its settings.
    dischargeSheetNew::DrugLayout drugLayout() const;
    /// The sheet as a save of button `index` (1 "Save && Print", 2 "Save as
    /// Draft") sends it, its changed flag included.
    dischargeSheetNew::NewSheet typedSheet(int index) const;
    /// The grids' rows as typed, column 0 first.
    dischargeSheetNew::GridRows drugRows() const;
    dischargeSheetNew::GridRows appointmentRows() const;

protected:
    /// The boxes, the follow-up day, the grids' rows, and typing in an
    /// editor not yet put in its cell.
    QVariantList typedSheetValues() const override;
    void resetVersion() override;
    void clearPatientFields() override;
    void showVersionPatient() override;
    void setVersionServerDates() override;
    void askStored(db::Batch &batch) override;
    void showStored(dischargeSheet::Answers &answers) override;
    void showStoredSheet(const dischargeSheet::StoredSheet &stored) override;
    QList<WrittenBack> writtenBack() const override;

private:
    /// The follow-up picker with no day picked, showing `stored` (a stored
    /// follow-up that names no day) greyed in its place.
    void showNoFollowUpDay(const QString &stored);
    void showFollowUpPlaceholder(const QString &text);
    void buildNewControls();
    void setUpEditors();
    /// Up or Down in a grid, where the row it reaches allows it; false for
    /// any other key.
    bool moveEditor(ui::FlexGrid *grid, int &key);
    /// Where Enter takes the editor once the cell is stored.
    void moveAfterEnter(ui::FlexGrid *grid, int row, int col, int lastCol, int nextCol);
    void layOutSheetTab();
    /// The form's width for the tab now shown and the setting; the wide
    /// layout with NewDischargeMedicationV2.
    void applyWidthLayout(bool resetting);
    void showChosenFollowUpDoctor();
    void layOutGrid(ui::FlexGrid *grid, std::span<const dischargeSheetNew::GridColumn> columns,
                    const dischargeSheetNew::GridRows &rows);

    ui::GridEntry *m_drugEntry = nullptr;
    ui::GridEntry *m_appointmentEntry = nullptr;
    /// The sheet, then its drugs and return appointments replaced, as one
    /// save.
    const ui::WindowWork::Save m_saveNewSheet = m_work.declareSave(QStringLiteral("dischargeSheetNew.saveNewSheet"));
};
