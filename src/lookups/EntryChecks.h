#pragma once

// The checks of a typed quantity or price that an entry step makes when the
// nurse presses Enter, and that the save of the same form makes again for
// every row before its first write: one rule, one set of messages, whether
// the value came from the keyboard or from a cell that a paste, a package or
// a stale row put there.

#include <QString>

#include <optional>

namespace lookups {

/// A number as the number boxes and the entry grids take it: digits with at
/// most one decimal point, blanks around it allowed ("12", " 2.5 ", ".5").
/// Not "1e12", "1/2", "-3", "1,000", "abc" or a text of blanks.
bool isEnteredNumber(const QString &text);

/// The verdict on a quantity; `message` is the entry step's own refusal.
struct QuantityCheck
{
    /// BeyondMaximum: more than the exam may be requested at a time.
    enum Fault { Accepted, NotPositive, NotWhole, BeyondStock, BeyondMaximum };
    Fault fault = Accepted;
    QString message;
    bool accepted() const { return fault == Accepted; }
};

/// A quantity must read as a number above zero; with `wholeRule`, it must be
/// a plain whole number unless the hospital allows decimal quantities; and
/// it may not exceed `stockOnHand` when the stock is checked.
QuantityCheck checkQuantity(const QString &typed, bool wholeRule, std::optional<double> stockOnHand = std::nullopt);

} // namespace lookups
