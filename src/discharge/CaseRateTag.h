#pragma once

// The case-rate tag of a final-diagnosis row. The tag is kept with every
// cell of the row as the cell's data; the row's background colour is its
// view: light green for the first case rate, light cyan for the second,
// white untagged (a row never tagged is untagged). The order's load, its
// right-click menu, its save and the final-diagnosis editor all read and
// write it here, so that a tag is read in one way only.

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QString>

namespace caseRateTag {

inline constexpr qint64 kFirstColor = 0xC0FFC0;
inline constexpr qint64 kSecondColor = 0xFFFFC0;
inline constexpr qint64 kUntaggedColor = 0xFFFFFF;

enum class Tag { None, First, Second };

/// The colour number of a cell's background.
inline qint64 colorOf(const ui::FlexGrid &grid, int row, int col)
{
    return ui::colorToNumber(grid.CellBackColor(row, col));
}

/// The tag a row carries, read from one of its cells (column 3 unless the
/// caller says otherwise).
inline Tag tagOf(const ui::FlexGrid &grid, int row, int col = 3)
{
    const int tag = grid.CellData(row, col).toInt();
    if (tag == int(Tag::First))
        return Tag::First;
    if (tag == int(Tag::Second))
        return Tag::Second;
    return Tag::None;
}

/// Whether the row is untagged (it shows white).
inline bool isWhite(const ui::FlexGrid &grid, int row, int col = 3)
{
    return tagOf(grid, row, col) == Tag::None;
}

inline qint64 colorFor(Tag tag)
{
    switch (tag) {
    case Tag::First:
        return kFirstColor;
    case Tag::Second:
        return kSecondColor;
    case Tag::None:
        break;
    }
    return kUntaggedColor;
}

/// Tags every cell of a row and colours it (the tag covers the whole
/// row); the current cell stays.
inline void setTag(ui::FlexGrid &grid, int row, Tag tag)
{
    const qint64 color = colorFor(tag);
    for (int c = 0; c < grid.Cols(); ++c) {
        grid.setCellData(row, c, int(tag));
        grid.setCellBackColor(row, c, color);
    }
}

/// The case type stored for a tag: "1", "2" or empty.
inline QString caseTypeOf(Tag tag)
{
    switch (tag) {
    case Tag::First:
        return QStringLiteral("1");
    case Tag::Second:
        return QStringLiteral("2");
    case Tag::None:
        break;
    }
    return {};
}

/// The tag of a stored case type ("1" first, "2" second, anything else none).
inline Tag tagOfCaseType(const QString &caseType)
{
    const QString type = caseType.trimmed();
    if (type == QLatin1String("1"))
        return Tag::First;
    if (type == QLatin1String("2"))
        return Tag::Second;
    return Tag::None;
}

} // namespace caseRateTag
