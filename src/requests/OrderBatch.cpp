/*
 * Keeps the unsent orders in the sequence they were added and writes them into the orders grid.
 * Each change to the batch ends in the changed callback, through which an owner can redraw the
 * grid; the grid functions only read the batch.
 */
#include "requests/OrderBatch.h"

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <algorithm>

void OrderBatch::add(const Order &order)
{
    m_orders.push_back(order);
    notify();
}

void OrderBatch::removeAt(int index)
{
    // A position outside the batch is ignored, and no change is reported.
    if (index < 0 || index >= size())
        return;
    m_orders.erase(m_orders.begin() + index);
    notify();
}

void OrderBatch::removeIf(const std::function<bool(const Order &)> &covered)
{
    // Moves the orders to keep forward in their old sequence; the erase below then cuts off the
    // leftover tail. When nothing matches, the callback is not fired.
    const auto first = std::remove_if(m_orders.begin(), m_orders.end(), covered);
    if (first == m_orders.end())
        return;
    m_orders.erase(first, m_orders.end());
    notify();
}

void OrderBatch::clear()
{
    m_orders.clear();
    notify();
}

int OrderBatch::indexOf(const QString &department, const QString &code) const
{
    const QString dept = department.trimmed();
    const QString exam = code.trimmed();
    for (int i = 0; i < size(); ++i) {
        if (at(i).Department.trimmed() == dept && at(i).Code.trimmed() == exam)
            return i;
    }
    return -1;
}

QStringList OrderBatch::amounts() const
{
    QStringList amounts;
    for (const Order &order : m_orders)
        amounts << order.Amount;
    return amounts;
}

void OrderBatch::notify() const
{
    if (changed)
        changed();
}

namespace ordersGrid {

namespace {

// Captions end at DIALYSIS; the columns after it have none and are hidden by sizeColumns.
const QString kFormat = QStringLiteral(
    " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS"
    "|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

/// The cells of an order, column by column from Dept.
QStringList cells(const Order &o)
{
    // Must follow the Column enum from Dept on, since show reads cell col - Dept: Amount is column
    // 5, so it is entry 4 here. ApprovalReason has no column.
    return {o.Department, o.Code,     o.Description,  o.Quantity,      o.Amount,   o.Section,          o.Stat,
            o.Remarks,    o.List,     o.ListEntry,    o.ListIndex,     o.Specimen, o.Transplant,       o.Dialysis,
            o.MorningPickUp, o.Portable, o.Reason,    o.RequestingDoctor, o.OnCallDoctor, o.ToInclude, o.ApprovingSupervisor};
}

} // namespace

void reset(ui::FlexGrid &grid)
{
    grid.Clear();
    grid.setRows(2);
    grid.setCols(Columns);
    grid.setFormatString(kFormat);
}

void sizeColumns(ui::FlexGrid &grid, bool showAmount)
{
    const double width = ui::pixelsToTwipsX(grid.width());
    // A grid 13000 twips wide gives 1000 + 500 = 1500 for each shared column.
    const int share = qRound(width / 13) + 500;
    grid.setColWidth(0, 1);
    for (int col : {Dept, Code, Quantity, Section, Stat})
        grid.setColWidth(col, share);
    grid.setColWidth(Description, grid.ColWidth(0) + 4000);
    grid.setColWidth(Amount, showAmount ? share : 0);
    grid.setColWidth(Remarks, qRound(width / 13) + 3000);
    for (int col = List; col < Columns; ++col)
        grid.setColWidth(col, 0);
}

void show(ui::FlexGrid &grid, const OrderBatch &batch)
{
    grid.setRedraw(false);
    // One header row plus one per order, but never under two: three orders make four rows, none
    // makes two.
    grid.setRows(std::max(2, batch.size() + 1));
    // Without this, row 1 would still show the order last written there.
    if (batch.isEmpty())
        grid.blankRow(1);
    for (int i = 0; i < batch.size(); ++i) {
        const QStringList row = cells(batch.at(i));
        for (int col = Dept; col < Columns; ++col)
            grid.setTextMatrix(i + 1, col, row.at(col - Dept));
    }
    grid.setRedraw(true);
}

} // namespace ordersGrid
