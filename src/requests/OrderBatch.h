#pragma once

// The requests picked for the patient in work and not yet sent: one Order a
// request, in the order the nurse picked them. The workspace owns the batch;
// its orders grid (mshflexOrders) only shows it. Every way of picking an exam
// adds to the batch, removing and profiles take from it, and the send writes
// it and empties it once its transaction committed.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ui {
class FlexGrid;
}

/// One request waiting to be sent, as the nurse entered it. The values are
/// kept as they were typed or read; the send trims them.
struct Order
{
    /// Two-letter department code ("LB", "XR", "US", ...).
    QString Department;
    QString Code;
    QString Description;
    QString Quantity;
    /// The price as shown.
    QString Amount;
    /// The laboratory section.
    QString Section;
    /// "Y" for a STAT request, else "N".
    QString Stat;
    QString Remarks;
    /// The list the exam was ticked in ("lstListLaboratory", ...), that
    /// entry's whole text and its position, to give the entry back when the
    /// order is removed; empty for an exam entered another way.
    QString List;
    QString ListEntry;
    QString ListIndex;
    QString Specimen;
    QString Transplant;
    QString Dialysis;
    /// "1" for a morning pick-up, else "0".
    QString MorningPickUp;
    /// "1" when the portable machine is asked for (x-ray, ultrasound).
    QString Portable;
    QString Reason;
    QString RequestingDoctor;
    QString OnCallDoctor;
    /// "1" to include with a previous sample (laboratory).
    QString ToInclude;
    /// The supervisor whose cash-basis approval let the order in; empty for
    /// an order entered without one.
    QString ApprovingSupervisor;
    /// The reason the supervisor recorded for that approval, as the bypass
    /// log keeps it.
    QString ApprovalReason;
};

/// The unsent orders of the patient in work.
class OrderBatch
{
public:
    const std::vector<Order> &orders() const { return m_orders; }
    bool isEmpty() const { return m_orders.empty(); }
    int size() const { return int(m_orders.size()); }
    const Order &at(int index) const { return m_orders.at(std::size_t(index)); }

    void add(const Order &order);
    void removeAt(int index);
    /// Removes every order that `covered` answers true for.
    void removeIf(const std::function<bool(const Order &)> &covered);
    void clear();

    /// The position of the first order of the department with the code (both
    /// compared trimmed), or -1.
    int indexOf(const QString &department, const QString &code) const;
    /// The amounts as shown, one an order, for the credit line.
    QStringList amounts() const;

    /// Called after every change (the workspace shows the batch again).
    std::function<void()> changed;

private:
    void notify() const;

    std::vector<Order> m_orders;
};

/// The orders grid as the nurse sees it: its columns, widths and hidden
/// columns, defined here once.
namespace ordersGrid {

/// The grid's columns, from 1 (column 0 is the grid's fixed column).
enum Column : int {
    Dept = 1,
    Code,
    Description,
    Quantity,
    Amount,
    Section,
    Stat,
    Remarks,
    List,
    ListEntry,
    ListIndex,
    Specimen,
    Transplant,
    Dialysis,
    MorningPickUp,
    Portable,
    Reason,
    RequestingDoctor,
    OnCallDoctor,
    ToInclude,
    ApprovingSupervisor,
    Columns,
};

/// Empties the grid: the header and one blank row, every column.
void reset(ui::FlexGrid &grid);
/// Sizes the columns to the grid's width: the visible ones share it,
/// DESCRIPTION and REMARKS get the room of their text, AMOUNT shows where
/// the hospital shows prices, the bookkeeping columns are hidden.
void sizeColumns(ui::FlexGrid &grid, bool showAmount);
/// Shows the batch, one order a row from row 1; an empty batch is one blank
/// row.
void show(ui::FlexGrid &grid, const OrderBatch &batch);

} // namespace ordersGrid
