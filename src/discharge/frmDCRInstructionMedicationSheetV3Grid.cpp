// Version 3 of the discharge-instruction sheet: the medicine grid. The nurse
// types each cell in one box laid over it; Enter stores the cell and moves
// right, and in Remarks starts the next medicine once the row is complete.

#include "discharge/frmDCRInstructionMedicationSheetV3.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

namespace frmDCRSheetV3Grid_detail {

struct MedicineColumn
{
    const char *header;
    int width;
};

// The header of the medicine asks for everything a take-home line says.
constexpr MedicineColumn kMedicineColumns[dischargeSheetV3::kMedicineColumns] = {
    {"MEDICINES \n(Qty., Generic Name, Brand Name, Prep., Dosage, Freq.)", 5000},
    {"Route", 850},
    {"AM", 850},
    {"Noon", 850},
    {"PM", 850},
    {"Hours of Sleep", 850},
    {"As Needed", 850},
    {"Remarks", 2250},
};
constexpr int kRemarksColumn = 7;
constexpr int kCellLength = 500;

} // namespace frmDCRSheetV3Grid_detail

using namespace frmDCRSheetV3Grid_detail;

void frmDCRInstructionMedicationSheetV3::buildMedicationGrid()
{
    MSHFlexDCRMEDS = ui::make<ui::FlexGrid>(this, "MSHFlexDCRMEDS");
    MSHFlexDCRMEDS->setFixedCols(0);
    txtDCRMEDS = ui::make<QLineEdit>(MSHFlexDCRMEDS, "txtDCRMEDS");
    m_entry = new ui::GridEntry(MSHFlexDCRMEDS, txtDCRMEDS, ui::GridEntry::Manual, this);
    m_entry->setEditableColumns(0, kRemarksColumn);
    m_entry->setNumberRows(false);
    // What the nurse types stays as typed: no capitals, no look-up.
    m_entry->setUpperCase(false);
    for (int c = 0; c < dischargeSheetV3::kMedicineColumns; ++c)
        m_entry->setMaxLength(c, kCellLength);
    m_entry->setRowComplete([this](int row) { return IsMedicationRowComplete(row); });

    ui::connect(MSHFlexDCRMEDS, &ui::FlexGrid::EnterCell, this, &frmDCRInstructionMedicationSheetV3::MSHFlexDCRMEDS_EnterCell);
    ui::connect(MSHFlexDCRMEDS, &ui::FlexGrid::Click, this, &frmDCRInstructionMedicationSheetV3::MSHFlexDCRMEDS_EnterCell);
    // What she typed over the cell she leaves is kept in it, whatever the
    // column: a time (`12 NN`) or a remark is as much hers as a medicine.
    ui::connect(MSHFlexDCRMEDS, &ui::FlexGrid::LeaveCell, this, [this] {
        takeOpenCell();
        m_entry->hide();
    }, "frmDCRInstructionMedicationSheetV3.MSHFlexDCRMEDS_LeaveCell");
    // The box covers one cell only: a scrolled grid takes it away, with
    // what it held put in its cell.
    ui::connect(MSHFlexDCRMEDS, &ui::FlexGrid::Scroll, this, [this] {
        if (m_entry->isPlacing())
            return;
        takeOpenCell();
        m_entry->hide();
    }, "frmDCRInstructionMedicationSheetV3.MSHFlexDCRMEDS_Scroll");
    ui::connect(ui::KeyHook::on(txtDCRMEDS), &ui::KeyHook::KeyDown, this,
                &frmDCRInstructionMedicationSheetV3::txtDCRMEDS_KeyDown);
}

void frmDCRInstructionMedicationSheetV3::resetMedicationGrid()
{
    ui::FlexGrid &grid = *MSHFlexDCRMEDS;
    grid.setRedraw(false);
    grid.Clear();
    grid.setCols(dischargeSheetV3::kMedicineColumns);
    grid.setRows(2);
    // Two lines of the medicine's header.
    grid.setRowHeight(0, 500);
    for (int c = 0; c < dischargeSheetV3::kMedicineColumns; ++c) {
        grid.setColWidth(c, kMedicineColumns[c].width);
        grid.setTextMatrix(0, c, QString::fromUtf8(kMedicineColumns[c].header));
    }
    grid.setRedraw(true);
    PositionMedicationEditor(0, 1);
}

void frmDCRInstructionMedicationSheetV3::LoadDischargeMedications(const std::vector<dischargeSheetV3::MedicineRow> &rows)
{
    if (rows.empty())
        return;
    ui::FlexGrid &grid = *MSHFlexDCRMEDS;
    grid.setRedraw(false);
    grid.setRows(int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < dischargeSheetV3::kMedicineColumns; ++c)
            grid.setTextMatrix(r + 1, c, rows[std::size_t(r)][std::size_t(c)]);
    grid.setRedraw(true);
    // The stored rows show as stored until the nurse picks a cell.
    m_entry->hide();
}

void frmDCRInstructionMedicationSheetV3::PositionMedicationEditor(int col, int row)
{
    m_entry->place(row, col);
}

void frmDCRInstructionMedicationSheetV3::takeOpenCell()
{
    if (m_entry->holdsTypingToTake())
        m_entry->commit();
}

void frmDCRInstructionMedicationSheetV3::MSHFlexDCRMEDS_EnterCell()
{
    PositionMedicationEditor(MSHFlexDCRMEDS->Col(), MSHFlexDCRMEDS->Row());
}

void frmDCRInstructionMedicationSheetV3::txtDCRMEDS_KeyDown(int &keyCode, int /*shift*/)
{
    // The arrows between rows do nothing here: a row is left by Enter in
    // its Remarks, or by a click.
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
        keyCode = 0;
        return;
    }
    if (keyCode != Qt::Key_Return)
        return;
    keyCode = 0;
    ui::FlexGrid &grid = *MSHFlexDCRMEDS;
    const int row = grid.Row();
    const int col = grid.Col();
    if (row < 1)
        return;
    m_entry->commit();
    if (col < kRemarksColumn) {
        grid.setCol(col + 1);
        return;
    }
    if (!IsMedicationRowComplete(row))
        return;
    AddMedicationRow(row);
    grid.setCol(0);
    grid.setRow(row + 1);
}

bool frmDCRInstructionMedicationSheetV3::IsMedicationRowComplete(int row) const
{
    // A medicine and at least one time to take it, judged when its
    // Remarks are finished; the route and the remark may stay empty.
    const ui::FlexGrid &grid = *MSHFlexDCRMEDS;
    if (grid.Col() != kRemarksColumn || row < 1 || row >= grid.Rows() || grid.TextMatrix(row, 0).isEmpty())
        return false;
    for (int c = 2; c <= 6; ++c)
        if (!grid.TextMatrix(row, c).isEmpty())
            return true;
    return false;
}

void frmDCRInstructionMedicationSheetV3::AddMedicationRow(int row)
{
    // A new row only below a complete last row, so editing never leaves
    // two unfinished rows at the bottom.
    if (m_entry->appendRowIfComplete(row))
        MSHFlexDCRMEDS->setTopRow(MSHFlexDCRMEDS->Rows() - 1);
}

std::vector<dischargeSheetV3::MedicineRow> frmDCRInstructionMedicationSheetV3::medicines() const
{
    const ui::FlexGrid &grid = *MSHFlexDCRMEDS;
    std::vector<dischargeSheetV3::MedicineRow> rows;
    rows.reserve(std::size_t(qMax(0, grid.Rows() - 1)));
    for (int r = 1; r < grid.Rows(); ++r) {
        dischargeSheetV3::MedicineRow row;
        for (int c = 0; c < dischargeSheetV3::kMedicineColumns; ++c)
            row[std::size_t(c)] = grid.TextMatrix(r, c);
        rows.push_back(row);
    }
    return rows;
}
