#pragma once

// A typed number on its way to the statement that stores it.

#include <QString>
#include <QVariant>

#include <optional>

namespace ui {

class NumberField;

/// A number as a save binds it: a whole number as a whole one, so a text
/// column stores "120" as the nurse typed it, never "120.0".
QVariant boundNumber(double value);

/// A number as a line of an entry grid shows it, typed or written by the
/// program: digits, in thousands groups or not, with any number of decimals,
/// read as the boxes read them (no sign, exponent or letters; a fraction
/// "1/2" only where the hospital allows fractions); nullopt for blank or
/// anything else. Digits too many to read are a number
/// beyond every limit (1e15), so that a check tells the limit.
std::optional<double> lineNumber(const QString &text);

/// What a save binds for a number a line holds: the number (a whole one as
/// whole), or an empty text where the line's `text` holds none. A line whose
/// text holds a number never read into `value` (built without
/// readLineNumbers()) throws a DbError naming the `field`: it would
/// otherwise be saved empty and priced at 0 without a word.
QVariant boundLineNumber(const std::optional<double> &value, const QString &text, const QString &field);

/// A value a row of the database holds, as the number it is (a number, or
/// the text of one as the database hands it over); 0 for null or anything
/// else, as no stock or no flag.
double storedNumber(const QVariant &value);

/// An entry grid's code box holding an item code typed by its digits, as a
/// whole number above 0 written as such ("125"; "0125", "SYR" and "12A"
/// are the start of a name to pick from).
bool isTypedCode(const QString &text);
/// A code box whose text begins, after blanks, with digits not all 0
/// ("125", "125A"): a code typed, perhaps with more after it; anything else
/// ("0", "SYR") is the start of a name to pick from.
bool beginsWithCode(const QString &text);

/// What a save writes for a held box: the text as it was stored while the
/// nurse has not changed the box (a value of another program stands as it
/// is), an empty text for a blank box, else the number typed.
QVariant savedValue(const NumberField &field);

} // namespace ui
