#pragma once

// A text box that holds a number a nurse types, bounded by the hospital's
// limits (entryLimits()) as the entry grids' number columns are: a
// character that would leave it holding anything else stops the typing
// there, however the text arrives (a key, a paste, a drop), and the save
// asks isNumberWithin() again of what it is about to write, since a box's
// text can also be set by code.

#include "platform/ui/EntryGrid.h"

#include <QString>

class QLineEdit;

namespace ui {

/// The numbers a box takes.
struct NumberRule
{
    /// The hospital's limit it is held to (EntryBound::Quantity: the
    /// largest quantity, EntryBound::Amount: the largest amount).
    EntryBound bound = EntryBound::Quantity;
    /// How many digits may follow one decimal point; 0: whole numbers.
    int decimals = 0;
    /// Whether 0 is taken; otherwise the number starts at 1 and the box
    /// takes no leading zero.
    bool zero = false;
};

/// Whether `text`, as it stands while being typed, may still become a
/// number of the rule: digits, one point where decimals are allowed and no
/// more digits after it than the rule allows, no more whole digits than
/// the limit has (fitsBound). Blank is allowed.
bool mayBecomeNumber(const QString &text, const NumberRule &rule);

/// Whether `text` is a number of the rule, from its lowest (0 or 1) up to
/// the limit itself; a blank text is none.
bool isNumberWithin(const QString &text, const NumberRule &rule);

/// The rule in the nurse's words: "a whole number from 1 to 9,999", "a
/// number from 0 to 9,999 with at most one decimal".
QString describe(const NumberRule &rule);

/// Holds `box` to the rule (mayBecomeNumber) however its text arrives, by
/// the entry grids' rule: a character that is not part of a number of the
/// rule (a letter, a sign, a second point, a digit past the limit or the
/// decimals) stops the typing; the box keeps what stood before it, all
/// selected, and takes nothing more until Backspace, Delete or the box
/// emptied (or left, or laid elsewhere). A paste or a drop is typed by the
/// same rule, so "1.5" typed or pasted into a whole count leaves 1, never 15.
/// Held before the form connects its own key handler to the box, the box
/// stops also at a character that handler drops.
void holdToNumbers(QLineEdit &box, const NumberRule &rule);

/// The save's own check of a held box, whose text code may have set past
/// the rule: when the box (trimmed) holds no number of the rule, and is not
/// blank where `blankAllowed`, tells "Please enter the <what> as <the
/// rule>." and puts the nurse on the box, its text selected. Answers
/// whether it refused.
bool refusesNumber(QLineEdit &box, const NumberRule &rule, const QString &what, bool blankAllowed);

} // namespace ui
