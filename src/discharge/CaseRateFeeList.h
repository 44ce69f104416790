#pragma once

// The doctors' fee lists of the case-rate order as values. Each list keeps
// one FeeLine per data row of its grid (rows 1 .. Rows-1) through the grid's
// lines (ui::EntryLines), which draw a line's fields into their cells; the
// order's entry steps, its checks and its save read and write the lines,
// never the cells. The lines follow the grid's row count, so a layout that
// sets the rows anew leaves blank lines.

#include "platform/ui/EntryLines.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class FlexGrid;
}

namespace db {
class Recordset;
}

namespace dischargeOrder {

/// One doctor of a fee list.
struct FeeLine
{
    /// "Doctor's ID"; "0" for a doctor without code, whose name is typed.
    QString doctorId;
    QString doctorName;
    /// As the list shows it, thousands separated by commas.
    QString amount;
    /// The role's name, in capitals (the other doctors' hidden column).
    QString role;
    /// The amount as a number, read once whenever the lines write its text:
    /// the checks, the totals and the save use it; none for a blank amount.
    std::optional<double> amountValue;
    /// The amount as it was loaded from the stored list: while the nurse
    /// leaves it so, it stands (centavos and all) and no check refuses it.
    QString storedAmount;
    /// A case-rate tag emptied this doctor's fee and none was entered since:
    /// the list marks the empty Amount, and the send asks before it goes
    /// without one.
    bool feeEmptied = false;

    bool hasDoctor() const { return !doctorId.trimmed().isEmpty(); }
};

using FeeField = QString FeeLine::*;

/// The background of an Amount cell whose fee a case-rate tag emptied.
inline constexpr qint64 kEmptiedFeeColor = 0xC0C0FF;

/// The number a fee line keeps beside its amount (ui::EntryLines::keepNumbers).
std::vector<ui::LineNumber<FeeLine>> feeNumbers();

class FeeList
{
public:
    /// The grid's columns; the role only in the other doctors' list.
    enum Column { kDoctor = 0, kName = 1, kAmount = 2, kRole = 3 };

    explicit FeeList(ui::FlexGrid &grid);

    ui::FlexGrid &grid() const { return m_grid; }

    /// The lines, one per data row, blank rows included.
    const std::vector<FeeLine> &lines() const;
    /// The line of a data row (1 .. Rows-1); a blank line for another row.
    const FeeLine &line(int row) const;
    /// The field a column shows (none past the role).
    static FeeField fieldOf(int col);
    /// The text of a row's column, as its line holds it.
    QString text(int row, int col) const;

    /// The Amount column's width, in twips, for every layout of the list.
    int amountTwips() const { return m_amountTwips; }
    void setAmountTwips(int twips) { m_amountTwips = twips; }

    /// Lays the grid out empty: its captions and widths, the role's hidden
    /// column where `withRole`, one blank data row; the lines go.
    void layOut(bool withRole);

    /// One field of a row's line, drawn into its cell.
    void set(int row, FeeField field, const QString &text);
    /// A whole line on a row.
    void put(int row, const FeeLine &line);
    /// The field of a column.
    void setText(int row, int col, const QString &text);
    /// Doctor, name and amount of a row go; its role stays.
    void blank(int row);
    /// Removes a data row and its line.
    void removeRow(int row);
    /// The amounts of every row, or of the first only, as a case-rate tag
    /// empties them: a doctor's fee emptied is marked in its cell (the
    /// mark's colour, kEmptiedFeeColor) until an amount is entered.
    void clearAmounts(bool firstRowOnly);
    /// The doctors of the list with a doctor and no amount, by name.
    QStringList doctorsWithoutFee() const;
    /// The grid shows the stored rows as `rows` laid them out (captions and
    /// columns from the statement); the lines take their texts, an amount
    /// as storedFeeText() shows it, and are drawn.
    void showStored(const db::Recordset &rows);

private:
    /// A row's emptied-fee mark follows its line: an amount entered or the
    /// doctor gone takes it off.
    void markEmptiedFee(int row);

    ui::FlexGrid &m_grid;
    int m_amountTwips = 1000;
    std::unique_ptr<ui::EntryLines<FeeLine>> m_lines;
};

/// The sum of the amounts of a list (a blank amount, or a text that is no
/// number, counting 0), rounded to a whole number.
qint32 ComputeTotalPF(const std::vector<FeeLine> &lines);

/// A fee typed in a list's box as the list shows it: whole pesos with their
/// thousands separated by commas ("1,500"); a text that is no fee of the
/// box's kind stays as it is, for the save to name.
QString feeText(const QString &typed);

/// A stored fee as the list shows it: every centavo it has ("1,500.50"),
/// never rounded to whole pesos; a zero as "0".
QString storedFeeText(const QVariant &stored);

} // namespace dischargeOrder
