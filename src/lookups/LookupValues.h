#pragma once

// How the shared checks and lookups read the values of a row and of a grid
// cell: the conversions the hospital's programs make, with their failures.
// A value that cannot be converted raises db::DbError, which each check then
// passes on, reports or ignores by its own rule.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Sql;
}

namespace lookups {

/// A text column of the statement's first row on the shared connection:
/// null reads as empty, and so does no row. A failure raises: an empty
/// text is never the answer to a question the database did not answer.
QString firstText(const db::Sql &sql, const QString &column);

/// A flag as the stored order lines write it: "1" or "0".
QString flagText(bool on);

/// A flag read from a row: a bit, a number (non-zero is true) or the words
/// True/False. Raises for null ("Invalid use of Null") and other text.
bool toBoolean(const QVariant &value);

/// A 32-bit whole number taken from a value by going to the nearest whole
/// number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Raises for
/// null, for what is no number, and for a result outside 32 bits ("Overflow").
qint32 toLong(const QVariant &value);

/// An 8-byte number read from a row (numbers, or their text). Raises for
/// null and for what is no number.
double toDouble(const QVariant &value);

/// The amount in the pattern "###,###,###.00": thousands grouped, two
/// decimals, no digit before the decimal point when the whole part is 0
/// (1234.5 -> "1,234.50", 0 -> ".00", -0.5 -> "-.50").
QString formatAmount(double amount);

/// A colour as the hospital's code tables store it in a text column: a
/// decimal colour number ("255", "16 711 680") or its hexadecimal "&H"
/// form ("&HFF0000", "&h00ff&"), any words after it ignored ("255 BLUE");
/// 0 for a text without one.
double colorValue(const QString &text);

/// A number of a stored row, or of a list that shows stored rows with the
/// thousands separators of its display ("1,500.50", "-150"): 0 for null
/// or blank; nothing for a text that is no number ("x", "12abc"): a stored
/// value is never read for the number it begins with.
std::optional<double> storedNumber(const QVariant &value);

/// A number as the hospital's programs turn it into text: up to 15
/// significant digits, a point before the decimals, no thousands separators
/// and no trailing zeros (12.5 -> "12.5", 150 -> "150").
QString numberText(double number);

/// The same with the first character kept for the sign: a blank for zero
/// and positive numbers, "-" for negative ones (150 -> " 150", -2 -> "-2").
QString signedNumberText(double number);

/// A date value of a row: the server sends dates, the embedded database
/// their text. Invalid for null or what is no date.
QDateTime toDateTime(const QVariant &value);

/// A date value that must be there: raises "Invalid use of Null" for null
/// and "Type mismatch" for what is no date.
QDateTime dateValue(const QVariant &value);

/// A date value as the workstation shows a date in a message ("12/11/2026
/// 9:10:00 PM"; the time left out at midnight). A value that is no date is
/// shown as its trimmed text.
QString dateText(const QVariant &value);

/// A code (an item, an ICD code) as the server compares codes: without
/// regard to case or trailing blanks. A list asked about in one question
/// finds its answers again by it.
QString codeKey(const QString &code);

} // namespace lookups
