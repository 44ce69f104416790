// What the nurse types into an assessment's entry grid: Enter runs the step
// of the current column (the department, the item of a stocked department,
// the quantity: the charge-line steps that Post Charges shares), and an
// accepted step moves the cursor on; Up and Down change lines. Nothing is
// written to the database before the save.

#include "charges/AssessmentForm.h"

#include "components/clsDrug.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

charges::ChargeLineColumns AssessmentForm::entryLineColumns() const
{
    charges::ChargeLineColumns columns;
    // No list price is kept; the clinical lines keep no receivable code.
    columns.listPrice = -1;
    columns.fixedRate = m_kind.fixedRateColumn;
    if (!m_kind.cashLines)
        columns.arCode = -1;
    return columns;
}

charges::ChargeLineRules AssessmentForm::entryLineRules()
{
    charges::ChargeLineRules rules;
    rules.form = m_kind.formName;
    // The receivable code the cashier books a cash line under.
    rules.arStation = QStringLiteral("ERM");
    rules.arKind = QStringLiteral("1");
    rules.cashBasisRestriction = false;
    rules.postingChecks = false;
    rules.refuseInactive = m_kind.cashLines;
    rules.messages.itemUnknown = QStringLiteral("Code does not exist.");
    rules.messages.itemInactive = QStringLiteral("Record is inactive. Please enter an active item.");
    rules.messages.sameMedicineTyped = m_kind.sameItemTyped;
    rules.messages.zeroPrice = m_kind.zeroPrice;
    rules.stockPrice = [this](const clsDrug &drug, const QString &department) {
        return stockPrice(drug, department);
    };
    if (!m_kind.cashLines) {
        rules.quantityRule = [this](int row, const QString &typed) { return clinicalQuantity(row, typed); };
        rules.psiPricing = [this](int row, int consumed) { clinicalPSIPricing(row, consumed); };
    }
    return rules;
}

QString AssessmentForm::stockPrice(const clsDrug &drug, const QString &department) const
{
    const double price = m_kind.cashLines || modStart::IsRateforClinicalAssessmentByAccomodation
                       ? drug.Invent().SellingPriceIn
                       : drug.Invent().SellingPriceOut;
    QString text = lookups::numberText(price);
    // A code ending in "P" is a package, priced by the patient's room class.
    if (drug.DrugCode().trimmed().endsWith(u'P'))
        text = modStart::GetPackageRate(drug.DrugCode(), m_patient.RoomClassID);
    // One hospital's pharmacy charges cash lines at the outpatient price.
    if (department == QStringLiteral("PH") && modStart::ClientName == QStringLiteral("MORVA"))
        text = lookups::numberText(drug.Invent().SellingPriceOut);
    return text;
}

lookups::QuantityCheck AssessmentForm::clinicalQuantity(int row, const QString &typed)
{
    const QString department = mshflexEntry->TextMatrix(row, colDept).trimmed();
    if (department == QStringLiteral("LB")) {
        // A laboratory exam is charged once unless it is a procedure open
        // to a quantity, up to its maximum.
        const double most = modStart::GetLabExamMaxQty(mshflexEntry->TextMatrix(row, colItem));
        const double value = lookups::leadingNumber(typed);
        if (value <= 0 || value > most)
            return {lookups::QuantityCheck::BeyondMaximum,
                    QStringLiteral("Quantity should be > 0 and <= ") + lookups::numberText(most).prepend(u' ')
                        + QLatin1Char('.')};
        return m_lines->standardQuantityCheck(row, typed);
    }
    // Only the laboratory's lines are held to the stock here.
    return lookups::checkQuantity(typed, department != QStringLiteral("OX"));
}

void AssessmentForm::clinicalPSIPricing(int row, int consumed)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const QString price = grid.TextMatrix(row, colUnitPrice);
    // Without a reading the line waits for its quantity.
    grid.setTextMatrix(row, colQuantity, consumed > 0 ? QString::number(consumed) : QString());
    grid.setTextMatrix(row, colAmount,
                       consumed >= 100 ? lookups::numberText(lookups::leadingNumber(price) * consumed / 100) : price);
}

void AssessmentForm::txtEntry_KeyDown(int &keyCode, int)
{
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
        if (moveLine(keyCode == Qt::Key_Up ? -1 : 1))
            mshflexEntry_EnterCell();
        return;
    }
    if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    // A lookup that fails leaves the line as it was before Enter; the nurse
    // is told and may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        bool accepted = true;
        switch (col) {
        case colDept:
            accepted = m_lines->departmentStep();
            break;
        case colItem:
            accepted = itemStep();
            break;
        case colQuantity:
            accepted = m_lines->quantityStep();
            break;
        case colUnitPrice:
        case colAmount:
            // Typed prices are taken by their own step.
            accepted = false;
            break;
        default:
            break;
        }
        if (accepted)
            moveOn(col);
    } catch (const std::exception &error) {
        m_entry->restore(before, false);
        modStart::ShowError(error);
    }
}

bool AssessmentForm::itemStep()
{
    const QString department = mshflexEntry->TextMatrix(mshflexEntry->Row(), colDept);
    if (!IsListedDepartment(department.trimmed()))
        return true;
    // Exams, services and doctors' fees are taken by their own step.
    if (!modStart::GetRevenueLocation(department.trimmed()))
        return false;
    return m_lines->inventoryItemStep(department.trimmed());
}

void AssessmentForm::moveOn(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int maxItems = modStart::AssessmentMaxItems;
    if (IsRowComplete(row) && (maxItems == 0 || grid.Rows() <= maxItems))
        AddEntryRow(row);
    if (col == m_lines->lastColumn(row)) {
        grid.setCol(colDept);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
    } else {
        for (int next = grid.Col() + 1; next <= colAmount; ++next) {
            if (!IsLockedColumn(next)) {
                grid.setCol(next);
                break;
            }
        }
    }
    mshflexEntry_EnterCell();
}

bool AssessmentForm::moveLine(int direction)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int target = grid.Row() + direction;
    if (target < 1 || target >= grid.Rows())
        return false;
    const int col = grid.Col();
    if (col == colUnitPrice && !modStart::IsAllowEditAmount && grid.TextMatrix(target, colDept) != QStringLiteral("MD"))
        return false;
    if (col > colDept && grid.TextMatrix(target, colDept).trimmed().isEmpty())
        return false;
    if (col > colDescription && grid.TextMatrix(target, colDescription).trimmed().isEmpty())
        return false;
    grid.setRow(target);
    return true;
}
