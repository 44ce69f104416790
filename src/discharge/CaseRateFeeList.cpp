#include "discharge/CaseRateFeeList.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/NumberValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dischargeOrder {

namespace {

constexpr FeeField kFields[] = {&FeeLine::doctorId, &FeeLine::doctorName, &FeeLine::amount, &FeeLine::role};

/// The lists' columns; the role's (hidden) only in the other doctors' list.
ui::LineColumns<FeeLine> columns(bool withRole, int amountTwips = 1000)
{
    ui::LineColumns<FeeLine> table{
        {{FeeList::kDoctor, QStringLiteral("Doctor's ID"), 1000}, &FeeLine::doctorId},
        {{FeeList::kName, QStringLiteral("Doctor's Name"), 4000}, &FeeLine::doctorName},
        {{FeeList::kAmount, QStringLiteral("Amount"), amountTwips}, &FeeLine::amount},
    };
    if (withRole)
        table.append({{FeeList::kRole, QString(), 0}, &FeeLine::role});
    return table;
}

} // namespace

// The lines map every field, the role included: a list without the role's
// column keeps it in its lines and shows what its columns show.
FeeList::FeeList(ui::FlexGrid &grid) : m_grid(grid), m_lines(ui::EntryLines<FeeLine>::over(grid, columns(true)))
{
    m_lines->keepNumbers(feeNumbers());
}

const std::vector<FeeLine> &FeeList::lines() const
{
    return m_lines->lines();
}

const FeeLine &FeeList::line(int row) const
{
    return m_lines->line(row);
}

FeeField FeeList::fieldOf(int col)
{
    return col >= 0 && col < int(std::size(kFields)) ? kFields[col] : nullptr;
}

QString FeeList::text(int row, int col) const
{
    return m_lines->text(row, col);
}

void FeeList::layOut(bool withRole)
{
    ui::layOutColumns(m_grid, columns(withRole, m_amountTwips), 2);
    m_lines->reset();
}

void FeeList::set(int row, FeeField field, const QString &text)
{
    m_lines->set(row, field, text);
    markEmptiedFee(row);
}

void FeeList::put(int row, const FeeLine &line)
{
    m_lines->put(row, line);
    markEmptiedFee(row);
}

void FeeList::markEmptiedFee(int row)
{
    const QColor mark = ui::colorFromNumber(kEmptiedFeeColor);
    const bool shown = m_grid.CellBackColor(row, kAmount) == mark;
    const FeeLine &now = line(row);
    if (!now.feeEmptied && !shown)
        return;
    const bool stillEmpty = now.feeEmptied && now.hasDoctor() && now.amount.trimmed().isEmpty();
    if (now.feeEmptied && !stillEmpty)
        m_lines->change(row, [](FeeLine &kept) { kept.feeEmptied = false; });
    // Only the mark's own colour is taken off: the list colours no other
    // Amount cell.
    if (stillEmpty != shown)
        m_grid.setCellBackColor(row, kAmount, stillEmpty ? mark : QColor());
}

void FeeList::setText(int row, int col, const QString &text)
{
    m_lines->setText(row, col, text);
    markEmptiedFee(row);
}

void FeeList::blank(int row)
{
    for (const FeeField field : {&FeeLine::doctorId, &FeeLine::doctorName, &FeeLine::amount})
        set(row, field, QString());
}

void FeeList::removeRow(int row)
{
    // The lines as the grid stands before the row goes; the grid keeps its
    // only data row, blanked.
    const int lines = int(m_lines->lines().size());
    const bool only = m_grid.Rows() <= 2;
    m_grid.RemoveItem(row);
    if (row < 1 || row > lines)
        return;
    if (only)
        m_lines->put(row, FeeLine{});
    else
        m_lines->remove(row);
}

void FeeList::clearAmounts(bool firstRowOnly)
{
    const int count = int(lines().size());
    const int last = firstRowOnly ? std::min(1, count) : count;
    for (int r = 1; r <= last; ++r) {
        const FeeLine &before = line(r);
        if (before.hasDoctor() && !before.amount.trimmed().isEmpty())
            m_lines->change(r, [](FeeLine &kept) { kept.feeEmptied = true; });
        set(r, &FeeLine::amount, QString());
    }
}

QStringList FeeList::doctorsWithoutFee() const
{
    QStringList doctors;
    for (const FeeLine &fee : lines()) {
        if (fee.hasDoctor() && fee.amount.trimmed().isEmpty())
            doctors << fee.doctorName.trimmed();
    }
    return doctors;
}

void FeeList::showStored(const db::Recordset &rows)
{
    m_grid.setDataSource(rows);
    m_lines->reset();
    const int fields = std::min(rows.fieldCount(), int(std::size(kFields)));
    for (int r = 0; r < rows.recordCount() && r + 1 < m_grid.Rows(); ++r) {
        FeeLine line;
        for (int f = 0; f < fields; ++f)
            line.*kFields[f] = ui::displayText(rows.value(r, f));
        if (fields > FeeList::kAmount)
            line.amount = storedFeeText(rows.value(r, FeeList::kAmount));
        line.storedAmount = line.amount;
        put(r + 1, line);
    }
}

std::vector<ui::LineNumber<FeeLine>> feeNumbers()
{
    return {{&FeeLine::amount, &FeeLine::amountValue}};
}

qint32 ComputeTotalPF(const std::vector<FeeLine> &lines)
{
    qint64 total = 0;
    for (const FeeLine &line : lines) {
        if (line.amountValue)
            total = std::llround(double(total) + *line.amountValue);
    }
    return qint32(std::clamp<qint64>(total, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString feeText(const QString &typed)
{
    const std::optional<double> fee = ui::numberOf(typed, ui::kinds::fee());
    return fee ? ui::shown(*fee, ui::kinds::fee()) : typed;
}

QString storedFeeText(const QVariant &stored)
{
    const QString text = ui::displayText(stored);
    const std::optional<double> fee = ui::lineNumber(text);
    // Shown with its centavos as money is; a stored text that is no number
    // is shown as stored.
    return fee ? ui::shown(*fee, ui::kinds::amount()) : text;
}

} // namespace dischargeOrder
