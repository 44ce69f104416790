/*
 * Decides from a row's cell texts alone when the row is complete and where the editor may move.
 * Nothing is kept between calls; the column numbers are positions in the store's grid tables, so
 * both must change together.
 */
#include "discharge/DischargeSheetNewRules.h"

#include <initializer_list>

namespace dischargeSheetNew {

namespace newSheetRules_detail {

// A column past the row's end reads as empty, so a short row counts as unfilled.
bool allFilled(const QStringList &cells, std::initializer_list<int> cols)
{
    for (int c : cols)
        if (cells.value(c).isEmpty())
            return false;
    return true;
}

bool anyFilled(const QStringList &cells, std::initializer_list<int> cols)
{
    for (int c : cols)
        if (!cells.value(c).isEmpty())
            return true;
    return false;
}

} // namespace newSheetRules_detail

using namespace newSheetRules_detail;

int lastDrugColumn(DrugLayout layout)
{
    switch (layout) {
    case DrugLayout::QEL:
        return 8;
    case DrugLayout::V2:
        return 12;
    case DrugLayout::Default:
        break;
    }
    return 11;
}

bool drugRowComplete(DrugLayout layout, const QStringList &cells)
{
    if (layout == DrugLayout::QEL)
        return allFilled(cells, {1, 3});
    if (!allFilled(cells, {1, 2, 3, 4}) || !anyFilled(cells, {5, 6, 7}))
        return false;
    // In the wide layout column 8 alone is enough here, while column 11 needs 12 as well.
    if (layout == DrugLayout::V2)
        return allFilled(cells, {11, 12}) || anyFilled(cells, {8, 9, 10});
    return anyFilled(cells, {8, 9, 10, 11});
}

bool appointmentRowComplete(const QStringList &cells)
{
    return allFilled(cells, {1, 2, 3, 4, 5});
}

int nextDrugColumn(DrugLayout layout, int col)
{
    if (layout != DrugLayout::QEL)
        return col + 1;
    // Columns 2 and 4 to 7 have zero width in this layout, so Enter goes 1, 3, 8 and stays at 8.
    if (col == 1)
        return 3;
    if (col == 3)
        return 8;
    return col;
}

bool mayEnterRow(const QStringList &cells, int col)
{
    if (cells.value(1).isEmpty() && col > 1)
        return false;
    // Column 3 itself stays reachable while empty, so the missing frequency can be typed.
    if (cells.value(3).isEmpty() && col > 3)
        return false;
    return true;
}

} // namespace dischargeSheetNew
