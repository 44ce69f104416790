// The checks of a return's post, on plain lines: which lines the post asks
// about, which it refuses before anything is written, and what it writes.

#include "returns/ReturnEntryForm.h"

#include <gtest/gtest.h>

namespace {

using returnLines::Line;

/// A line of PH-PARA5 picked from slip PH0020101, 20 issued at 5.50, its
/// numbers read as the form's lines read them.
Line picked(const QString &returned = {}, const QString &amount = {})
{
    Line line{QStringLiteral("PH0020101"), QStringLiteral("PH-PARA5"), QStringLiteral("PARACETAMOL 500MG"),
              QStringLiteral("20"), returned, QStringLiteral("100"), amount, {}, QStringLiteral("5.5"),
              QStringLiteral("5.5"), {}, {}, {}, {}};
    ui::readLineNumbers(line, returnLines::numbersOf());
    return line;
}

} // namespace

TEST(ReturnLines, ThePostRefusesTheFirstCompleteLineWhoseQuantityTheEntryWouldRefuse)
{
    struct Case
    {
        const char *quantity;
        int row;
        const char *message;
    } cases[] = {
        {"2", 0, ""},
        {"20", 0, ""},
        {"21", 2, "Quantity returned is greater than quantity issued."},
        {"1/2", 2, "You are only allowed to enter whole number for quantity."},
        {"1e1", 2, "You are only allowed to enter whole number for quantity."},
        {"2x", 2, "You are only allowed to enter whole number for quantity."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        // The first line is fine, the last has no amount yet (not complete,
        // so not checked whatever it holds).
        const std::vector<Line> lines{picked(QStringLiteral("1"), QStringLiteral("5.50")),
                                      picked(QLatin1String(c.quantity), QStringLiteral("11.00")),
                                      picked(QStringLiteral("99"))};
        const returnLines::Refusal refusal = returnLines::postRefusal(lines);
        EXPECT_EQ(refusal.row, c.row);
        EXPECT_EQ(refusal.message, QLatin1String(c.message));
    }
    // Two refused lines: the first is named.
    const std::vector<Line> twice{picked(QStringLiteral("30"), QStringLiteral("1.00")),
                                  picked(QStringLiteral("1/2"), QStringLiteral("1.00"))};
    EXPECT_EQ(returnLines::postRefusal(twice).row, 1);
    EXPECT_EQ(returnLines::postRefusal({}).row, 0);
}

TEST(ReturnLines, ThePostAsksAboutPickedLinesWithoutAQuantityAndWritesOnlyCompleteOnes)
{
    Line slipOnly;
    slipOnly.chargeSlip = QStringLiteral("PH0020117");
    Line noIssue = picked();
    noIssue.qtyIssued.clear();
    const std::vector<Line> lines{
        picked(QStringLiteral("2"), QStringLiteral("11.00")), // complete
        picked(),                                              // picked, no quantity
        slipOnly,                                              // a slip only: nothing picked
        picked(QStringLiteral("3")),                           // a quantity but no amount
        noIssue,                                               // no issued quantity: not asked about
        Line{},
        picked(QStringLiteral("1"), QStringLiteral("5.50")), // complete
    };
    EXPECT_EQ(returnLines::rowsAwaitingQuantity(lines), (QList<int>{2, 4}));
    const std::vector<Line> posted = returnLines::linesToPost(lines);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].qtyReturned, QStringLiteral("2"));
    EXPECT_EQ(posted[1].qtyReturned, QStringLiteral("1"));
    EXPECT_EQ(posted[1].unitAmount, QStringLiteral("5.5"));
    EXPECT_EQ(returnLines::totalAmount(lines), QStringLiteral("16.50"));
    EXPECT_EQ(returnLines::totalAmount({}), QStringLiteral("0.00"));

    // A line holding only its slip counts as empty; anything looked up or
    // kept for the amount does not.
    EXPECT_TRUE(returnLines::isEmpty(slipOnly));
    Line priced;
    priced.unitAmount = QStringLiteral("5.5");
    EXPECT_FALSE(returnLines::isEmpty(priced));
}
