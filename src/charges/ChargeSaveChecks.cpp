#include "charges/ChargeSaveChecks.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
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

QString roomMovedRefusal(const QString &pricedRoom, const QString &onFile)
{
    return QStringLiteral("The patient was transferred to %1 while these charges were entered for room %2. Nothing was "
                          "saved. Please close this window and open it again to charge at the room on file.")
        .arg(onFile.trimmed().isEmpty() ? QStringLiteral("another room") : QStringLiteral("room ") + onFile.trimmed(),
             pricedRoom.trimmed());
}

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

/// The leading check's question asked alone, as the save's first trip, and
/// judged: true when the save stops there.
bool leadingStops(const LeadingCheck &leading)
{
    if (!leading.stops)
        return false;
    db::Batch batch(db::shared());
    if (!leading.ask || !leading.ask(batch))
        return leading.stops(nullptr);
    const QList<db::Recordset> answers = batch.answerEach({"check before the lines", "questions", QStringLiteral("ChargeSaveChecks")});
    return leading.stops(&answers.at(0));
}

/// The facts of every complete line, asked of the server together, with the
/// leading check's question (when given) and the revenue locations of the
/// lines' departments in the same trip. A line's questions that hang on its
/// department's location are asked before the location is known: where the
/// location picks which lookup names the line's item, both are asked and
/// the location then chooses; the stock of a line at its own location is
/// asked whether or not the rule will want it. Only a line that takes its
/// stock from its department's location waits for a second trip, and only
/// when that department has one. A save of twenty lines waits for one trip
/// (two at most), as one of two lines does. Nothing when the leading check
/// stopped the save.
std::optional<std::vector<LineFacts>> readLineFacts(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules,
                                                    const std::function<bool(const ChargeLine &line)> &checked = isPostable,
                                                    bool itemsChecked = true)
{
    std::vector<LineFacts> facts(lines.size());
    std::vector<bool> itemAsked(lines.size(), false);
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
    // Where each line's answers stand among the batch's results (-1: not
    // asked).
    struct Asked
    {
        qsizetype stockItem = -1;   ///< the item as one of the stock's
        qsizetype ownItem = -1;     ///< the item as one of its department's own lists
        qsizetype ownLocation = -1; ///< the stock at the line's own location
    };
    std::vector<Asked> asked(lines.size());
    db::Batch batch(db::shared());
    const bool leadingAsked = rules.leading.ask && rules.leading.ask(batch);
    const qsizetype firstLocation = batch.size();
    const QStringList locationKeys = modStart::AskRevenueLocations(batch, departments);
    // Any location at all: what the stock rule would ask of a line whose
    // department has one.
    const QString someLocation = QStringLiteral("?");
    const auto anyLocation = [&someLocation](const QString &) { return someLocation; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (itemAsked[i]) {
            asked[i].stockItem = batch.size();
            batch.add(knownItemLookup(line, someLocation));
            if (line.location.trimmed().isEmpty()) {
                asked[i].ownItem = batch.size();
                batch.add(knownItemLookup(line, QString()));
            }
        }
        if (!checked(line) || line.location.isEmpty())
            continue;
        if (const QString stock = quantityStockLocation(line, line.quantity, anyLocation); !stock.isEmpty()) {
            asked[i].ownLocation = batch.size();
            modStart::AskDrugOnHand(batch, stock, line.item);
        }
    }
    const QList<db::Recordset> answers =
        batch.isEmpty() ? QList<db::Recordset>()
                        : batch.answerEach({"check of the lines", "questions", QStringLiteral("ChargeSaveChecks")});
    if (rules.leading.stops && rules.leading.stops(leadingAsked ? &answers.at(0) : nullptr))
        return std::nullopt;
    const QHash<QString, QString> locations =
        modStart::RevenueLocationsFrom(locationKeys, answers.mid(firstLocation, locationKeys.size()));
    const auto locationOf = [&locations](const QString &department) {
        return locations.value(lookups::codeKey(department.trimmed()));
    };
    db::Batch stockOfDepartments(db::shared());
    std::vector<std::size_t> departmentStock;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        if (itemAsked[i]) {
            // The stock's list where the line or its department names a
            // location, the department's own otherwise.
            const bool stockItem = !line.location.trimmed().isEmpty() || !locationOf(line.department).isEmpty();
            facts[i].knownItem = !answers.at(stockItem ? asked[i].stockItem : asked[i].ownItem).eof();
        }
        if (!checked(line))
            continue;
        if (const QString stock = quantityStockLocation(line, line.quantity, locationOf); !stock.isEmpty()) {
            if (asked[i].ownLocation >= 0) {
                facts[i].onHand = modStart::DrugOnHandFrom(answers.at(asked[i].ownLocation));
            } else {
                modStart::AskDrugOnHand(stockOfDepartments, stock, line.item);
                departmentStock.push_back(i);
            }
        }
    }
    if (!stockOfDepartments.isEmpty()) {
        const QList<db::Recordset> stock =
            stockOfDepartments.answerEach({"stock of the lines", "questions", QStringLiteral("ChargeSaveChecks")});
        for (std::size_t k = 0; k < departmentStock.size(); ++k)
            facts[departmentStock[k]].onHand = modStart::DrugOnHandFrom(stock.at(qsizetype(k)));
    }
    return facts;
}

} // namespace

namespace {

/// Post Charges' refusals of the grid as it stands, before the server is
/// asked anything: a blank grid, a line without its quantity, duplicates
/// and incomplete lines.
std::optional<SaveRefusal> gridRefusal(const std::vector<ChargeLine> &lines)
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
    return std::nullopt;
}

} // namespace

std::optional<SaveRefusal> chargeSaveRefusal(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules)
{
    // The leading check is the nurse's first answer, whatever the lines
    // hold: asked alone when the lines are refused as they stand.
    if (const std::optional<SaveRefusal> refusal = gridRefusal(lines)) {
        if (leadingStops(rules.leading))
            return SaveRefusal{.told = true};
        return refusal;
    }
    // The save is the last step before money and stock move: each line is
    // checked again as the entry steps checked it, with what the server says
    // of all the lines read at once.
    const std::optional<std::vector<LineFacts>> read = readLineFacts(lines, rules);
    if (!read)
        return SaveRefusal{.told = true};
    const std::vector<LineFacts> &facts = *read;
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
        stock = *readLineFacts(lines, {}, [&rules](const ChargeLine &line) { return isAssessable(line, rules.positiveAmounts); },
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

namespace {

QString creditLineWords(double remaining)
{
    return QStringLiteral("Credit amount not enough. Remaining credit balance is ") + lookups::numberText(remaining) + u'.';
}

} // namespace

std::optional<QString> creditLineRefusal(const QString &idNum, const QStringList &amounts)
{
    if (!modStart::Parameters().CheckCredLim())
        return std::nullopt;
    // What was left before these lines, from the check's own answers,
    // never read again.
    const modStart::CreditLineCheck credit = modStart::CheckCreditLine(idNum, amounts);
    if (credit.within)
        return std::nullopt;
    return creditLineWords(credit.remaining);
}

LimitsAsked askLimitsInSave(db::Batch &reads, const SaveLimits &limits, const std::vector<ChargeLine> &lines)
{
    LimitsAsked asked;
    const qsizetype first = reads.size();
    // The room her lines were priced at: another computer may have moved
    // the patient since the window read it.
    if (limits.pricedRoom) {
        asked.room = reads.size() - first;
        reads.add(db::HeldRows{.subject = QStringLiteral("The patient's room"),
                               .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                               .columns = {QStringLiteral("RoomID")},
                               .where = QStringLiteral("IDNum = ?"),
                               .values = {limits.idNum.trimmed()}}
                      .lockedRead());
    }
    // The stock a line leaves, where the quantity rule reads it: the sum of
    // the location's stock card, its rows held so that a second station
    // charging the same item reads them only once this save's lines are in.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ChargeLine &line = lines[i];
        const QString location = line.location.trimmed();
        if (location.isEmpty()
            || quantityStockLocation(line, line.quantity, [&location](const QString &) { return location; }).isEmpty())
            continue;
        asked.stock.emplace_back(i, reads.size() - first);
        reads.add(db::HeldRows{.subject = QStringLiteral("The stock on hand"),
                               .table = QStringLiteral("INVENTORY..tbInvStockcard"),
                               .columns = {QStringLiteral("isnull(sum(Quantity), 0) AS OnHand")},
                               .where = QStringLiteral("LocationID = ? AND ItemID = ?"),
                               .values = {line.location, line.item}}
                      .lockedRead());
    }
    if (limits.creditLine) {
        asked.credit = reads.size() - first;
        modStart::AskCreditLineInSave(reads, limits.idNum);
    }
    return asked;
}

std::optional<SaveRefusal> limitCrossed(const SaveLimits &limits, const LimitsAsked &asked,
                                        const QList<db::Recordset> &answers, const std::vector<ChargeLine> &lines,
                                        const std::vector<int> &gridLines, const QStringList &creditAmounts)
{
    if (limits.pricedRoom && asked.room >= 0 && !answers.at(asked.room).eof()) {
        const QString onFile = answers.at(asked.room).text(QStringLiteral("RoomID")).trimmed();
        // A room code stored with other case or blanks is the same room.
        if (lookups::codeKey(onFile) != lookups::codeKey(*limits.pricedRoom))
            return SaveRefusal{roomMovedRefusal(*limits.pricedRoom, onFile), ui::vbInformation};
    }
    for (const auto &[line, at] : asked.stock) {
        const lookups::QuantityCheck quantity =
            standardQuantityCheckWithStock(lines[line], lines[line].quantity, modStart::DrugOnHandFrom(answers.at(at)));
        if (quantity.fault == lookups::QuantityCheck::BeyondStock)
            return SaveRefusal{quantity.message, ui::vbInformation, gridLines[line], true};
    }
    if (asked.credit >= 0) {
        const modStart::CreditLineCheck credit = modStart::CreditLineFrom(answers.at(asked.credit), creditAmounts);
        if (!credit.within)
            return SaveRefusal{creditLineWords(credit.remaining), ui::vbInformation};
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
        stock = *readLineFacts(lines, {}, complete, false);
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
