// The keys of the receivable form's entry box: the charge line keyed column
// by column over the charge-line steps that Post Charges and the
// assessments share, with this form's own rules where its lines differ (the
// department's exempt columns, the unit price held at its list price, the
// amount held at quantity times price).

#include "charges/frmRecievable.h"

#include "charges/ChargeLineSteps.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

#include <cmath>

namespace frmRecievableEntry_detail {

// An amount as the nurse sees it compared: rounded to the cent.
double toCents(double amount)
{
    return std::round(amount * 100) / 100;
}

} // namespace frmRecievableEntry_detail

charges::ChargeLineRules frmRecievable::lineRules()
{
    charges::ChargeLineRules rules;
    rules.form = "frmRecievable";
    rules.notKept = {&charges::ChargeLine::package, &charges::ChargeLine::dosage, &charges::ChargeLine::fixedRate,
                     &charges::ChargeLine::statAnswer};
    // Late charges take the receivable code of the late-charge kind.
    rules.arStation = QStringLiteral("ICU");
    rules.arKind = QStringLiteral("3");
    rules.cashBasisRestriction = false;
    rules.keepUnlistedDepartment = true;
    // The nurse may go back up with Up and key an earlier line: the item
    // on the last line is as much a duplicate as any other.
    rules.duplicateOnLastLine = true;
    // A medicine keyed twice loses only its description; one picked from
    // the list meets the formulary question before the duplicate check.
    rules.duplicateEmptiesDescriptionOnly = true;
    rules.formularyFirstWhenPicked = true;
    // A discharged patient's late charges are of days past: nothing is
    // "posted today" to refuse, and no heart-station exam, mark-up, stat
    // surcharge or open tank is charged late.
    rules.chargedTodayCheck = false;
    rules.doctorDepartments = {QStringLiteral("MD")};
    rules.heartStationExams = false;
    rules.markUps = false;
    rules.statAndGlucose = false;
    // Services are priced by the room class the form loaded with the
    // patient ("H" for an HMO patient where HMO rates are in use).
    rules.rateLetter = [this] { return m_patient.RoomClassID.trimmed(); };
    charges::ChargeLineMessages &texts = rules.messages;
    texts.departmentUnknown = QStringLiteral("Department code does not exist.");
    texts.itemUnknown = QStringLiteral("Code does not exist.");
    texts.itemInactive = QStringLiteral("Record is inactive. Please check build file of items.");
    texts.sameMedicine = QStringLiteral("Can't charge the same Medicine/Supply.");
    texts.sameService = QStringLiteral("Can't charge the same Service.");
    texts.zeroPrice = QStringLiteral("Record(s) indicate that the amount of the item is zero. \r\n"
                                     "Please contact EDP for further assistance.");
    texts.noDoctorFee = QStringLiteral("No Record(s) found in the Doctor's Fee table. \r\n"
                                       "Please contact EDP for further assistance.");
    return rules;
}

void frmRecievable::txtEntry_KeyPress(int &keyAscii)
{
    m_entry->filterKeyPress(keyAscii);
}

bool frmRecievable::Check_Code(const QString &code) const
{
    return m_steps->IsDuplicateItem(code);
}

int frmRecievable::lastEntryColumn() const
{
    // The price columns are hidden where amounts are not shown; the hidden
    // columns beyond the amount never take the box.
    return modStart::IsShowAmount ? colAmount : colQuantity;
}

void frmRecievable::txtEntry_KeyDown(int &keyCode, int)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (keyCode) {
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = keyCode == Qt::Key_Home;
        const int last = home ? colDept : lastEntryColumn();
        for (int i = col + (home ? -1 : 1); home ? i >= last : i <= last; i += home ? -1 : 1) {
            if (!ExcemptCol(i)) {
                keyCode = 0;
                grid.setCol(i);
                mshflexEntry_EnterCell();
                return;
            }
        }
        // No open column that way: the key moves in the box, which keeps
        // what she typed.
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = keyCode == Qt::Key_Up;
        keyCode = 0;
        // The first line, or the last: the box keeps what she typed.
        if (up ? row <= 1 : row >= grid.Rows() - 1)
            return;
        grid.setRow(up ? row - 1 : row + 1);
        mshflexEntry_EnterCell();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return;
    }
    keyCode = 0;
    if (guardedStep(row, col))
        advanceStep(col);
}

bool frmRecievable::guardedStep(int row, int col)
{
    m_steps->setPatient(m_patient);
    // A lookup that fails leaves the line as it was before Enter; the nurse
    // is told and may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        return enterStep(col);
    } catch (const std::exception &error) {
        // Restores the line as it was before the step.
        m_entry->restore(before, false);
        modStart::ShowError(error);
        return false;
    }
}

bool frmRecievable::enterStep(int col)
{
    switch (col) {
    case colDept:
        if (!m_steps->departmentStep())
            return false;
        setExemptColumns(m_lines->current().department.trimmed());
        return true;
    case colItem:
        return m_steps->itemStep();
    case colQuantity:
        return m_steps->quantityStep();
    case colUnitPrice:
        return unitPriceStep();
    case colAmount:
        return amountStep();
    default:
        m_entry->commitBox();
        return true;
    }
}

void frmRecievable::setExemptColumns(const QString &department)
{
    // The description is never typed. Where the nurse types the amount the
    // unit price follows from it; otherwise a doctor's fee keeps its price
    // open and every other line takes its price from the item.
    ExcemptCols[1] = colDescription;
    if (department == QStringLiteral("MD")) {
        ExcemptCols[2] = modStart::IsAllowEditAmount ? colUnitPrice : colAmount;
    } else if (modStart::IsAllowEditAmount) {
        ExcemptCols[2] = colUnitPrice;
    } else {
        ExcemptCols[3] = colUnitPrice;
        ExcemptCols[2] = colAmount;
    }
}

bool frmRecievable::pricesOpen(int row) const
{
    // A line charged by PSI readings is priced by them.
    const Line &line = m_lines->line(row);
    return line.department.trimmed() != QStringLiteral("OX") && line.psiFlag != QStringLiteral("1");
}

bool frmRecievable::unitPriceStep()
{
    const int row = mshflexEntry->Row();
    if (!pricesOpen(row))
        return true;
    const lookups::AmountCheck price = lookups::checkAmount(txtEntry->text(), QStringLiteral("unit price"));
    if (!price.accepted) {
        ui::tell(price.message, ui::vbInformation);
        return false;
    }
    const QString listPrice = m_lines->line(row).listPrice;
    if (m_lines->line(row).listPriceValue.value_or(0) > *price.value) {
        ui::tell(QStringLiteral("Unit Price should be greater >= ") + listPrice, ui::vbInformation);
        m_lines->set(row, &Line::unitPrice, listPrice);
        txtEntry->setText(listPrice);
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.unitPrice = txtEntry->text();
        line.amount = lookups::numberText(line.quantityValue.value_or(0) * *price.value);
    });
    return true;
}

bool frmRecievable::amountStep()
{
    using frmRecievableEntry_detail::toCents;
    const int row = mshflexEntry->Row();
    if (!pricesOpen(row))
        return true;
    // The amount read once, as the amount's box reads it.
    const lookups::AmountCheck check = lookups::checkAmount(txtEntry->text());
    if (!check.value || *check.value <= 0) {
        ui::tell(QStringLiteral("Amount should be greater than zero(0)."), ui::vbInformation);
        return false;
    }
    if (!check.accepted) {
        ui::tell(check.message, ui::vbInformation);
        return false;
    }
    const double typed = *check.value;
    const double quantity = m_lines->line(row).quantityValue.value_or(0);
    const double unitPrice = m_lines->line(row).unitPriceValue.value_or(0);
    const double amount = toCents(typed);
    const double least = unitPrice == 0 ? amount : toCents(unitPrice * quantity);
    if (amount > 0 && amount >= least) {
        m_lines->change(row, [&](Line &line) {
            line.amount = lookups::numberText(typed);
            // A line without a price takes its unit price from the amount.
            if (unitPrice == 0 && quantity > 0)
                line.unitPrice = lookups::numberText(typed / quantity);
        });
        return true;
    }
    ui::tell(QStringLiteral("Total Amount should be greater than or equal to QTY * Unit Price."), ui::vbInformation);
    const QString reset = lookups::numberText(quantity * unitPrice);
    txtEntry->setText(reset);
    m_lines->set(row, &Line::amount, reset);
    return false;
}

void frmRecievable::advanceStep(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (col <= colFirstBlank && CompleteRow(row))
        AddRow(row);
    const int lastTyped = modStart::IsShowAmount && modStart::IsAllowEditAmount ? colAmount : colQuantity;
    if (col == lastTyped) {
        grid.setCol(colDept);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
    } else {
        for (int next = col + 1; next <= lastEntryColumn(); ++next) {
            if (!ExcemptCol(next)) {
                grid.setCol(next);
                break;
            }
        }
    }
    mshflexEntry_EnterCell();
}
