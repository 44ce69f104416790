#pragma once

#include <QLatin1String>
#include <QString>

namespace testsupport {

/// Whether `said` is one of the ways a save refuses a line's quantity that
/// is no whole number or is zero: the entry steps' own words, or the number
/// engine's, naming the cell of `row`.
inline bool refusesQuantityOfRow(const QString &said, int row)
{
    return said == QLatin1String("You are only allowed to enter whole number for quantity.")
           || said == QLatin1String("Quantity should be greater than zero(0).")
           || (said.startsWith(QLatin1String("Please enter the "))
               && said.contains(QStringLiteral(" of row %1 as ").arg(row)));
}

} // namespace testsupport
