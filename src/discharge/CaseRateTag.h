#pragma once

// The case-rate tag of a final-diagnosis row. The tag has no field of its
// own: it is the row's background colour, light green for the first case
// rate and light cyan for the second; white, or a row never coloured, is
// untagged. The order's load, its right-click menu, its save and the
// final-diagnosis editor all read and write it here, so that the colour
// numbers are compared in one way only.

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
    const qint64 color = colorOf(grid, row, col);
    if (color == kFirstColor)
        return Tag::First;
    if (color == kSecondColor)
        return Tag::Second;
    return Tag::None;
}

/// Whether the row reads white: untagged. The grid answers a cell never
/// coloured with the window's colour, white on the wards' screens.
inline bool isWhite(const ui::FlexGrid &grid, int row, int col = 3)
{
    return colorOf(grid, row, col) == kUntaggedColor;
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

/// Colours every cell of a row (the tag covers the whole row); the current
/// cell stays.
inline void setTag(ui::FlexGrid &grid, int row, Tag tag)
{
    const qint64 color = colorFor(tag);
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setCellBackColor(row, c, color);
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
