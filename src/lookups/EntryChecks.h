#pragma once

// The checks of a typed quantity or price that an entry step makes when the
// nurse presses Enter, and that the save of the same form makes again for
// every row before its first write: one rule, one set of messages, whether
// the value came from the keyboard or from a cell that a paste, a package or
// a stale row put there.

#include "platform/ui/EntryGrid.h"

#include <QString>

#include <optional>

namespace lookups {

/// A number as the program writes one into a line (a price worked out of
/// an amount, a stored quantity): digits, in thousands groups or not, with
/// any number of decimals, read as the boxes read them (ui::numberOf);
/// nullopt for a sign, an exponent, a fraction or letters.
std::optional<double> writtenNumber(const QString &text);

/// The verdict on a quantity; `message` is the entry step's own refusal.
struct QuantityCheck
{
    /// BeyondMaximum: more than the exam may be requested at a time;
    /// BeyondLimit: more than the hospital's limit of any quantity.
    enum Fault { Accepted, NotPositive, NotWhole, BeyondStock, BeyondMaximum, BeyondLimit };
    Fault fault = Accepted;
    QString message;
    /// The quantity read, once, for the step to price and keep: set when
    /// accepted.
    double value = 0;
    bool accepted() const { return fault == Accepted; }
};

/// A quantity must read as a number above zero; with `wholeRule`, it must be
/// a plain whole number unless the hospital allows decimal quantities; it
/// may not exceed the hospital's limit (ui::hospitalLimits()), nor
/// `stockOnHand` when the stock is checked.
QuantityCheck checkQuantity(const QString &typed, bool wholeRule, std::optional<double> stockOnHand = std::nullopt);
/// The quantity steps' own words for a quantity not above zero ("Quantity
/// should be greater than zero(0)."), which the save's reading of the
/// quantity cells and of an open box tells in place of the kind's words
/// (ui::EntryGrid::setOwnWords).
ui::EntryGrid::OwnWords zeroQuantityWords();

/// The verdict on a typed amount, price or fee; `message` is the refusal.
struct AmountCheck
{
    bool accepted = true;
    QString message;
    /// The number the text shows, read once (ui::lineNumber), whether or
    /// not it is accepted, for the step to price and keep; none where the
    /// text shows no number.
    std::optional<double> value;
};

/// An amount must be a number as the boxes read it (ui::numberOf: thousands
/// separators in their places allowed) from 0 to
/// the hospital's limit of an amount; as typed, with at most two decimals
/// (`typedDecimals`), while one the program worked out (a unit price out of
/// an amount shared by the quantity) may have more. `what` names it in the
/// refusal ("amount", "professional fee"): "Please enter a valid amount."
/// or "The amount should not be more than 99,999,999.99."
AmountCheck checkAmount(const QString &typed, const QString &what = QStringLiteral("amount"), bool typedDecimals = true);

} // namespace lookups
