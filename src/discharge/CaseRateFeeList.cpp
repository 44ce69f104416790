#include "discharge/CaseRateFeeList.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dischargeOrder {

namespace {

constexpr FeeField kFields[] = {&FeeLine::doctorId, &FeeLine::doctorName, &FeeLine::amount, &FeeLine::role};

} // namespace

void FeeList::follow() const
{
    const int rows = std::max(0, m_grid.Rows() - 1);
    if (rows != int(m_lines.size()))
        m_lines.resize(std::size_t(rows));
}

const std::vector<FeeLine> &FeeList::lines() const
{
    follow();
    return m_lines;
}

const FeeLine &FeeList::line(int row) const
{
    static const FeeLine blankLine{};
    follow();
    if (row < 1 || row > int(m_lines.size()))
        return blankLine;
    return m_lines[std::size_t(row - 1)];
}

FeeField FeeList::fieldOf(int col)
{
    return col >= 0 && col < int(std::size(kFields)) ? kFields[col] : nullptr;
}

QString FeeList::text(int row, int col) const
{
    const FeeField field = fieldOf(col);
    return field ? line(row).*field : QString();
}

void FeeList::draw(int row)
{
    const FeeLine &kept = m_lines[std::size_t(row - 1)];
    const int cols = std::min(m_grid.Cols(), int(std::size(kFields)));
    for (int c = 0; c < cols; ++c)
        m_grid.setTextMatrix(row, c, kept.*kFields[c]);
}

void FeeList::layOut(bool withRole)
{
    const int widths[] = {1000, 4000, 1000, 0};
    const char *const captions[] = {"Doctor's ID", "Doctor's Name", "Amount", ""};
    const int cols = withRole ? kRole + 1 : kRole;
    m_grid.Clear();
    m_grid.setCols(cols);
    m_grid.setRows(2);
    for (int c = 0; c < cols; ++c) {
        m_grid.setColWidth(c, widths[c]);
        m_grid.setTextMatrix(0, c, QLatin1String(captions[c]));
    }
    m_lines.assign(1, FeeLine{});
}

void FeeList::set(int row, FeeField field, const QString &text)
{
    follow();
    if (row < 1 || row > int(m_lines.size()))
        return;
    m_lines[std::size_t(row - 1)].*field = text;
    for (int c = 0; c < int(std::size(kFields)); ++c) {
        if (kFields[c] == field && c < m_grid.Cols())
            m_grid.setTextMatrix(row, c, text);
    }
}

void FeeList::put(int row, const FeeLine &line)
{
    follow();
    if (row < 1 || row > int(m_lines.size()))
        return;
    m_lines[std::size_t(row - 1)] = line;
    draw(row);
}

void FeeList::setText(int row, int col, const QString &text)
{
    if (const FeeField field = fieldOf(col))
        set(row, field, text);
}

void FeeList::blank(int row)
{
    for (const FeeField field : {&FeeLine::doctorId, &FeeLine::doctorName, &FeeLine::amount})
        set(row, field, QString());
}

void FeeList::removeRow(int row)
{
    follow();
    // The grid keeps its only data row, blanked.
    const bool only = m_grid.Rows() <= 2;
    m_grid.RemoveItem(row);
    if (row < 1 || row > int(m_lines.size()))
        return;
    if (only)
        m_lines[std::size_t(row - 1)] = FeeLine{};
    else
        m_lines.erase(m_lines.begin() + (row - 1));
}

void FeeList::clearAmounts(bool firstRowOnly)
{
    follow();
    const int last = firstRowOnly ? std::min(1, int(m_lines.size())) : int(m_lines.size());
    for (int r = 1; r <= last; ++r)
        set(r, &FeeLine::amount, QString());
}

void FeeList::showStored(const db::Recordset &rows, QString (*amountText)(const QString &))
{
    m_grid.setDataSource(rows);
    m_lines.assign(std::size_t(std::max(0, m_grid.Rows() - 1)), FeeLine{});
    const int fields = std::min(rows.fieldCount(), int(std::size(kFields)));
    for (int r = 0; r < rows.recordCount() && r < int(m_lines.size()); ++r) {
        FeeLine &line = m_lines[std::size_t(r)];
        for (int f = 0; f < fields; ++f)
            line.*kFields[f] = ui::displayText(rows.value(r, f));
        line.amount = amountText(line.amount);
        draw(r + 1);
    }
}

qint32 totalFee(const std::vector<FeeLine> &lines)
{
    qint64 total = 0;
    for (const FeeLine &line : lines) {
        QString amount = line.amount;
        amount.remove(u',');
        bool ok = false;
        const double value = amount.trimmed().toDouble(&ok);
        if (ok)
            total = std::llround(double(total) + value);
    }
    return qint32(std::clamp<qint64>(total, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace dischargeOrder
