#include "charges/ChargeSaveChecks.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/NumberValue.h"

#include <algorithm>

namespace charges {

void tellRefusal(const SaveRefusal &refusal, ui::EntryGrid &entry)
{
    ui::MsgBox(refusal.message, refusal.icon, ui::kNotification);
    if (refusal.hideBox)
        entry.hide();
    if (refusal.line >= 0)
        entry.grid().setRow(refusal.line + 1);
    if (refusal.focusGrid)
        entry.grid().setFocus();
}

bool hasData(const ChargeLine &line)
{
    for (const ChargeField field :
         {&ChargeLine::department, &ChargeLine::item, &ChargeLine::description, &ChargeLine::quantity,
          &ChargeLine::unitPrice, &ChargeLine::amount, &ChargeLine::location, &ChargeLine::arCode,
          &ChargeLine::listPrice, &ChargeLine::packagePrice, &ChargeLine::psiFlag, &ChargeLine::firstReading,
          &ChargeLine::lastReading, &ChargeLine::tank, &ChargeLine::package, &ChargeLine::specimen,
          &ChargeLine::remarks, &ChargeLine::dosage, &ChargeLine::fixedRate, &ChargeLine::statAnswer}) {
        if (!(line.*field).trimmed().isEmpty())
            return true;
    }
    return false;
}

namespace {

/// A price or amount the line holds above 0: its number, read when it was
/// written; a text that holds no number (put there past the box) counts as
/// there, so that the numbers check names its box instead of the line
/// passing for blank.
bool holdsPositive(const std::optional<double> &value, const QString &text)
{
    return value ? *value > 0 : !text.trimmed().isEmpty();
}

} // namespace

bool isPostable(const ChargeLine &line)
{
    if (line.department.isEmpty() || line.item.isEmpty() || line.quantity.isEmpty())
        return false;
    if (holdsPositive(line.amountValue, line.amount) && holdsPositive(line.unitPriceValue, line.unitPrice))
        return true;
    // Hospitals that let a doctor's fee go on the bill at zero.
    return line.department == QStringLiteral("MD") && modStart::AllowZeroMD;
}

bool HasDuplicateEntries(const std::vector<ChargeLine> &lines)
{
    QStringList keys;
    for (const ChargeLine &line : lines)
        keys << line.department.trimmed() + line.item.trimmed() + line.description.trimmed();
    for (qsizetype a = 0; a < keys.size(); ++a) {
        for (qsizetype b = a + 1; b < keys.size(); ++b) {
            if (keys[a] == keys[b])
                return true;
        }
    }
    return false;
}

namespace {

/// The lookup that tells whether a line's item is one of its department's
/// (a stock item, a doctor, a heart-station exam or a service of the
/// department), for a department whose stock location is `revenueLocation`:
/// the lists the item step picks from, by the same rules.
db::Sql knownItemLookup(const ChargeLine &line, const QString &revenueLocation)
{
    const QString department = line.department.trimmed();
    const QString item = line.item.trimmed();
    if (!line.location.trimmed().isEmpty() || !revenueLocation.isEmpty())
        return db::Sql(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {item});
    if (department == QStringLiteral("MD") || department == QStringLiteral("AN"))
        return db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {item});
    if (department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        return db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoHSExam WHERE HSExamID = ?"), {item});
    return db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE SectionID = ? AND OtherRevenueID = ?"),
                   {department, item});
}

/// Whether the department is one the station charges: a package's lines
/// come from the package as the admitting department tagged it,
/// departments outside this station's list included.
bool departmentPasses(const ChargeLine &line, const ChargeSaveRules &rules)
{
    const QString department = line.department.trimmed();
    return !department.isEmpty() && rules.departments.contains(department);
}

/// What the server says of one line for its check: whether its item is
/// one of its department's, and its stock where the quantity rule reads it.
struct LineFacts
{
    bool knownItem = true;
    std::optional<double> onHand;
};

/// Why Save refuses a complete line, in the entry steps' words (empty when
/// the line is as the entry steps accept one), with what the server says of
/// it already read.
QString lineRefusal(const ChargeLine &line, const ChargeSaveRules &rules, const LineFacts &facts,
                    const lookups::QuantityCheck &quantity)
{
    if (!ChargeLineSteps::isPackageLine(line)) {
        if (!departmentPasses(line, rules))
            return QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
        if (!facts.knownItem)
            return QStringLiteral("Item code does not exist.");
    }
    if (!quantity.accepted())
        return quantity.message;
    // Prices are written by the item and price steps, with their thousands
    // separators.
    if (!lookups::writtenNumber(line.unitPrice) || !lookups::writtenNumber(line.amount))
        return QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                              "Please contact your IT department for further assistance.");
    return numbersRefusal(line, quantity);
}

/// The facts of every complete line, asked of the server together: the
/// revenue locations of their departments in one batch, then every item
/// lookup and stock figure in another. A save of twenty lines waits for
/// two trips, as one of two lines does.
std::vector<LineFacts> readLineFacts(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules,
                                     const std::function<bool(const ChargeLine &line)> &checked = isPostable,
                                     bool itemsChecked = true)
{
    std::vector<LineFacts> facts(lines.size());
    std::vector<bool> itemAsked(lines.size(), false), stockAsked(lines.size(), false);
    QStringList departments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (!checked(line))
            continue;
        if (itemsChecked && !ChargeLineSteps::isPackageLine(line) && departmentPasses(line, rules)) {
            // A code of blanks names no item.
            facts[i].knownItem = !line.item.trimmed().isEmpty();
            itemAsked[i] = facts[i].knownItem;
        }
        if ((itemAsked[i] && line.location.trimmed().isEmpty()) || modStart::AllowZeroOnHand)
            departments << line.department.trimmed();
    }
    const QHash<QString, QString> locations = modStart::GetRevenueLocations(departments);
    const auto locationOf = [&locations](const QString &department) {
        return locations.value(lookups::codeKey(department.trimmed()));
    };
    db::Batch batch(db::shared());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (itemAsked[i])
            batch.add(knownItemLookup(line, line.location.trimmed().isEmpty() ? locationOf(line.department) : QString()));
        if (!checked(line))
            continue;
        if (const QString stock = quantityStockLocation(line, line.quantity, locationOf); !stock.isEmpty()) {
            modStart::AskDrugOnHand(batch, stock, line.item);
            stockAsked[i] = true;
        }
    }
    if (batch.isEmpty())
        return facts;
    const QList<db::Recordset> answers = batch.answerEach({"check of the lines", "questions", QStringLiteral("ChargeSaveChecks")});
    qsizetype next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (itemAsked[i])
            facts[i].knownItem = !answers.at(next++).eof();
        if (stockAsked[i])
            facts[i].onHand = modStart::DrugOnHandFrom(answers.at(next++));
    }
    return facts;
}

} // namespace

std::optional<SaveRefusal> chargeSaveRefusal(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules)
{
    const SaveRefusal blank{QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation,
                            -1, false, true};
    if (lines.empty() || (lines.size() == 1 && lines.front().department.trimmed().isEmpty()))
        return blank;
    bool anyDescription = false;
    for (const ChargeLine &line : lines) {
        if (line.quantity.isEmpty() && !line.description.isEmpty())
            return SaveRefusal{QStringLiteral("Please enter quantity to request for ") + line.description + u'.',
                               ui::vbInformation, -1, true};
        anyDescription = anyDescription || !line.description.trimmed().isEmpty();
    }
    if (!anyDescription)
        return blank;
    if (HasDuplicateEntries(lines))
        return SaveRefusal{QStringLiteral("Please double-check list for duplicate items."), ui::vbInformation};
    // A line the nurse began but did not finish would otherwise be left out
    // without a word while the rest is posted.
    QStringList incomplete;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (hasData(lines[i]) && !isPostable(lines[i]))
            incomplete << QString::number(i + 1);
    }
    if (!incomplete.isEmpty())
        return SaveRefusal{QStringLiteral("Please complete or delete row(s) ") + incomplete.join(QStringLiteral(", ")) + u'.',
                           ui::vbInformation};
    // The save is the last step before money and stock move: each line is
    // checked again as the entry steps checked it, with what the server says
    // of all the lines read at once.
    const std::vector<LineFacts> facts = readLineFacts(lines, rules);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (!isPostable(line))
            continue;
        const QString refusal =
            lineRefusal(line, rules, facts[i], standardQuantityCheckWithStock(line, line.quantity, facts[i].onHand));
        if (!refusal.isEmpty())
            return SaveRefusal{refusal, ui::vbInformation, int(i), true};
    }
    // Medicines need their dosage where the grid asks for one; checked for
    // every line before the first is written.
    if (rules.dosageRequired) {
        // The departments of the lines without a dosage, asked at once.
        QStringList undosed;
        for (const ChargeLine &line : lines) {
            if (isPostable(line) && line.dosage.isEmpty())
                undosed << line.department;
        }
        const QSet<QString> pharmacy = modStart::PharmacyRevenues(undosed);
        for (const ChargeLine &line : lines) {
            if (isPostable(line) && line.dosage.isEmpty() && pharmacy.contains(lookups::codeKey(line.department)))
                return SaveRefusal{QStringLiteral("DOSAGE ID for ") + line.description
                                       + QStringLiteral(" is empty. The system can't process the specified item."),
                                   ui::vbCritical};
        }
    }
    return std::nullopt;
}

bool isAssessable(const ChargeLine &line, bool positiveAmounts)
{
    if (line.department.isEmpty() || line.item.isEmpty() || line.quantity.isEmpty())
        return false;
    if (positiveAmounts)
        return holdsPositive(line.unitPriceValue, line.unitPrice) && holdsPositive(line.amountValue, line.amount);
    return !line.unitPrice.isEmpty() && !line.amount.isEmpty();
}

std::optional<SaveRefusal> assessmentSaveRefusal(const std::vector<ChargeLine> &lines, const AssessmentSaveRules &rules)
{
    if (lines.size() <= 1 && (lines.empty() || lines.front().description.trimmed().isEmpty()))
        return SaveRefusal{rules.blankCharge, ui::vbExclamation, -1, false, true};
    QString descriptions;
    for (const ChargeLine &line : lines) {
        if (!line.description.isEmpty() && line.quantity.isEmpty())
            return SaveRefusal{QStringLiteral("Please enter quantity to request for ") + line.description + u'.',
                               ui::vbInformation, -1, true};
        descriptions += line.description.trimmed();
    }
    if (descriptions.isEmpty())
        return SaveRefusal{QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation, -1,
                           false, true};
    // A line begun but not finished (a cash price of 0 among them) would
    // otherwise be left out without a word while the rest is saved.
    QList<int> incomplete;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (hasData(lines[i]) && !isAssessable(lines[i], rules.positiveAmounts))
            incomplete << int(i + 1);
    }
    if (!incomplete.isEmpty())
        return SaveRefusal{ui::EntryGrid::incompleteRowsMessage(incomplete), ui::vbInformation};
    // Every line's numbers again, as the entry takes them; the nurse is put
    // on the line refused, as Post Charges puts her.
    // Under Post Charges' quantity rule the stock of every line is read at
    // once.
    std::vector<LineFacts> stock;
    if (!rules.numbersRefusal)
        stock = readLineFacts(lines, {}, [&rules](const ChargeLine &line) { return isAssessable(line, rules.positiveAmounts); },
                              false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (!isAssessable(line, rules.positiveAmounts))
            continue;
        const QString refusal =
            rules.numbersRefusal
                ? rules.numbersRefusal(line)
                : numbersRefusal(line, standardQuantityCheckWithStock(line, line.quantity, stock[i].onHand));
        if (!refusal.isEmpty())
            return SaveRefusal{refusal, ui::vbInformation, int(i), true};
    }
    return std::nullopt;
}

std::optional<SaveRefusal> receivableSaveRefusal(const std::vector<ChargeLine> &lines,
                                                 const std::function<QString(const ChargeLine &line)> &numbersRefusal)
{
    const SaveRefusal blank{QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation,
                            -1, false, true};
    if (lines.empty() || (lines.size() == 1 && lines.front().department.trimmed().isEmpty()))
        return blank;
    QString described;
    for (const ChargeLine &line : lines) {
        if (!line.description.isEmpty() && line.quantity.isEmpty())
            return SaveRefusal{QStringLiteral("Please enter quantity to request for ") + line.description + u'.',
                               ui::vbInformation, -1, true};
        described += line.description.trimmed();
    }
    const auto complete = [](const ChargeLine &line) { return isAssessable(line, true); };
    // Without a complete line there is nothing to number or to print. A
    // described line with its quantity that waits for its price is told by
    // its box and row, never as a blank grid.
    if (described.isEmpty() || std::none_of(lines.begin(), lines.end(), complete)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const ChargeLine &line = lines[i];
            if (line.description.trimmed().isEmpty() || line.quantity.isEmpty())
                continue;
            const bool price =
                !holdsPositive(line.unitPriceValue, line.unitPrice) && holdsPositive(line.amountValue, line.amount);
            return SaveRefusal{ui::EntryGrid::numberCellMessage(price ? QStringLiteral("unit price") : QStringLiteral("amount"),
                                                                int(i) + 1, ui::kinds::amount()),
                               ui::vbInformation, int(i), true};
        }
        return blank;
    }
    // Every line's numbers again, as the entry takes them; the nurse is put
    // on the line refused. Under Post Charges' quantity rule the stock of
    // every line is read at once.
    std::vector<LineFacts> stock;
    if (!numbersRefusal)
        stock = readLineFacts(lines, {}, complete, false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (!complete(line))
            continue;
        const QString refusal = numbersRefusal
                                    ? numbersRefusal(line)
                                    : charges::numbersRefusal(line, standardQuantityCheckWithStock(line, line.quantity,
                                                                                                   stock[i].onHand));
        if (!refusal.isEmpty())
            return SaveRefusal{refusal, ui::vbInformation, int(i), true};
    }
    return std::nullopt;
}

} // namespace charges
