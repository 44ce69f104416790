#pragma once

// Version 3 of the discharge-instruction sheet: the plain sheet with its
// take-home medicines as a grid of eight columns, typed through one box that
// lies over the current cell, and two more follow-up texts, the clinic's
// contact number and the follow-up laboratory instruction. A save stores the
// sheet, the two texts and the medicines together or not at all.

#include "discharge/DischargeSheetV3Store.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"

#include <vector>

class QLineEdit;

namespace ui {
class FlexGrid;
class GridEntry;
} // namespace ui

class frmDCRInstructionMedicationSheetV3 : public frmDCRInstructionMedicationSheetBase
{
    Q_OBJECT

public:
    explicit frmDCRInstructionMedicationSheetV3(QWidget *parent = nullptr);

    /// The medicines, one per row: the medicine, route, AM, noon, PM, hours
    /// of sleep, as needed and remarks.
    ui::FlexGrid *MSHFlexDCRMEDS = nullptr;
    /// The box the nurse types a cell in.
    QLineEdit *txtDCRMEDS = nullptr;
    QLineEdit *txtClinicContactNumber = nullptr;
    QLineEdit *txtFFLab = nullptr;

    /// Shows the admission's stored medicines in the grid.
    void LoadDischargeMedications(const std::vector<dischargeSheetV3::MedicineRow> &rows);
    void PositionMedicationEditor(int col, int row);
    void MSHFlexDCRMEDS_EnterCell();
    /// A text or time typed in the box and left open (by a click on another
    /// cell, a scroll, the save) goes into its cell as Enter takes it.
    void takeOpenCell();
    void txtDCRMEDS_KeyDown(int &keyCode, int shift);
    bool IsMedicationRowComplete(int row) const;
    void AddMedicationRow(int row);

    /// The grid's rows as they stand, an empty one included.
    std::vector<dischargeSheetV3::MedicineRow> medicines() const;
    /// Whether the open admission's stored sheet and medicines were read;
    /// a sheet that was not is never saved over them.
    bool medicinesLoaded() const { return m_medicinesLoaded; }

protected:
    void clearPatientFields() override;
    void askStored(db::Batch &batch) override;
    void showStored(dischargeSheet::Answers &answers) override;
    void showStoredSheet(const dischargeSheet::StoredSheet &stored) override;
    QList<WrittenBack> writtenBack() const override;
    bool sheetReadyToSave() override;
    void storeSheet(const dischargeSheet::SheetTexts &typed, bool changed, const QString &nurse) override;
    QVariantList sheetPrintValues() const override;
    /// The clinic's number, the laboratory follow-up, the medicines and a
    /// cell being typed.
    QVariantList typedSheetValues() const override;

private:
    void buildMedicationGrid();
    void layOutVersion3();
    /// The grid empty: its header, one blank row, the box over the first
    /// medicine cell.
    void resetMedicationGrid();

    ui::GridEntry *m_entry = nullptr;
    bool m_medicinesLoaded = false;
    /// The sheet, its two texts and the medicines, as one save.
    const ui::WindowWork::Save m_saveSheetV3 = m_work.declareSave(QStringLiteral("dischargeSheetV3.saveSheet"));
};
