// The New discharge sheet's two entry grids: the take-home medicines and
// the return appointments, typed through an editor laid over the current
// cell, with the drug, dosage, doctor and service look-ups.

#include "discharge/frmDCRInstructionMedicationSheetNew.h"

#include "components/DrugListComponent.h"
#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "discharge/DischargeSheetNewRules.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace frmDCRSheetNewGrids_detail {

QStringList rowCells(const ui::FlexGrid &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells;
}

} // namespace frmDCRSheetNewGrids_detail

using namespace frmDCRSheetNewGrids_detail;

void frmDCRInstructionMedicationSheetNew::setUpEditors()
{
    m_drugEntry = new ui::GridEntry(grdDrugs, txtEntry, ui::GridEntry::Manual, this);
    cmdFind->setFixedWidth(qMax(cmdFind->sizeHint().height(), 24));
    m_drugEntry->setSideControl(1, cmdFind);
    m_drugEntry->setRowComplete([this](int row) { return IsDrugRowComplete(row); });
    for (int c = 0; c < int(DrugColumnMaxLength.size()); ++c)
        m_drugEntry->setMaxLength(c, DrugColumnMaxLength.at(std::size_t(c)));
    m_appointmentEntry = new ui::GridEntry(grdConsultation, txtEntry2, ui::GridEntry::Manual, this);
    m_appointmentEntry->setRowComplete([this](int row) { return IsAppointmentRowComplete(row); });

    ui::connect(grdDrugs, &ui::FlexGrid::EnterCell, this, &frmDCRInstructionMedicationSheetNew::grdDrugs_EnterCell);
    ui::connect(grdDrugs, &ui::FlexGrid::Click, this, &frmDCRInstructionMedicationSheetNew::grdDrugs_EnterCell);
    ui::connect(grdDrugs, &ui::FlexGrid::LeaveCell, this, &frmDCRInstructionMedicationSheetNew::grdDrugs_LeaveCell);
    ui::connect(grdDrugs, &ui::FlexGrid::Scroll, this, &frmDCRInstructionMedicationSheetNew::grdDrugs_Scroll);
    ui::connect(cmdFind, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetNew::cmdFind_Click);
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyDown, this, [this](int &key, int) { txtEntry_KeyDown(key); },
                QStringLiteral("frmDCRInstructionMedicationSheetNew.txtEntry_KeyDown"));
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyPress, this, &frmDCRInstructionMedicationSheetNew::txtEntry_KeyPress);
    ui::connect(grdConsultation, &ui::FlexGrid::EnterCell, this, &frmDCRInstructionMedicationSheetNew::grdConsultation_EnterCell);
    ui::connect(grdConsultation, &ui::FlexGrid::Click, this, &frmDCRInstructionMedicationSheetNew::grdConsultation_EnterCell);
    ui::connect(ui::KeyHook::on(txtEntry2), &ui::KeyHook::KeyDown, this, [this](int &key, int) { txtEntry2_KeyDown(key); },
                QStringLiteral("frmDCRInstructionMedicationSheetNew.txtEntry2_KeyDown"));
}

bool frmDCRInstructionMedicationSheetNew::IsDrugRowComplete(int row) const
{
    return dischargeSheetNew::drugRowComplete(drugLayout(), rowCells(*grdDrugs, row));
}

bool frmDCRInstructionMedicationSheetNew::IsAppointmentRowComplete(int row) const
{
    return dischargeSheetNew::appointmentRowComplete(rowCells(*grdConsultation, row));
}

void frmDCRInstructionMedicationSheetNew::AddDrugRowIfComplete(int row)
{
    if (!m_drugEntry->appendRowIfComplete(row))
        return;
    // The new row comes into view at the top, numbered with the rest.
    grdDrugs->setTopRow(grdDrugs->Rows() - 1);
    m_drugEntry->renumber();
}

void frmDCRInstructionMedicationSheetNew::AddAppointmentRowIfComplete(int row)
{
    if (!m_appointmentEntry->appendRowIfComplete(row))
        return;
    grdConsultation->setTopRow(grdConsultation->Rows() - 1);
    m_appointmentEntry->renumber();
}

void frmDCRInstructionMedicationSheetNew::ShowDrugEntryBox(int col, int row)
{
    // A hidden column (the hospital QEL's) takes no editor: the nurse
    // clicks a cell she can see.
    m_drugEntry->place(row, col);
}

void frmDCRInstructionMedicationSheetNew::ShowAppointmentEntryBox(int col, int row)
{
    m_appointmentEntry->place(row, col);
}

void frmDCRInstructionMedicationSheetNew::grdDrugs_EnterCell()
{
    ShowDrugEntryBox(grdDrugs->Col(), grdDrugs->Row());
}

void frmDCRInstructionMedicationSheetNew::grdDrugs_LeaveCell()
{
    // What was typed and not confirmed with Enter stays out of the cell.
    const int row = grdDrugs->Row();
    const int col = grdDrugs->Col();
    m_drugEntry->hide();
    if (col == dischargeSheetNew::lastDrugColumn(drugLayout()))
        AddDrugRowIfComplete(row);
}

void frmDCRInstructionMedicationSheetNew::grdDrugs_Scroll()
{
    // Laid where its cell is now, cut at the grid's edge: left where it was,
    // it would stand over another column and read as that column's value.
    // A cell scrolled out of view leaves the editor no room, and the typing
    // it holds comes back with the cell.
    if (!txtEntry->isVisibleTo(this))
        return;
    const ui::FlexGrid &grid = *grdDrugs;
    // The drug column's look-up button stands at the editor's right end.
    const bool withFind = grid.Col() == 1;
    const int findWidth = withFind ? cmdFind->maximumWidth() : 0;
    const QRect box = ui::followCell(grid, grid.Row(), grid.Col(), *txtEntry, findWidth);
    if (withFind) {
        // A button of fixed width is shown only whole.
        const QWidget *viewport = grid.view()->viewport();
        const QRect room(viewport->mapTo(grdDrugs, QPoint(0, 0)), viewport->size());
        const QRect find(box.right() + 1, box.top(), findWidth, box.height());
        cmdFind->setGeometry(QRect(cmdFind->parentWidget()->mapFromGlobal(grdDrugs->mapToGlobal(find.topLeft())), find.size()));
        cmdFind->setVisible(room.contains(find));
    }
}

void frmDCRInstructionMedicationSheetNew::txtEntry_KeyPress(int &keyAscii)
{
    const int limit = DrugColumnMaxLength.at(std::size_t(qBound(0, grdDrugs->Col(), int(DrugColumnMaxLength.size()) - 1)));
    txtEntry->setMaxLength(limit > 0 ? limit : 32767);
    if (modStart::KeyPressHelper)
        keyAscii = modStart::KeyPressHelper->AllUppers(keyAscii);
    else if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

void frmDCRInstructionMedicationSheetNew::cmdFind_Click()
{
    const int row = grdDrugs->Row();
    if (!modStart::DrugList || !modStart::Drug)
        throw std::runtime_error("The drug list is not available.");
    QString medicines = QStringLiteral("20");
    const QString code = modStart::DrugList->ShowList(txtEntry->text(), false, medicines);
    clsDrug &drug = *modStart::Drug;
    if (!code.trimmed().isEmpty() && drug.Drug().SearchDrug(code)) {
        grdDrugs->setColAlignment(1, ui::flexAlignLeftCenter);
        takeDrug(row, drug.Drug().DrugName() + QStringLiteral(" ") + drug.Drug().Description());
        grdDrugs->setCol(2);
        ShowDrugEntryBox(2, row);
        return;
    }
    // A medicine from outside the hospital's inventory is kept as typed.
    ui::MsgBox(QStringLiteral("Medicine not found in the inventory.") + ui::kCrLf + ui::kCrLf
                   + QStringLiteral("You may however type the name of medicine manually."),
               ui::vbInformation, QStringLiteral("Notifcation"));
    takeDrug(row, txtEntry->text());
}

void frmDCRInstructionMedicationSheetNew::takeDrug(int row, const QString &drug)
{
    // A medicine put over another is a new line of the take-home sheet: the
    // dose, times, route and remark the row held were the old medicine's,
    // and printed beside the new one they would tell the patient to take it
    // the old one's way. The same medicine picked again keeps them.
    const QString before = grdDrugs->TextMatrix(row, 1).trimmed();
    if (!before.isEmpty() && before.compare(drug.trimmed(), Qt::CaseInsensitive) != 0)
        for (int c = 2; c < grdDrugs->Cols(); ++c)
            grdDrugs->setTextMatrix(row, c, QString());
    grdDrugs->setTextMatrix(row, 1, drug);
}

bool frmDCRInstructionMedicationSheetNew::moveEditor(ui::FlexGrid *grid, int &key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int row = grid->Row();
    const int col = grid->Col();
    const int target = key == Qt::Key_Up ? row - 1 : row + 1;
    key = 0;
    // Not above the first row nor below the last, and not into a row whose
    // drug (or doctor) or frequency is missing beyond that column.
    if (target >= 1 && target < grid->Rows() && dischargeSheetNew::mayEnterRow(rowCells(*grid, target), col))
        grid->setRow(target);
    return true;
}

void frmDCRInstructionMedicationSheetNew::moveAfterEnter(ui::FlexGrid *grid, int row, int col, int lastCol, int nextCol)
{
    // From the last column to the first of the next row; on the last row
    // the editor stays on that row.
    if (col != lastCol) {
        grid->setCol(nextCol);
        return;
    }
    grid->setCol(1);
    if (row < grid->Rows() - 1)
        grid->setRow(row + 1);
}

void frmDCRInstructionMedicationSheetNew::txtEntry_KeyDown(int &key)
{
    ui::FlexGrid &grid = *grdDrugs;
    if (moveEditor(grdDrugs, key)) {
        grdDrugs_EnterCell();
        return;
    }
    // Escape takes back what was typed over the cell; the sheet and its
    // rows stay.
    if (key == Qt::Key_Escape) {
        key = 0;
        // Her typing goes by her choice: the box laid anew shows the cell.
        m_drugEntry->hide();
        grdDrugs_EnterCell();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    const dischargeSheetNew::DrugLayout layout = drugLayout();
    const int last = dischargeSheetNew::lastDrugColumn(layout);
    const int row = grid.Row();
    const int col = grid.Col();
    if (col == 2) {
        clsCodeSearch &search =
            modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheetNew");
        // The dose is a dosage of the hospital's table, never free text.
        if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDosages)) {
            ui::MsgBox(QStringLiteral("Dosage code does not exist."), ui::vbInformation, ui::kNotification);
            return;
        }
        grid.setTextMatrix(row, 2, search.DosageRecord().ResultCode);
    } else if (col == 1) {
        cmdFind_Click();
    } else {
        grid.setTextMatrix(row, col, txtEntry->text());
    }
    if (col == last && IsDrugRowComplete(row))
        AddDrugRowIfComplete(row);
    moveAfterEnter(grdDrugs, row, col, last, dischargeSheetNew::nextDrugColumn(layout, grid.Col()));
    grdDrugs_EnterCell();
}

void frmDCRInstructionMedicationSheetNew::grdConsultation_EnterCell()
{
    ShowAppointmentEntryBox(grdConsultation->Col(), grdConsultation->Row());
}

void frmDCRInstructionMedicationSheetNew::txtEntry2_KeyDown(int &key)
{
    ui::FlexGrid &grid = *grdConsultation;
    if (moveEditor(grdConsultation, key)) {
        grdConsultation_EnterCell();
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        // Her typing goes by her choice: the box laid anew shows the cell.
        m_appointmentEntry->hide();
        grdConsultation_EnterCell();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    const int row = grid.Row();
    const int col = grid.Col();
    clsCodeSearch &search =
        modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheetNew");
    if (col == 2) {
        if (!search.SearchListing(txtEntry2->text(), clsCodeSearch::ListServices)) {
            ui::MsgBox(QStringLiteral("Service code does not exist."), ui::vbInformation, ui::kNotification);
            return;
        }
        grid.setTextMatrix(row, 2, search.ServiceRecord().Service);
        grid.setTextMatrix(row, 8, search.ServiceRecord().ResultCode);
    } else {
        grid.setTextMatrix(row, col, txtEntry2->text());
        if (col == 1) {
            if (search.SearchListing(txtEntry2->text(), clsCodeSearch::ListDoctors)) {
                const clsDoctorRecord &doctor = search.DoctorRecord();
                grid.setColAlignment(1, ui::flexAlignLeftCenter);
                grid.setTextMatrix(row, 1, doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
                grid.setTextMatrix(row, 7, doctor.ResultCode.trimmed());
                ShowAppointmentEntryBox(1, row);
            } else {
                // A doctor from outside the hospital keeps the typed name.
                ui::MsgBox(QStringLiteral("Doctor code does not exist."), ui::vbInformation, ui::kNotification);
            }
        }
    }
    if (col == dischargeSheetNew::kLastAppointmentColumn && IsAppointmentRowComplete(row))
        AddAppointmentRowIfComplete(row);
    moveAfterEnter(grdConsultation, row, col, dischargeSheetNew::kLastAppointmentColumn, col + 1);
    grdConsultation_EnterCell();
}
