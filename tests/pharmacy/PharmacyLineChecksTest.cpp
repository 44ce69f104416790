// The checks a request entry's save makes of its lines before it asks for
// anything, on plain lines: every refusal with its message, its icon, the
// row it names and what the entry box does after it.

#include "pharmacy/PharmacyEntryForm.h"
#include "pharmacy/frmTranscription.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

namespace {

using CheckedLine = pharmacyEntry::Line;
using pharmacyEntry::LineRefusal;
using Box = LineRefusal::Box;

// The first flag makes a line need its frequency, the second adds the dosage entry's own checks
// for a zero quantity and a missing dosage. The supply entry has both off.
const pharmacyEntry::SaveRules kPharmacy{QStringLiteral("Please enter medicines to request."), true, false};
const pharmacyEntry::SaveRules kDosage{QStringLiteral("Please enter medicines to request."), true, true};
const pharmacyEntry::SaveRules kSupply{QStringLiteral("Please enter supplies to request."), false, false};

/// A line as the steps leave a complete one: two tablets of AMLODIPINE at
/// 12.50, once a day.
CheckedLine amlodipine()
{
    CheckedLine line;
    line.code = QStringLiteral("3001");
    line.description = QStringLiteral("AMLODIPINE 5 MG TAB");
    line.frequency = QStringLiteral("OD");
    line.quantity = QStringLiteral("2");
    // Two at 12.5 make 25, but it is plain text that nothing here works out again: an edit that
    // changes only the quantity leaves 25 standing.
    line.amount = QStringLiteral("25");
    line.stat = QStringLiteral("N");
    line.dosage = QStringLiteral("5 mg");
    line.generic = QStringLiteral("0");
    line.unitPrice = QStringLiteral("12.5");
    return line;
}

// Lets a case spoil one field of an otherwise complete line, so that what is refused can only come
// from that edit. Each call builds its own line, so cases share nothing.
template <class Edit>
CheckedLine amlodipine(Edit edit)
{
    CheckedLine line = amlodipine();
    edit(line);
    return line;
}

/// The inventory of the cases: every code but 9999.
bool known(const QString &code)
{
    // The checks get this function as their inventory lookup, which lets them run without a
    // database. Use 9999 for an unknown code and anything else for a known one.
    return code != QLatin1String("9999");
}

} // namespace

// Each case is a list of lines with the refusal it must give. The supply case without a quantity
// has no frequency either, and still gets the quantity message, because the supply rules skip the
// frequency. A frequency of a single space counts as missing.
TEST(PharmacyLineChecks, EveryRefusalOfTheSaveInItsOrder)
{
    // A default line stands for the empty one after the last entry. At the end it is passed over,
    // but as the first line it means nothing was entered, even with a complete line after it.
    const CheckedLine blank;
    struct Case
    {
        const char *name;
        pharmacyEntry::SaveRules rules;
        std::vector<CheckedLine> lines;
        // Counted from 1, and 1 as well when there are no lines at all. Where several lines are
        // left incomplete it is the first of them: rows 2 and 3 in the message give row 2.
        int row;
        QString message;
        int icon;
        // A missing quantity hides the box and a missing dosage puts the focus in it; the other
        // refusals leave it as it is.
        Box box;
    } cases[] = {
        {"no lines", kPharmacy, {}, 1, QStringLiteral("Please enter medicines to request."), ui::vbInformation, Box::Stays},
        {"the first line empty", kPharmacy, {blank, amlodipine()}, 1,
         QStringLiteral("Please enter medicines to request."), ui::vbInformation, Box::Stays},
        {"no supplies", kSupply, {blank}, 1, QStringLiteral("Please enter supplies to request."), ui::vbInformation,
         Box::Stays},
        {"a medicine without its frequency", kPharmacy,
         {amlodipine(), amlodipine([](CheckedLine &l) { l.frequency = QStringLiteral(" "); }), blank}, 2,
         QStringLiteral("Please provide dosage for AMLODIPINE 5 MG TAB."), ui::vbInformation, Box::Stays},
        {"a line without its quantity", kPharmacy, {amlodipine([](CheckedLine &l) { l.quantity.clear(); }), blank}, 1,
         QStringLiteral("Please enter quantity to request for AMLODIPINE 5 MG TAB."), ui::vbInformation, Box::Hidden},
        {"a supply without its quantity", kSupply,
         {amlodipine([](CheckedLine &l) { l.frequency.clear(); l.quantity.clear(); })}, 1,
         QStringLiteral("Please enter quantity to request for AMLODIPINE 5 MG TAB."), ui::vbInformation, Box::Hidden},
        {"the dosage entry's zero quantity", kDosage, {amlodipine([](CheckedLine &l) { l.quantity = QStringLiteral("0"); })},
         1, QStringLiteral("Item cannot be Zero(0) quantity."), ui::vbCritical, Box::Stays},
        {"the dosage entry's missing dosage", kDosage, {amlodipine(), amlodipine([](CheckedLine &l) { l.dosage.clear(); })},
         2, QStringLiteral("Dosage cannot be empty!"), ui::vbCritical, Box::Focused},
        {"lines begun and left without an amount", kPharmacy,
         {amlodipine(), amlodipine([](CheckedLine &l) { l.amount.clear(); }), amlodipine([](CheckedLine &l) { l.amount.clear(); }),
          blank},
         2, QStringLiteral("Please complete or delete row(s) 2, 3."), ui::vbInformation, Box::Stays},
        {"a code the inventory does not know", kPharmacy,
         {amlodipine(), amlodipine([](CheckedLine &l) { l.code = QStringLiteral("9999"); })}, 2,
         QStringLiteral("Code does not exist."), ui::vbInformation, Box::Stays},
        {"half a tablet", kPharmacy, {amlodipine([](CheckedLine &l) { l.quantity = QStringLiteral("1/2"); })}, 1,
         QStringLiteral("You are only allowed to enter whole number for quantity."), ui::vbInformation, Box::Stays},
        {"an amount that is no number", kSupply, {amlodipine([](CheckedLine &l) { l.amount = QStringLiteral("2x5"); })}, 1,
         QStringLiteral("Please enter the amount of row 1 as an amount from 0 to 99,999,999.99 with at most two decimals."), ui::vbInformation, Box::Stays},
    };
    for (const Case &c : cases) {
        // Names the case in a failure. The checks below do not stop the loop, so one wrong case
        // does not hide the next.
        SCOPED_TRACE(c.name);
        const LineRefusal refusal = pharmacyEntry::linesRefusal(c.lines, c.rules, known);
        EXPECT_EQ(refusal.row, c.row);
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.icon, c.icon);
        // The cast lets a failure print both values as plain numbers.
        EXPECT_EQ(int(refusal.box), int(c.box));
    }
}

// The counterpart of the refusals: lines that must pass. The amount of 1,250.50 goes with a
// quantity of 2 at 12.5, so the check reads the amount as a number but does not hold it against
// quantity times price.
TEST(PharmacyLineChecks, WhatEachEntryLetsGo)
{
    const CheckedLine blank;
    struct Case
    {
        const char *name;
        pharmacyEntry::SaveRules rules;
        std::vector<CheckedLine> lines;
    } cases[] = {
        {"complete lines and the blank one", kPharmacy, {amlodipine(), amlodipine(), blank}},
        // Only the dosage entry asks for a typed dosage.
        {"no typed dosage on the plain entry", kPharmacy, {amlodipine([](CheckedLine &l) { l.dosage.clear(); })}},
        // The supply entry's frequency is never shown, never asked for.
        {"a supply without a frequency", kSupply, {amlodipine([](CheckedLine &l) { l.frequency.clear(); })}},
        {"an amount with a thousands separator", kPharmacy,
         {amlodipine([](CheckedLine &l) { l.amount = QStringLiteral("1,250.50"); })}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LineRefusal refusal = pharmacyEntry::linesRefusal(c.lines, c.rules, known);
        // A refusal converts to false when there is nothing to refuse. The message is printed on
        // failure to show which check objected.
        EXPECT_FALSE(refusal) << refusal.message.toStdString();
    }
    // A supply line is complete without a frequency, a medicine line not.
    const CheckedLine noFrequency = amlodipine([](CheckedLine &l) { l.frequency.clear(); });
    // The same line is judged under two sets of rules, so only the frequency flag can make the
    // difference.
    EXPECT_FALSE(pharmacyEntry::isComplete(noFrequency, kPharmacy));
    EXPECT_TRUE(pharmacyEntry::isComplete(noFrequency, kSupply));
    // The total adds the numbers the lines read from their amounts.
    std::vector<CheckedLine> lines{amlodipine(), noFrequency, blank};
    // Has to run before the sum, and by reference, because the numbers are written into the lines
    // that sumAmounts then reads.
    for (CheckedLine &line : lines)
        ui::readLineNumbers(line, pharmacyEntry::numbersOf());
    // 25 and 25 and nothing for the blank line. The line without a frequency is counted too, so
    // the total does not depend on a line being complete.
    EXPECT_DOUBLE_EQ(pharmacyEntry::sumAmounts(lines), 50);
}

// This check takes the lines alone, with no rules and no inventory lookup. A line without its
// frequency is reported by its row number, not by the medicine's name as on the request entry.
TEST(PharmacyLineChecks, TheTranscriptionRefusesNothingToTranscribeAndLinesLeftIncomplete)
{
    // The transcription keeps its dosage code as the line's frequency and
    // checks no item against the inventory.
    const CheckedLine blank;
    // The code that the request entry refuses as unknown; here it has to pass.
    const CheckedLine unknown = amlodipine([](CheckedLine &l) { l.code = QStringLiteral("9999"); });
    struct Case
    {
        const char *name;
        std::vector<CheckedLine> lines;
        // 0 means that nothing was refused, and the message is then empty.
        int row;
        QString message;
    } cases[] = {
        {"no lines", {}, 1, QStringLiteral("Please enter medicines to transcribe.")},
        {"only the blank line", {blank}, 1, QStringLiteral("Please enter medicines to transcribe.")},
        {"a line without its dosage", {amlodipine(), amlodipine([](CheckedLine &l) { l.frequency.clear(); }), blank}, 2,
         QStringLiteral("Please complete or delete row(s) 2.")},
        {"complete lines", {unknown, amlodipine(), blank}, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LineRefusal refusal = frmTranscription::linesRefusal(c.lines);
        EXPECT_EQ(refusal.row, c.row);
        EXPECT_EQ(refusal.message, c.message);
    }
}
