// The save checks of Post Charges, the assessments and the late charges on
// plain lines,
// without a form: every refusal a save gives before it asks, with its words,
// its icon and the line the cursor goes to, and the lines it lets through.

#include "ChargesFixture.h"

#include "charges/ChargeSaveChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <ostream>

namespace charges {
// A refusal as a failing case prints it.
void PrintTo(const SaveRefusal &refusal, std::ostream *out)
{
    *out << '"' << refusal.message.toStdString() << "\" icon " << refusal.icon << " line " << refusal.line
         << (refusal.hideBox ? " box hidden" : "") << (refusal.focusGrid ? " grid focused" : "");
}
} // namespace charges

namespace {

using charges::ChargeLine;
using charges::SaveRefusal;

/// A complete line: department, item, description, quantity, unit price
/// and amount.
ChargeLine line(const char *department, const char *item, const char *description, const char *quantity = "1",
                const char *price = "12", const char *amount = "12")
{
    ChargeLine l;
    l.department = QString::fromLatin1(department);
    l.item = QString::fromLatin1(item);
    l.description = QString::fromLatin1(description);
    l.quantity = QString::fromLatin1(quantity);
    l.unitPrice = QString::fromLatin1(price);
    l.amount = QString::fromLatin1(amount);
    return l;
}

/// The lines as a form's lines hold them: each with its numbers read from
/// its texts.
std::vector<ChargeLine> withNumbers(const std::vector<ChargeLine> &lines)
{
    std::vector<ChargeLine> read;
    for (const ChargeLine &l : lines)
        read.push_back(charges::withNumbers(l));
    return read;
}

/// A line with its department typed and nothing else.
ChargeLine departmentOnly(const char *department)
{
    ChargeLine l;
    l.department = QString::fromLatin1(department);
    return l;
}

class ChargeSaveChecksTest : public ChargesTest
{
protected:
    ChargeSaveChecksTest() { modStart::LoadHospitalSettings(); }
};

TEST_F(ChargeSaveChecksTest, EveryRefusalOfTheSaveIsToldInItsWords)
{
    const ChargeLine amox = line("PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE");
    const ChargeLine dressing = line("NS", "NS-DRESS", "WOUND DRESSING, SIMPLE", "1", "400", "400");
    ChargeLine noQuantity = amox;
    noQuantity.quantity.clear();
    ChargeLine package = line("XX", "PKG-ITEM", "A PACKAGE'S ITEM");
    package.package = QStringLiteral("PK02");
    ChargeLine withDosage = amox;
    withDosage.dosage = QStringLiteral("TID");
    const QString blank = QStringLiteral("Can't save a blank data. Please enter charges first.");
    const QString zeroPrice = QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                                             "Please contact your IT department for further assistance.");
    struct Case
    {
        const char *name;
        std::vector<ChargeLine> lines; // the blank last line is added
        bool dosageRequired;
        std::optional<SaveRefusal> refusal;
    };
    const QList<Case> cases{
        {"nothing typed", {}, false, SaveRefusal{blank, ui::vbExclamation, -1, false, true}},
        {"a department alone", {departmentOnly("PH")}, false, SaveRefusal{blank, ui::vbExclamation, -1, false, true}},
        {"a line without its quantity", {dressing, noQuantity}, false,
         SaveRefusal{QStringLiteral("Please enter quantity to request for AMOXICILLIN 500 MG CAPSULE."), ui::vbInformation,
                     -1, true}},
        {"the same line twice", {amox, dressing, amox}, false,
         SaveRefusal{QStringLiteral("Please double-check list for duplicate items."), ui::vbInformation}},
        {"lines begun and not finished", {amox, line("NS", "NS-DRESS", "DRESSING", "1", "0", "0"), departmentOnly("CS")},
         false, SaveRefusal{QStringLiteral("Please complete or delete row(s) 2, 3."), ui::vbInformation}},
        {"a department the station does not charge", {amox, line("XX", "PH-AMOX500", "SOMETHING")}, false,
         SaveRefusal{QStringLiteral("Department code does not exist. Please refer to the list of department codes."),
                     ui::vbInformation, 1, true}},
        {"an item the department does not have", {line("NS", "NS-NOPE", "NOTHING")}, false,
         SaveRefusal{QStringLiteral("Item code does not exist."), ui::vbInformation, 0, true}},
        {"a part of a medicine", {line("PH", "PH-AMOX500", "AMOXICILLIN", "1.5", "12", "18")}, false,
         SaveRefusal{QStringLiteral("You are only allowed to enter whole number for quantity."), ui::vbInformation, 0,
                     true}},
        {"a quantity beyond the hospital's limit", {line("NS", "NS-DRESS", "DRESSING", "100000", "1", "100000")}, false,
         SaveRefusal{QStringLiteral("Quantity should not be more than 9,999."), ui::vbInformation, 0, true}},
        {"a price that is no number", {line("NS", "NS-DRESS", "DRESSING", "1", "12abc", "12")}, false,
         SaveRefusal{zeroPrice, ui::vbInformation, 0, true}},
        {"an amount beyond the hospital's limit", {line("NS", "NS-DRESS", "DRESSING", "2", "60000000", "120000000")},
         false,
         SaveRefusal{QStringLiteral("The amount should not be more than 99,999,999.99."), ui::vbInformation, 0, true}},
        {"a medicine without its dosage", {dressing, amox}, true,
         SaveRefusal{QStringLiteral("DOSAGE ID for AMOXICILLIN 500 MG CAPSULE is empty. The system can't process the "
                                    "specified item."),
                     ui::vbCritical}},
        {"a medicine with its dosage", {dressing, withDosage}, true, std::nullopt},
        {"a package's line of a department not listed", {package}, false, std::nullopt},
        {"a medicine and a service", {amox, dressing}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        charges::ChargeSaveRules rules;
        rules.departments = {QStringLiteral("PH"), QStringLiteral("CS"), QStringLiteral("NS"), QStringLiteral("MD")};
        rules.dosageRequired = c.dosageRequired;
        std::vector<ChargeLine> lines = withNumbers(c.lines);
        lines.push_back({});
        EXPECT_EQ(charges::chargeSaveRefusal(lines, rules), c.refusal);
    }
}

// The save's check asks the server about all the lines at once, and still
// refuses the one line it would have refused alone, in its words and at its
// place, wherever that line stands among lines that pass: an item the
// department does not have, a department the station does not charge, a
// quantity beyond the stock where the stock is checked. Six lines are
// checked in as many round trips as three.
TEST_F(ChargeSaveChecksTest, OneRefusedLineAmongGoodOnesIsFoundAndMoreLinesTakeNoMoreTrips)
{
    const bool stockChecked = modStart::AllowZeroOnHand;
    modStart::AllowZeroOnHand = true;
    const std::vector<ChargeLine> good{line("PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE"),
                                       line("NS", "NS-DRESS", "WOUND DRESSING, SIMPLE"),
                                       line("CS", "CS-GAUZE", "GAUZE PAD"),
                                       line("PH", "PH-PARA5", "PARACETAMOL"),
                                       line("NS", "NS-NEB", "NEBULIZATION"),
                                       line("CS", "CS-SYR5", "SYRINGE 5 ML")};
    // Ten more of each stock item at its department's location, so that a
    // quantity of 1 passes whatever the demo's stock card holds.
    for (const ChargeLine &l : good) {
        const QString location = modStart::GetRevenueLocation(l.department);
        if (!location.isEmpty())
            stockCardLine(l.item, location, 10);
    }
    const QString amoxLocation = modStart::GetRevenueLocation(QStringLiteral("PH"));
    ASSERT_FALSE(amoxLocation.isEmpty());
    const qint32 amoxOnHand = modStart::GetDrugOnHand(amoxLocation, QStringLiteral("PH-AMOX500"));
    ASSERT_GE(amoxOnHand, 10);
    const QString beyond = QString::number(amoxOnHand + 1);

    // Omeprazole asked for one more than its location holds.
    const qint32 omeprazoleOnHand = modStart::GetDrugOnHand(amoxLocation, QStringLiteral("PH-OMEP40"));
    const QByteArray overStock = QByteArray::number(omeprazoleOnHand + 1);
    const QByteArray overStockAmount = QByteArray::number(12 * (omeprazoleOnHand + 1));
    struct Refused
    {
        const char *name;
        ChargeLine line;
        QString message;
    };
    const QList<Refused> table{
        {"an item the department does not have", line("NS", "NS-NOPE", "NOTHING"),
         QStringLiteral("Item code does not exist.")},
        {"a department the station does not charge", line("XR", "XR-CHEST", "CHEST X-RAY"),
         QStringLiteral("Department code does not exist. Please refer to the list of department codes.")},
        {"a medicine beyond its stock", line("PH", "PH-OMEP40", "OMEPRAZOLE", overStock.constData(), "12", overStockAmount.constData()),
         QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
             + QString::number(omeprazoleOnHand)},
        // Its location decides which list the item is looked up in: the
        // stock's for a department that keeps one, its own otherwise.
        {"a stock item under a department that keeps no stock", line("NS", "PH-AMOX500", "AMOXICILLIN AS A SERVICE"),
         QStringLiteral("Item code does not exist.")},
        {"a medicine beyond the stock of its own location",
         [&] {
             ChargeLine l = line("PH", "PH-OMEP40", "OMEPRAZOLE", overStock.constData(), "12", overStockAmount.constData());
             l.location = amoxLocation;
             return l;
         }(),
         QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
             + QString::number(omeprazoleOnHand)},
    };

    charges::ChargeSaveRules rules;
    rules.departments = {QStringLiteral("PH"), QStringLiteral("CS"), QStringLiteral("NS")};
    for (const Refused &r : table) {
        for (int at : {0, 2, 5}) {
            SCOPED_TRACE(std::string(r.name) + " at line " + std::to_string(at + 1));
            std::vector<ChargeLine> lines = good;
            lines[std::size_t(at)] = r.line;
            lines = withNumbers(lines);
            lines.push_back({});
            EXPECT_EQ(charges::chargeSaveRefusal(lines, rules),
                      (SaveRefusal{r.message, ui::vbInformation, at, true}));
        }
    }

    // The good lines pass; twice the lines, the same trips.
    QList<quint64> trips;
    for (std::size_t count : {std::size_t(3), std::size_t(6)}) {
        std::vector<ChargeLine> lines = withNumbers({good.begin(), good.begin() + qsizetype(count)});
        lines.push_back({});
        const quint64 before = db.connection().roundTrips();
        EXPECT_EQ(charges::chargeSaveRefusal(lines, rules), std::nullopt);
        trips << db.connection().roundTrips() - before;
    }
    EXPECT_EQ(trips[0], trips[1]);
    EXPECT_LE(trips[1], 2u);
    // Lines at their own location, as the item step leaves a medicine, are
    // checked in one trip: the departments' locations, the items and the
    // stock asked together.
    {
        std::vector<ChargeLine> located = good;
        for (ChargeLine &l : located)
            l.location = modStart::GetRevenueLocation(l.department);
        located = withNumbers(located);
        located.push_back({});
        const quint64 before = db.connection().roundTrips();
        EXPECT_EQ(charges::chargeSaveRefusal(located, rules), std::nullopt);
        EXPECT_EQ(db.connection().roundTrips() - before, 1u);
    }
    // A quantity above the stock of the medicine of the first line alone
    // is still told, the stock read in the same trips.
    std::vector<ChargeLine> lines = good;
    lines[0].quantity = beyond;
    lines[0].amount = QString::number(12 * (amoxOnHand + 1));
    lines = withNumbers(lines);
    lines.push_back({});
    EXPECT_EQ(charges::chargeSaveRefusal(lines, rules),
              (SaveRefusal{QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
                               + QString::number(amoxOnHand),
                           ui::vbInformation, 0, true}));

    // Where medicines need their dosage, the departments of the lines
    // without one are asked at once too: the medicines here have theirs.
    rules.dosageRequired = true;
    trips.clear();
    for (std::size_t count : {std::size_t(3), std::size_t(6)}) {
        std::vector<ChargeLine> dosed(good.begin(), good.begin() + qsizetype(count));
        for (ChargeLine &l : dosed) {
            if (l.department == QStringLiteral("PH"))
                l.dosage = QStringLiteral("TID");
        }
        dosed = withNumbers(dosed);
        dosed.push_back({});
        const quint64 before = db.connection().roundTrips();
        EXPECT_EQ(charges::chargeSaveRefusal(dosed, rules), std::nullopt);
        trips << db.connection().roundTrips() - before;
    }
    EXPECT_EQ(trips[0], trips[1]);

    // The cash assessment's check reads the lines' stock at once as well,
    // and refuses the medicine beyond its stock where it stands.
    charges::AssessmentSaveRules cash;
    cash.blankCharge = QStringLiteral("Can't save a blank charge. Please enter a charge first.");
    for (int at : {0, 4}) {
        SCOPED_TRACE("cash assessment, stock refused at line " + std::to_string(at + 1));
        std::vector<ChargeLine> assessed = good;
        assessed[std::size_t(at)] = table[2].line;
        assessed = withNumbers(assessed);
        assessed.push_back({});
        EXPECT_EQ(charges::assessmentSaveRefusal(assessed, cash), (SaveRefusal{table[2].message, ui::vbInformation, at, true}));
    }
    trips.clear();
    for (std::size_t count : {std::size_t(3), std::size_t(6)}) {
        std::vector<ChargeLine> assessed = withNumbers({good.begin(), good.begin() + qsizetype(count)});
        assessed.push_back({});
        const quint64 before = db.connection().roundTrips();
        EXPECT_EQ(charges::assessmentSaveRefusal(assessed, cash), std::nullopt);
        trips << db.connection().roundTrips() - before;
    }
    EXPECT_EQ(trips[0], trips[1]);

    // So does the late charges' check.
    {
        std::vector<ChargeLine> late = good;
        late[3] = table[2].line;
        late = withNumbers(late);
        late.push_back({});
        EXPECT_EQ(charges::receivableSaveRefusal(late, {}), (SaveRefusal{table[2].message, ui::vbInformation, 3, true}));
    }
    trips.clear();
    for (std::size_t count : {std::size_t(3), std::size_t(6)}) {
        std::vector<ChargeLine> late = withNumbers({good.begin(), good.begin() + qsizetype(count)});
        late.push_back({});
        const quint64 before = db.connection().roundTrips();
        EXPECT_EQ(charges::receivableSaveRefusal(late, {}), std::nullopt);
        trips << db.connection().roundTrips() - before;
    }
    EXPECT_EQ(trips[0], trips[1]);
    modStart::AllowZeroOnHand = stockChecked;
}

TEST_F(ChargeSaveChecksTest, EveryRefusalOfAnAssessmentsSaveIsToldInItsWords)
{
    const QString cashBlank = QStringLiteral("Can't save a blank charge. Please enter a charge first.");
    const QString blankData = QStringLiteral("Can't save a blank data. Please enter charges first.");
    const ChargeLine nebulization = line("NS", "NS-NEB", "NEBULIZATION", "1", "180", "180");
    ChargeLine noQuantity = nebulization;
    noQuantity.quantity.clear();
    ChargeLine noDescription = nebulization;
    noDescription.description.clear();
    struct Case
    {
        const char *name;
        bool cash;
        std::vector<ChargeLine> lines; // the blank last line is added
        std::optional<SaveRefusal> refusal;
    };
    const QList<Case> cases{
        {"nothing typed", true, {}, SaveRefusal{cashBlank, ui::vbExclamation, -1, false, true}},
        {"lines without a description", true, {noDescription, departmentOnly("LB")},
         SaveRefusal{blankData, ui::vbExclamation, -1, false, true}},
        {"a line without its quantity", true, {nebulization, line("LB", "L001", "COMPLETE BLOOD COUNT", "")},
         SaveRefusal{QStringLiteral("Please enter quantity to request for COMPLETE BLOOD COUNT."), ui::vbInformation, -1,
                     true}},
        {"a cash line priced at zero", true, {nebulization, line("NS", "NS-DRESS", "DRESSING", "1", "0", "0")},
         SaveRefusal{QStringLiteral("Please complete or delete row(s) 2."), ui::vbInformation}},
        {"a clinical line at zero is complete", false, {line("MD", "D0101", "ASHCROFT, MIRIAM", "1", "0", "0")},
         std::nullopt},
        {"a quantity beyond the hospital's limit", true, {line("NS", "NS-NEB", "NEBULIZATION", "10000", "1", "10000")},
         SaveRefusal{QStringLiteral("Quantity should not be more than 9,999."), ui::vbInformation, 0, true}},
        {"an amount that is no number", false, {line("NS", "NS-NEB", "NEBULIZATION", "1", "180", "18O")},
         SaveRefusal{QStringLiteral("Please enter a valid amount."), ui::vbInformation, 0, true}},
        {"a cash line", true, {nebulization}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        charges::AssessmentSaveRules rules;
        rules.blankCharge = cashBlank;
        rules.positiveAmounts = c.cash;
        std::vector<ChargeLine> lines = withNumbers(c.lines);
        lines.push_back({});
        EXPECT_EQ(charges::assessmentSaveRefusal(lines, rules), c.refusal);
    }
}

TEST_F(ChargeSaveChecksTest, EveryRefusalOfTheLateChargesSaveIsToldInItsWords)
{
    const QString blank = QStringLiteral("Can't save a blank data. Please enter charges first.");
    const ChargeLine dressing = line("NS", "NS-DRESS", "WOUND DRESSING, SIMPLE", "1", "450", "450");
    ChargeLine noQuantity = dressing;
    noQuantity.quantity.clear();
    ChargeLine noDescription = dressing;
    noDescription.description.clear();
    struct Case
    {
        const char *name;
        std::vector<ChargeLine> lines; // the blank last line is added
        std::optional<SaveRefusal> refusal;
    };
    const QList<Case> cases{
        {"nothing typed", {}, SaveRefusal{blank, ui::vbExclamation, -1, false, true}},
        {"a line without its quantity", {noQuantity},
         SaveRefusal{QStringLiteral("Please enter quantity to request for WOUND DRESSING, SIMPLE."), ui::vbInformation,
                     -1, true}},
        {"no description", {noDescription}, SaveRefusal{blank, ui::vbExclamation, -1, false, true}},
        // The one line waits for its price: its box is named, not the grid
        // called blank.
        {"no complete line", {line("NS", "NS-DRESS", "DRESSING", "1", "0", "0")},
         SaveRefusal{QStringLiteral("Please enter the amount of row 1 as an amount from 0 to 99,999,999.99 with at most "
                                    "two decimals."),
                     ui::vbInformation, 0, true}},
        {"an amount beyond the hospital's limit", {line("NS", "NS-DRESS", "DRESSING", "2", "60000000", "120000000")},
         SaveRefusal{QStringLiteral("The amount should not be more than 99,999,999.99."), ui::vbInformation, 0, true}},
        {"a late charge", {dressing}, std::nullopt},
    };
    const auto numbers = [](const ChargeLine &l) {
        return charges::numbersRefusal(l, charges::standardQuantityCheck(l, l.quantity));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChargeLine> lines = withNumbers(c.lines);
        lines.push_back({});
        EXPECT_EQ(charges::receivableSaveRefusal(lines, numbers), c.refusal);
    }
}

} // namespace
