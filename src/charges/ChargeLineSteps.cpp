/*
 * Takes one charge line through its entry steps: department, item, quantity, then unit price. Each
 * step reads the entry box, checks the text against settings, stock and the other rows, writes the
 * result into the current grid row, and answers true when entry may go on. The steps share the row
 * through the line store, which keeps a number beside each priced text, so a step writes the price
 * before it works out an amount. Forms differ through the rules passed in, whose callbacks replace
 * the standard pricing and checks where set. The free functions apply the same quantity and amount
 * rules to lines held outside a grid.
 */
#include "charges/ChargeLineSteps.h"

#include "charges/frmDoctorsFee.h"
#include "charges/frmMarkUp.h"
#include "charges/frmPSIReading.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

namespace charges {

// Pairs each numeric text of a line with the field that holds its parsed value. The constructor
// and withNumbers both use this list, so a new priced column needs its pair here or its number is
// not filled in by either.
std::vector<ui::LineNumber<ChargeLine>> numbersOf()
{
    return {{&ChargeLine::quantity, &ChargeLine::quantityValue},
            {&ChargeLine::unitPrice, &ChargeLine::unitPriceValue},
            {&ChargeLine::amount, &ChargeLine::amountValue},
            {&ChargeLine::listPrice, &ChargeLine::listPriceValue}};
}

// Works on its own copy, so the caller's line is unchanged. The numbers come from the same pairs
// the grid's lines use, so a line put together elsewhere is priced and checked the same way.
ChargeLine withNumbers(ChargeLine line)
{
    ui::readLineNumbers(line, numbersOf());
    return line;
}

// The comparison is exact, including upper and lower case, so a client code must be spelled as the
// setting holds it.
bool ChargeLineSteps::isClient(const char *client)
{
    return modStart::ClientName == QLatin1String(client);
}

using lookups::numberText;
using ui::tell;

// The numbers must be kept from the start: the steps write a price or quantity as text and read
// its number straight back to multiply it.
ChargeLineSteps::ChargeLineSteps(ui::EntryGrid &entry, ChargeLines &lines, const ui::ListView &departments,
                                 ChargeLineRules rules)
    : m_grid(entry), m_entry(entry.entry()), m_lines(lines), m_departments(departments), m_rules(std::move(rules))
{
    // The steps price and save a line by its numbers, read once where its
    // texts are written.
    m_lines.keepNumbers(numbersOf());
}

// ---- Cells and the box.

ui::FlexGrid &ChargeLineSteps::grid() const
{
    return *m_entry.grid();
}

QString ChargeLineSteps::cell(int row, ChargeField field) const
{
    return m_lines.line(row).*field;
}

// A text without a readable number counts as zero. An amount built on it becomes zero, and
// zeroPriceAccepted treats such a unit price as no price at all.
double ChargeLineSteps::number(int row, std::optional<double> ChargeLine::*value) const
{
    return (m_lines.line(row).*value).value_or(0);
}

// A field this form does not keep is dropped without a word, so the steps can write every column
// without asking which form they serve. Code that reads such a field back gets what the line held
// before, not the text just passed.
void ChargeLineSteps::setCell(int row, ChargeField field, const QString &text)
{
    if (keeps(field))
        m_lines.set(row, field, text);
}

QString ChargeLineSteps::typed() const
{
    return m_entry.box()->text();
}

void ChargeLineSteps::setTyped(const QString &text)
{
    // The box limits what a nurse types; a code the step writes back into
    // it stands whole, or a second Enter would look up a cut code.
    QLineEdit *box = m_entry.box();
    // The limit is raised before the text is set, because QLineEdit cuts a text longer than its
    // maximum length. It is not lowered again here.
    if (text.size() > box->maxLength())
        box->setMaxLength(int(text.size()));
    box->setText(text);
}

void ChargeLineSteps::cursorTo(ChargeField field)
{
    const int col = columnOf(field);
    ui::FlexGrid &g = grid();
    // Moving to another column is left to the grid. When the cursor already stands in the column
    // there is no move to react to, so the box is placed directly, by the form's own callback
    // where it has one.
    if (g.Col() != col) {
        g.setCol(col);
        return;
    }
    if (m_placeBox)
        m_placeBox();
    else
        m_entry.place(g.Row(), col);
}

void ChargeLineSteps::emptyRow(int firstCol)
{
    m_grid.blankRow(grid().Row(), firstCol);
}

// Answers false every time, so a step can refuse and return in one statement. Passing column 0
// with the department field starts the line over; passing the item column keeps the department and
// asks for the item again.
bool ChargeLineSteps::refuseLine(int firstCol, ChargeField field)
{
    emptyRow(firstCol);
    m_entry.box()->clear();
    cursorTo(field);
    return false;
}

void ChargeLineSteps::setAmountOfQuantity(int row)
{
    setCell(row, &ChargeLine::amount,
            numberText(number(row, &ChargeLine::quantityValue) * number(row, &ChargeLine::unitPriceValue)));
}

// An empty answer means the department keeps no stock. itemStep relies on that to choose between
// the inventory and the service lookup.
QString ChargeLineSteps::stockLocation(const QString &department) const
{
    return m_rules.stockLocation ? m_rules.stockLocation(department) : modStart::GetRevenueLocation(department);
}

// ---- The rules of a line.

bool ChargeLineSteps::IsDepartmentListed(const QString &code) const
{
    // A blank code is turned away before the search, so a blank entry in the list cannot make it
    // count as listed.
    if (code.trimmed().isEmpty())
        return false;
    for (int i = 0; i < m_departments.itemCount(); ++i) {
        // The list text is compared as it stands, so callers trim the code first.
        if (m_departments.itemText(i) == code)
            return true;
    }
    return false;
}

bool ChargeLineSteps::IsDuplicateItem(const QString &code) const
{
    const ui::FlexGrid &g = grid();
    const int current = g.Row();
    const QString department = cell(current, &ChargeLine::department).trimmed();
    // Row 0 is never compared, and the last row is left out unless the rules ask for it. With 5
    // rows, rows 1 to 3 are searched, or 1 to 4 under duplicateOnLastLine.
    const int last = m_rules.duplicateOnLastLine ? g.Rows() - 1 : g.Rows() - 2;
    for (int row = 1; row <= last; ++row) {
        // An item repeats only within the same department; the same code under another department
        // is a different charge. The current row is skipped, or re-entering its own item would
        // count as a duplicate.
        if (row != current && cell(row, &ChargeLine::department).trimmed() == department
            && cell(row, &ChargeLine::item).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

// Answers true when the item is refused, after telling the nurse, so the caller only has to stop.
bool ChargeLineSteps::CheckCashBasisRestriction(const QString &itemID, const QString &revenueID)
{
    // A read that fails stops the item step: a restricted item must not
    // pass on a question nobody answered.
    const db::Recordset location = db::shared().query(
        QStringLiteral("SELECT isnull(b.LocationID, '') as LocationID FROM BUILD_FILE..tbcorevenuecode a "
                       "LEFT JOIN INVENTORY..tbInvLocation b on a.ItemName = b.Location WHERE a.RevenueID = ?"),
        {revenueID.trimmed()});
    // No row here means the revenue code itself is unknown. That is raised as an error instead of
    // being read as "no stock location", which would send the second query to the wrong table.
    if (location.eof())
        throw db::DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record."),
                          QStringLiteral("CheckCashBasisRestriction"));
    // The outer join gives an empty location for a department without stock. That decides whether
    // the item code is looked up in the inventory master or among the other revenue items.
    const bool stockItem = !location.field(QStringLiteral("LocationID")).toString().isEmpty();
    const db::Recordset flag = db::shared().query(
        stockItem ? QStringLiteral("Select Isnull(Unrestricted, 0) as value from INVENTORY..tbInvMaster Where ItemID = ?")
                  : QStringLiteral("Select Isnull(Unrestricted, 0) as value from Build_File..TbCoOtherRevenue "
                                   "Where OtherRevenueID = ?"),
        {itemID.trimmed()});
    // Refusal needs a row whose flag is zero. A null flag reads as zero and so refuses, while an
    // item with no row is let through.
    if (flag.eof() || lookups::toLong(flag.field(QStringLiteral("value"))) != 0)
        return false;
    tell(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), ui::vbExclamation);
    return true;
}

bool ChargeLineSteps::cashBasisRefuses(const QString &code, const QString &department)
{
    // The tests run from cheapest to dearest and stop at the first that fails, so the two
    // restriction queries, and the error they may raise, are reached only for a cash basis patient
    // of this client on a form that has the rule.
    return m_rules.cashBasisRestriction && isClient("QEV") && modStart::IsNursingCashBasis(m_patient.IdNum)
           && CheckCashBasisRestriction(code, department);
}

// Picks the price in a fixed order: the form's own price rule, the HMO price by room class, the
// lettered rate of the found record, then the rate by class. An empty result means there is no
// price and the caller must stop.
std::optional<double> ChargeLineSteps::ServiceRate(const clsRates &rates, const QString &department, const QString &item)
{
    if (m_rules.servicePrice)
        return m_rules.servicePrice(rates, department, item);
    const clsParameters &settings = modStart::Parameters();
    // This sets the shared patient class, not a local copy, and must come before GetPatientType,
    // which is handed it. A form with its own service price returns earlier and leaves the shared
    // value alone.
    modStart::PatientClass = m_patient.IsOutPatient() ? QStringLiteral("O") : QStringLiteral("I");
    QString letter = m_rules.rateLetter ? m_rules.rateLetter()
                                        : modStart::GetPatientType(m_patient.IdNum, modStart::PatientClass, m_patient.RoomID);
    // HMO membership overrides the letter found above, even one supplied by the form's rule.
    if (settings.EnableHMORate() && modStart::CheckIfHMO(m_patient.IdNum))
        letter = QStringLiteral("H");
    // The length is tested as well as the range because strings compare alphabetically: "AB" sorts
    // between "A" and "I" but is no rate letter. Whatever fails here is priced by class at the
    // end.
    if (letter.size() == 1 && letter >= QStringLiteral("A") && letter <= QStringLiteral("I")) {
        // Only patients who are not outpatients are priced by room class; an outpatient with the
        // letter H takes the record's own H rate.
        if (letter == QStringLiteral("H") && settings.HMORateByRoomClass() && !m_patient.IsOutPatient())
            return modStart::GetHMORateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
        return rates.rate(letter);
    }
    return modStart::GetRateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
}

// A form's quantity rule replaces the standard one completely. A rule that still wants the stock
// check has to call standardQuantityCheck itself.
lookups::QuantityCheck ChargeLineSteps::quantityCheck(const ChargeLine &line, const QString &quantity) const
{
    if (m_rules.quantityRule)
        return m_rules.quantityRule(line, quantity);
    return standardQuantityCheck(line, quantity);
}

lookups::QuantityCheck ChargeLineSteps::standardQuantityCheck(const ChargeLine &line, const QString &quantity) const
{
    return charges::standardQuantityCheck(line, quantity,
                                          [this](const QString &department) { return stockLocation(department); });
}

lookups::QuantityCheck standardQuantityCheck(const ChargeLine &line, const QString &quantity,
                                             const std::function<QString(const QString &department)> &stockLocation)
{
    // Stays empty when no stock question applies, which is different from zero on hand: empty
    // means stock was not looked up, zero means there is none.
    std::optional<double> onHand;
    if (const QString location = quantityStockLocation(line, quantity, stockLocation); !location.isEmpty())
        onHand = modStart::GetDrugOnHand(location, line.item);
    return standardQuantityCheckWithStock(line, quantity, onHand);
}

namespace {

/// Oxygen is counted in readings, and a package's quantities are the
/// package's own: neither takes the whole-number or stock rule.
bool takesStockRule(const ChargeLine &line)
{
    return line.department.trimmed() != QStringLiteral("OX") && !ChargeLineSteps::isPackageLine(line);
}

} // namespace

// Names the location whose stock must be read for this quantity, or gives an empty text when none
// needs reading. Being separate from the read, it lets a caller fetch the stock its own way and
// pass it to standardQuantityCheckWithStock.
QString quantityStockLocation(const ChargeLine &line, const QString &quantity,
                              const std::function<QString(const QString &department)> &stockLocation)
{
    // AllowZeroOnHand works as the switch that turns stock checking on: while it is false, no
    // location is returned. A blank, unreadable, zero or negative quantity needs no stock read
    // either.
    if (!takesStockRule(line) || !modStart::AllowZeroOnHand || ui::lineNumber(quantity).value_or(0) <= 0)
        return {};
    // The row's own item at the row's own location: the nurse may have come
    // back to an older row with Up or Down, and the drug component holds
    // whichever item was looked up last.
    const QString department = line.department.trimmed();
    const QString stock = stockLocation ? stockLocation(department) : modStart::GetRevenueLocation(department);
    if (stock.isEmpty())
        return {};
    // The line's own location wins over the department's, but only after the department has proved
    // to keep stock. A location left on a service line is therefore ignored.
    return line.location.isEmpty() ? stock : line.location;
}

// Lines outside the stock rule ignore onHand even when a figure is passed, so callers need not
// sort them out first.
lookups::QuantityCheck standardQuantityCheckWithStock(const ChargeLine &line, const QString &quantity,
                                                      std::optional<double> onHand)
{
    if (!takesStockRule(line))
        return lookups::checkQuantity(quantity, false);
    return lookups::checkQuantity(quantity, true, onHand);
}

// Gives the first reason to refuse the line, or an empty text when its numbers pass. The quantity
// verdict comes from the caller, so a form's own quantity rule can be used with the same price and
// amount checks.
QString numbersRefusal(const ChargeLine &line, const lookups::QuantityCheck &quantity)
{
    if (!quantity.accepted())
        return quantity.message;
    // A unit price worked out of a typed amount may carry more decimals.
    for (const auto &[field, what] : {std::pair{&ChargeLine::unitPrice, QStringLiteral("unit price")},
                                      std::pair{&ChargeLine::amount, QStringLiteral("amount")}}) {
        const lookups::AmountCheck amount = lookups::checkAmount(line.*field, what, false);
        if (!amount.accepted)
            return amount.message;
    }
    return {};
}

QString ChargeLineSteps::numbersRefusal(const ChargeLine &line) const
{
    return charges::numbersRefusal(line, quantityCheck(line, line.quantity));
}

// Stops at the first refused line, so the nurse sees one message at a time. An empty list passes.
bool ChargeLineSteps::numbersPass(const std::vector<ChargeLine> &lines) const
{
    for (const ChargeLine &line : lines) {
        if (const QString refusal = numbersRefusal(line); !refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::vbInformation, ui::kNotification);
            return false;
        }
    }
    return true;
}

QString ChargeLineSteps::statAmount(const ChargeLine &line) const
{
    if (m_rules.statAmount)
        return m_rules.statAmount(line);
    // The line's own numbers, read once when they were typed: a quantity of
    // 1,200 is twelve hundred, never the 1 before its comma.
    const double quantity = line.quantityValue.value_or(0);
    const double price = line.unitPriceValue.value_or(0);
    // The rate is a percentage added to each unit. With a rate of 10, 2 at 100 gives a surcharge
    // of 10 each, so the amount is 200 + 20 = 220.
    const double surcharge = price * modStart::CashStatRate / 100;
    return numberText(quantity * price + quantity * surcharge);
}

// Oxygen and package lines accept parts of a unit whatever the setting says; the setting opens the
// same to all other lines.
const ui::NumberKind &ChargeLineSteps::quantityKind(const ChargeLine &line)
{
    const bool inParts = line.department.trimmed() == QStringLiteral("OX") || isPackageLine(line)
                         || modStart::Parameters().AllowDecimalQty();
    return inParts ? ui::kinds::measuredQuantity() : ui::kinds::quantity();
}

bool ChargeLineSteps::isUnitPriceOpen(const ChargeLine &line)
{
    return line.department == QStringLiteral("MD") || line.fixedRate == QStringLiteral("N") || modStart::IsAllowEditAmount;
}

// Tells which field ends the line. With amounts hidden the nurse never reaches the price, so the
// quantity is last even for a line whose price is open; otherwise the answer follows the same
// three conditions as isUnitPriceOpen.
ChargeField ChargeLineSteps::lastField(const ChargeLine &line)
{
    if (!modStart::IsShowAmount)
        return &ChargeLine::quantity;
    if (line.fixedRate == QStringLiteral("N") || modStart::IsAllowEditAmount)
        return &ChargeLine::unitPrice;
    return line.department == QStringLiteral("MD") ? &ChargeLine::unitPrice : &ChargeLine::quantity;
}

// ---- Department and item.

bool ChargeLineSteps::departmentStep()
{
    const int row = grid().Row();
    const QString text = typed();
    const QString old = cell(row, &ChargeLine::department);
    // The new text goes into the row before it is checked, so the old one is kept aside and put
    // back when the department is unknown, unless the form keeps unlisted departments, or when the
    // nurse declines the change.
    setCell(row, &ChargeLine::department, text);
    if (!IsDepartmentListed(text.trimmed())) {
        tell(m_rules.messages.departmentUnknown, ui::vbInformation);
        if (!m_rules.keepUnlistedDepartment)
            setCell(row, &ChargeLine::department, old);
        return false;
    }
    const QString description = cell(row, &ChargeLine::description);
    // The question is asked only when a filled department really changes on a row that already
    // describes an item. A first entry, or Enter on the same department, goes straight on.
    if (!old.isEmpty() && old != text && !description.trimmed().isEmpty()) {
        // The keyed item goes with its department; Enter keeps it.
        if (!ui::confirmDrop(QStringLiteral("This will remove ") + description
                                 + QStringLiteral(".\r\n\r\nAre you sure you want to continue?"),
                             QStringLiteral("Confirmation"))) {
            setCell(row, &ChargeLine::department, old);
            m_entry.hide();
            return false;
        }
        // Blanking starts at the item column so that the department just accepted stays.
        emptyRow(columnOf(&ChargeLine::item));
    }
    return true;
}

bool ChargeLineSteps::itemStep()
{
    const QString department = cell(grid().Row(), &ChargeLine::department).trimmed();
    // Without a listed department there is nothing to look the item up in, so the step passes and
    // leaves the row untouched.
    if (!IsDepartmentListed(department))
        return true;
    if (const QString location = stockLocation(department); !location.isEmpty())
        return inventoryItemStep(department, location);
    return serviceItemStep(department);
}

bool ChargeLineSteps::serviceItemStep(const QString &department)
{
    // Doctor departments are tested first, so a department named in that rule never reaches the
    // exam or other-revenue search. Heart station exams need both the form's rule and the setting;
    // without either, HS is searched as other revenue.
    if (m_rules.doctorDepartments.contains(department))
        return doctorFeeStep();
    if (m_rules.heartStationExams && department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        return serviceStep(department, clsCodeSearch::ListHSExams);
    return serviceStep(department, clsCodeSearch::ListOtherRevenue);
}

// Finds the service, runs the refusals, then prices the row. The first refusals come before any
// cell is written, so a restricted or repeated service leaves the row's cells as they were.
bool ChargeLineSteps::serviceStep(const QString &department, int kind)
{
    const int row = grid().Row();
    const clsParameters &settings = modStart::Parameters();
    const bool heartStation = kind == clsCodeSearch::ListHSExams;
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
    // The section has to be set before the search, as it tells the other-revenue listing which
    // department to search. The exam listing takes none.
    if (!heartStation)
        search.setOtherSectionID(department);
    if (!search.SearchListing(typed().trimmed(), kind))
        return false;
    // Both record types share the rates base, so one pricing path serves them. The reference
    // points into the search component's record, so that component must not search again until the
    // fixed-rate flag has been read below.
    const clsRates &rates = heartStation ? static_cast<const clsRates &>(search.HSExamRecord())
                                         : static_cast<const clsRates &>(search.OtherRevenueRecord());
    const QString code = heartStation ? search.HSExamRecord().ResultCode : search.OtherRevenueRecord().ResultCode;
    const QString description = heartStation ? search.HSExamRecord().HSExam : search.OtherRevenueRecord().OtherRevenue;
    // The box now shows the found code in place of the typed part of a name or code, so a further
    // Enter looks up that exact service.
    setTyped(code);

    if (cashBasisRefuses(code, department))
        return false;
    if (m_rules.chargedTodayCheck && (heartStation || m_rules.postingServiceRules)
        && modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    if (IsDuplicateItem(code)) {
        tell(heartStation ? m_rules.messages.sameExam : m_rules.messages.sameService, ui::vbInformation);
        return false;
    }
    setCell(row, &ChargeLine::item, code);
    setCell(row, &ChargeLine::description, description);
    if (!heartStation && m_rules.hasOpenTank && settings.AllowOpenCloseTank()
        && cell(row, &ChargeLine::department) == QStringLiteral("OX") && code == settings.OXTankItemCode()
        && m_rules.hasOpenTank(m_patient.IdNum)) {
        ui::MsgBox(QStringLiteral("Sorry, patient still has an open oxygen tank."), ui::vbCritical,
                   QStringLiteral("Warning"));
        return false;
    }

    const std::optional<double> rate = ServiceRate(rates, department, code);
    if (!rate)
        return false; // the lookup has told the nurse
    double price = *rate;
    // The two increases compound. A rate of 100 becomes 110 for an international patient, and 132
    // when the additional mark-up is on as well.
    if (m_rules.postingServiceRules && settings.AllowInternationalRate() && modStart::IsInternationalPatient(m_patient.IdNum))
        price = price * 1.1;
    if (m_rules.markUps && m_rules.postingServiceRules && settings.AutoAdditionalMarkUp() && modStart::IsAdditionalMarkupOn())
        price = price * 1.2;
    setCell(row, &ChargeLine::unitPrice, numberText(price));
    setCell(row, &ChargeLine::arCode, modStart::GetARCode(department, m_rules.arStation, m_rules.arKind));
    setCell(row, &ChargeLine::quantity, QStringLiteral("1"));
    // The list price is the rate before the nurse's own mark-up.
    setCell(row, &ChargeLine::listPrice, cell(row, &ChargeLine::unitPrice));
    setAmountOfQuantity(row);
    // Runs after the list price is stored, so that price stays free of the nurse's mark-up. The
    // amount is then worked out again because the unit price may have changed.
    if (m_rules.markUps && m_rules.postingServiceRules && !heartStation && settings.UseNewNurseMarkUp()
        && cell(row, &ChargeLine::department) == QStringLiteral("NS")) {
        markUpStep(row);
        setAmountOfQuantity(row);
    }
    // Without the setting the line counts as fixed, so its unit price stays closed unless the
    // department or the edit setting opens it.
    setCell(row, &ChargeLine::fixedRate, settings.UseBFileFixRate() ? rates.FixRate : QStringLiteral("Y"));
    return zeroPriceAccepted();
}

// Changes the row's unit price and returns the mark-up as text. When the nurse closes the dialog
// the price stays and the text is empty.
QString ChargeLineSteps::markUpStep(int row)
{
    const std::optional<frmMarkUp::MarkUp> markUp = frmMarkUp::ask();
    if (!markUp)
        return {};
    const double unit = number(row, &ChargeLine::unitPriceValue);
    // In mode 1 the rate is a fraction of the price: 0.2 on 50 gives 60 and the text " 20%". In
    // the other case it is a sum added to the price: 5 on 50 gives 55.
    if (markUp->mode == 1) {
        setCell(row, &ChargeLine::unitPrice, numberText(unit * (markUp->rate + 1)));
        // A per-cent rate is shown as the slips show a positive number:
        // with a blank before it.
        return QLatin1Char(' ') + numberText(markUp->rate * 100) + QLatin1Char('%');
    }
    setCell(row, &ChargeLine::unitPrice, numberText(unit + markUp->rate));
    return numberText(markUp->rate);
}

bool ChargeLineSteps::doctorFeeStep()
{
    const int row = grid().Row();
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
    if (!search.SearchListing(typed(), clsCodeSearch::ListDoctors))
        return false;
    const clsDoctorRecord &doctor = search.DoctorRecord();
    const QString code = doctor.ResultCode.trimmed();
    setTyped(code);
    setCell(row, &ChargeLine::item, code);
    setCell(row, &ChargeLine::description, doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    setCell(row, &ChargeLine::quantity, QStringLiteral("1"));
    const QString department = cell(row, &ChargeLine::department).trimmed();
    if (cashBasisRefuses(code, department))
        return false;
    // A doctor may be charged on several rows: no duplicate check here.
    if (m_rules.doctorPrice) {
        // The form's rule is given the row, not the doctor's code. Amount and list price are not
        // written on this path.
        setCell(row, &ChargeLine::unitPrice, m_rules.doctorPrice(row));
        return zeroPriceAccepted();
    }
    // The rate by classification is used only when the doctor has no bill rate and amounts are
    // shown. In the other cases the fee must be picked from the doctor's own list.
    if (!modStart::HasDoctorBillRate(code) && modStart::IsShowAmount) {
        const QString rateClass = m_patient.IsOutPatient() ? modStart::GetOPDClassification(m_patient.IdNum)
                                                           : modStart::GetRoomClassification(m_patient.RoomID);
        setCell(row, &ChargeLine::unitPrice, numberText(modStart::GetDoctorRate(code, rateClass)));
    } else {
        // Checked before the dialog opens, so a doctor without recorded fees gets a message
        // instead of an empty choice. The whole line is then emptied, since it has no price to
        // stand on.
        if (!frmDoctorsFee::SearchRecord(code)) {
            tell(m_rules.messages.noDoctorFee, ui::vbCritical);
            return refuseLine(0, &ChargeLine::department);
        }
        const std::optional<double> fee = frmDoctorsFee::ask(code, cell(row, &ChargeLine::description));
        // Closed without a pick: no fee was chosen, so nothing is charged.
        if (!fee)
            return refuseLine(0, &ChargeLine::department);
        setCell(row, &ChargeLine::unitPrice, numberText(*fee));
    }
    // The quantity was set to 1 above, so the amount equals the unit price.
    setCell(row, &ChargeLine::amount, cell(row, &ChargeLine::unitPrice));
    setCell(row, &ChargeLine::listPrice, cell(row, &ChargeLine::unitPrice));
    return zeroPriceAccepted();
}

// Resolves the item, runs every refusal, works out the price, and only then fills the row. The
// dosage question comes last because it changes the quantity and so the amount and the stock
// needed.
bool ChargeLineSteps::inventoryItemStep(const QString &department, const QString &location)
{
    const int row = grid().Row();
    const clsParameters &settings = modStart::Parameters();
    QString code = typed();
    const bool picked = !ui::beginsWithCode(code);

    if (picked) {
        // Not an item code: the nurse picks from the department's list.
        clsListDrugs &list = modStart::requiredComponent(modStart::DrugListCSR, "drug list", m_rules.form);
        // A copy goes to the list, so the location used by the rest of the step cannot be changed
        // by it.
        QString listLocation = location;
        code = list.ShowList(code, false, listLocation);
        setTyped(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    if (cashBasisRefuses(code, department))
        return false;

    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", m_rules.form);
    const bool byAdmission = m_rules.itemSearchByAdmission ? m_rules.itemSearchByAdmission()
                                                           : settings.InventoryRoomClassRate();
    // The search by admission also passes the patient's number, so the price can depend on the
    // admission; the plain search knows only the item and its location.
    const bool found = byAdmission ? drug.SearchDrug(code, location, QVariant(), m_patient.IdNum)
                                   : drug.SearchDrug(code, location);
    if (!found) {
        tell(m_rules.messages.itemUnknown, ui::vbInformation);
        return false;
    }
    // A true status marks the item as inactive here.
    if (m_rules.refuseInactive && drug.Status()) {
        tell(m_rules.messages.itemInactive, ui::vbExclamation);
        return false;
    }
    const auto refuseNoStock = [&] {
        tell(QStringLiteral("There is no stock left for ") + drug.DrugName()
                 + QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        return refuseLine(columnOf(&ChargeLine::item), &ChargeLine::item);
    };
    // As in the quantity check, AllowZeroOnHand being set is what makes an empty stock refuse the
    // item. The result is worked out once because the form's rule decides whether it is reported
    // now or after the duplicate check.
    const bool noStock = modStart::AllowZeroOnHand && drug.Invent().StockOnHand <= 0;
    if (noStock && !m_rules.stockAfterDuplicate)
        return refuseNoStock();
    // The drug's own code replaces the typed one from here on, so the duplicate, formulary and
    // price lookups all use the same spelling.
    code = drug.DrugCode();
    setTyped(code);
    if (m_rules.postingChecks && m_rules.chargedTodayCheck
        && modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    // Each check answers whether it refused the item (and has told why).
    const auto duplicateRefuses = [&] {
        if (!IsDuplicateItem(code))
            return false;
        const QString &typedCode = m_rules.messages.sameMedicineTyped;
        // A form may word the message differently for a typed code. A picked item, or a form
        // without that wording, gets the common message.
        tell(picked || typedCode.isEmpty() ? m_rules.messages.sameMedicine : typedCode, ui::vbInformation);
        if (m_rules.duplicateEmptiesDescriptionOnly) {
            setCell(row, &ChargeLine::description, QString());
            // The code stays in the box, ready to be typed over.
            m_entry.offerTyped();
        } else
            refuseLine(columnOf(&ChargeLine::item), &ChargeLine::item);
        return true;
    };
    const auto formularyRefuses = [&] {
        // Answers "not refused" as soon as one condition exempts the item: the form has no posting
        // checks, the setting is off, the code is empty, the location is of type C, the item is on
        // the list, or the patient does not need the form.
        if (!m_rules.postingChecks || !settings.CheckPNF() || code.isEmpty()
            || modStart::GetInventoryType(location) == QStringLiteral("C") || modStart::IsPNFItem(code)
            || !modStart::IsCF4Required(m_patient.IdNum))
            return false;
        // With this setting the refusal is final. Otherwise the nurse decides, and answering No
        // refuses the item.
        if (settings.NoPNFByPass()) {
            tell(QStringLiteral("Item is not under PNF list."), ui::vbInformation);
            return true;
        }
        return ui::MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"),
                          ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
               == ui::vbNo;
    };
    // Both orders run the same two checks and stop at the first refusal, so the rule decides only
    // which message the nurse meets first.
    if (picked && m_rules.formularyFirstWhenPicked) {
        if (formularyRefuses() || duplicateRefuses())
            return false;
    } else if (duplicateRefuses() || formularyRefuses()) {
        return false;
    }
    if (noStock && m_rules.stockAfterDuplicate)
        return refuseNoStock();

    // The price: the selling price, the HMO price where the hospital keeps
    // one, or for admission type 9 the cost plus the type's mark-up.
    QString price = m_rules.stockPrice ? m_rules.stockPrice(drug, cell(row, &ChargeLine::department))
                                       : numberText(drug.Invent().SellingPriceIn);
    // A form with its own stock price skips this and the admission mark-up below, so its price is
    // never overwritten.
    if (!m_rules.stockPrice && isClient("PLOV") && modStart::IsHMOPatient(m_patient.IdNum))
        price = modStart::GetHMOMarkup(code, location);
    // The amount of one at the price, unless the admission type's mark-up
    // prices it.
    std::optional<QString> amount;
    if (!m_rules.stockPrice && modStart::IsListCost) {
        const db::Recordset admission = db::shared().query(
            QStringLiteral("SELECT AdmissiontypeID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {m_patient.IdNum});
        if (!admission.eof() && lookups::codeKey(admission.field(QStringLiteral("AdmissiontypeID")).toString()) == QStringLiteral("9")) {
            const db::Recordset markUp = db::shared().query(
                QStringLiteral("SELECT ISNULL(Markup,0) as MarkUp FROM STATION..tbCoMarkUp WHERE AdmissionTypeID = '9'"));
            if (!markUp.eof()) {
                // This client keeps the selling price and gets the plain amount of one. For the
                // others the price is the average cost and the mark-up goes into the amount: cost
                // 50 with a mark-up of 10 gives price 50 and amount 55.
                if (isClient("KRAW")) {
                    price = numberText(drug.Invent().SellingPriceIn);
                } else {
                    const double cost = drug.Invent().averagecost;
                    price = numberText(cost);
                    amount = numberText(1 * cost + lookups::toDouble(markUp.field(QStringLiteral("MarkUp"))) * cost / 100);
                }
            }
        }
    }
    // The code is not looked up when the form has no column to hold it.
    const QString arCode =
        !keeps(&ChargeLine::arCode) ? QString() : modStart::GetARCode(department, m_rules.arStation, m_rules.arKind);
    setCell(row, &ChargeLine::item, code);
    setCell(row, &ChargeLine::quantity, QStringLiteral("1"));
    setCell(row, &ChargeLine::location, location);
    setCell(row, &ChargeLine::arCode, arCode);
    setCell(row, &ChargeLine::description, modStart::AppendDrugDescCharge ? drug.DrugName() + u' ' + drug.Description()
                                                                        : drug.DrugName());
    setCell(row, &ChargeLine::unitPrice, price);
    // The unit price has to be written first, since the amount of one is read back from its
    // number.
    setCell(row, &ChargeLine::amount, amount.value_or(numberText(number(row, &ChargeLine::unitPriceValue))));
    setCell(row, &ChargeLine::listPrice, price);

    if (keeps(&ChargeLine::dosage) && settings.ShowDosagePostMedicines()
        && modStart::IsPharmacyRevenue(cell(row, &ChargeLine::department))) {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
        if (search.SearchListing(QString(), clsCodeSearch::ListDosages)) {
            setCell(row, &ChargeLine::dosage, search.DosageRecord().ResultCode);
            // The dosage's frequency becomes the quantity: a frequency of 3 charges three units.
            // The amount set for one unit is therefore worked out again.
            setCell(row, &ChargeLine::quantity, numberText(search.DosageRecord().Frequency));
            setAmountOfQuantity(row);
            // The earlier check only asked whether any stock was left. With 2 on hand, a dosage
            // that needs 3 passes that one and is refused here.
            if (!stockLocation(cell(row, &ChargeLine::department).trimmed()).isEmpty() && modStart::AllowZeroOnHand
                && drug.Invent().StockOnHand < number(row, &ChargeLine::quantityValue))
                return refuseNoStock();
        } else if (cell(row, &ChargeLine::dosage).isEmpty()) {
            tell(QStringLiteral("DOSAGE ID for ") + drug.DrugName()
                     + QStringLiteral(" is empty. The system can't process the specified item."),
                 ui::vbCritical);
            cursorTo(&ChargeLine::item);
            return false;
        }
    }
    return zeroPriceAccepted();
}

// A line without a positive price is refused only when amounts are hidden, since the nurse could
// not see the zero. With amounts shown, the zero is visible and accepted.
bool ChargeLineSteps::zeroPriceAccepted()
{
    const int row = grid().Row();
    if (number(row, &ChargeLine::unitPriceValue) > 0 || modStart::IsShowAmount)
        return true;
    tell(m_rules.messages.zeroPrice, ui::vbCritical);
    return refuseLine(0, &ChargeLine::department);
}

// ---- Quantity and price.

bool ChargeLineSteps::quantityStep()
{
    const int row = grid().Row();
    const QString text = typed();
    // The box is hidden before the cursor is sent back, so that it is placed afresh on the
    // quantity.
    const auto refuse = [&](const QString &message, bool emptyCell) {
        tell(message, ui::vbInformation);
        m_entry.box()->clear();
        if (emptyCell)
            setCell(row, &ChargeLine::quantity, QString());
        m_entry.hide();
        cursorTo(&ChargeLine::quantity);
        return false;
    };
    // The quantity as the check read it, once: what the line is priced by.
    double quantity = 0;
    // Answers true when the quantity was refused. On acceptance it also fills the quantity
    // variable, which the pricing below uses, so it must have run before a typed quantity is
    // priced.
    const auto checkRefuses = [&] {
        const lookups::QuantityCheck check = quantityCheck(m_lines.line(row), text);
        if (check.accepted()) {
            quantity = check.value;
            return false;
        }
        // A quantity beyond the stock is removed from the row as well as from the box. Other
        // faults leave the row's former quantity, except a zero or negative one where the form's
        // rule empties it too.
        refuse(check.message, check.fault == lookups::QuantityCheck::BeyondStock
                                  || (m_rules.notPositiveEmptiesQuantity
                                      && check.fault == lookups::QuantityCheck::NotPositive));
        return true;
    };
    const bool oxygen = cell(row, &ChargeLine::department).trimmed() == QStringLiteral("OX");
    // Where the question comes first, a reading taken from the tank never
    // looks at what was typed; a declined one is checked below.
    const bool questionFirst = oxygen && m_rules.oxygenQuestionFirst;
    if (!questionFirst && checkRefuses())
        return false;

    if (oxygen) {
        // Cleared before the question, so readings from an earlier answer do not stay on the row
        // when the nurse now says No or closes the readings dialog.
        for (const auto field : {&ChargeLine::firstReading, &ChargeLine::lastReading, &ChargeLine::tank})
            setCell(row, field, QString());
        if (ui::MsgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2,
                       QStringLiteral("Confirmation"))
            == ui::vbYes) {
            // Set before the dialog opens, then replaced by what the dialog returns. Closing it
            // counts as nothing consumed.
            setCell(row, &ChargeLine::psiFlag, QStringLiteral("1"));
            const std::optional<frmPSIReading::Readings> readings =
                frmPSIReading::ask(cell(row, &ChargeLine::item), cell(row, &ChargeLine::description));
            if (readings) {
                setCell(row, &ChargeLine::psiFlag, readings->taken);
                setCell(row, &ChargeLine::firstReading, readings->initial);
                setCell(row, &ChargeLine::lastReading, readings->last);
                setCell(row, &ChargeLine::tank, readings->tank);
            }
            const int consumed = readings ? readings->consumed : 0;
            const QString price = cell(row, &ChargeLine::unitPrice);
            const double priceValue = number(row, &ChargeLine::unitPriceValue);
            if (m_rules.psiPricing) {
                m_rules.psiPricing(row, consumed);
            } else {
                // Nothing consumed still charges one, so the quantity is never stored as zero on
                // this path.
                setCell(row, &ChargeLine::quantity, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
                // Under type 1 each unit consumed is charged at the full price: 250 at 2 gives
                // 500.
                if (modStart::PSIOxygenComputationType == 1) {
                    setCell(row, &ChargeLine::amount, numberText(number(row, &ChargeLine::quantityValue) * priceValue));
                } else if (consumed < 1) {
                    // Without consumption the line stops counting as a PSI reading and is charged
                    // as one ordinary unit.
                    setCell(row, &ChargeLine::psiFlag, QStringLiteral("0"));
                    setCell(row, &ChargeLine::amount, numberText(priceValue * number(row, &ChargeLine::quantityValue)));
                } else if (consumed < 100) {
                    // The least charge: one unit.
                    setCell(row, &ChargeLine::amount, price);
                } else {
                    // Priced per hundred PSI.
                    setCell(row, &ChargeLine::amount, numberText(priceValue * consumed / 100));
                }
            }
        } else {
            // This is where the typed quantity is first read when the question came before the
            // check. Without it the line would be priced with the starting zero.
            if (questionFirst && checkRefuses())
                return false;
            setCell(row, &ChargeLine::psiFlag, QStringLiteral("0"));
            setCell(row, &ChargeLine::amount, numberText(number(row, &ChargeLine::unitPriceValue) * quantity));
            setCell(row, &ChargeLine::quantity, text);
        }
    } else {
        setCell(row, &ChargeLine::amount, numberText(number(row, &ChargeLine::unitPriceValue) * quantity));
        setCell(row, &ChargeLine::quantity, text);
        const clsParameters &settings = modStart::Parameters();
        // Comes after the amount, which uses the count the nurse typed. At this point 4 at 50 has
        // given 200, and the quantity cell is then set to 1.
        if (m_rules.statAndGlucose && !settings.GlucoseCode().isEmpty() && !settings.GlucoseRevenue().isEmpty()
            && cell(row, &ChargeLine::department) == settings.GlucoseRevenue()
            && cell(row, &ChargeLine::item) == settings.GlucoseCode())
            setCell(row, &ChargeLine::quantity, QStringLiteral("1"));
    }

    if (m_rules.statAndGlucose && modStart::isstat) {
        const bool stat = ui::MsgBox(QStringLiteral("Is it Stat/Holiday?"),
                                     ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
                          == ui::vbYes;
        const QString answer = stat ? QStringLiteral("Y") : QStringLiteral("N");
        // The answer stays with its row, so a later row's price is not
        // governed by it; the last one given is held for the assessments.
        setCell(row, &ChargeLine::statAnswer, answer);
        modStart::ConfirmAnswer = answer;
        // Worked out from the cells as they stand now, so the row's final quantity and unit price
        // must be written before this.
        setCell(row, &ChargeLine::amount,
                stat ? statAmount(m_lines.line(row))
                     : numberText(number(row, &ChargeLine::quantityValue) * number(row, &ChargeLine::unitPriceValue)));
    }
    return true;
}

bool ChargeLineSteps::unitPriceStep()
{
    const int row = grid().Row();
    QString text = typed();
    const int point = text.indexOf(u'.');
    // Extra decimals are cut, not rounded: "12.345" leaves "12.34" in the box. The step stops
    // there, so the nurse sees the shortened price and confirms it with another Enter.
    if (point >= 0 && text.size() - point - 1 > 2) {
        tell(ui::askFor(QStringLiteral("unit price"), ui::kinds::amount()), ui::vbInformation);
        setTyped(text.left(point + 3));
        return false;
    }
    // The price as the box shows it, read once ("1,500.50" is fifteen
    // hundred and fifty centavos, never 1).
    const double price = ui::lineNumber(text).value_or(0);
    // Oxygen skips this block, so the amount that quantityStep worked out from the readings is not
    // replaced by quantity times price.
    if (cell(row, &ChargeLine::department).trimmed() != QStringLiteral("OX")) {
        const QString listPrice = cell(row, &ChargeLine::listPrice);
        // As used here, the setting makes the list price the lowest allowed. With a list price of
        // 100, typing 90 puts 100 back into the row and the box and stops the step; 100 or more is
        // taken.
        if (modStart::isAllowLowerUnitPrice) {
            if (number(row, &ChargeLine::listPriceValue) > price) {
                tell(QStringLiteral("Unit price should be greater or equal to ") + listPrice, ui::vbInformation);
                setCell(row, &ChargeLine::unitPrice, listPrice);
                setAmountOfQuantity(row);
                setTyped(listPrice);
                return false;
            }
            // A price at or above the list price is the nurse's to charge.
            setCell(row, &ChargeLine::unitPrice, numberText(price));
            setAmountOfQuantity(row);
        } else if (cell(row, &ChargeLine::statAnswer) != QStringLiteral("Y")) {
            setCell(row, &ChargeLine::unitPrice, numberText(price));
            setAmountOfQuantity(row);
        } else {
            // On a row answered as stat, the typed price is not stored here. The amount is worked
            // out again from the unit price already in the row, with the surcharge.
            setCell(row, &ChargeLine::amount, statAmount(m_lines.line(row)));
        }
    }
    if (modStart::Parameters().SupervisorEditAmountPostCharge() && modStart::IsAllowEditAmount) {
        // No approval is asked for a doctor's fee, for a row whose flag is already filled, or for
        // a price equal to the list price.
        if (cell(row, &ChargeLine::department).trimmed() != QStringLiteral("MD")
            && cell(row, &ChargeLine::psiFlag).trimmed().isEmpty()
            && number(row, &ChargeLine::listPriceValue) != price) {
            const std::optional<frmSupervisorAccessCode::Approval> approval = frmSupervisorAccessCode::ask();
            const QString listPrice = cell(row, &ChargeLine::listPrice);
            // Without approval the row and the box both go back to the list price, and the amount
            // follows it, so no part of the refused price remains.
            if (!approval) {
                setCell(row, &ChargeLine::unitPrice, listPrice);
                setTyped(listPrice);
                setCell(row, &ChargeLine::amount, numberText(number(row, &ChargeLine::quantityValue)
                                                             * number(row, &ChargeLine::listPriceValue)));
                return false;
            }
            // The row keeps its own approver: the save records it with the price.
            setCell(row, &ChargeLine::psiFlag, approval->code);
            // Written here as well because a stat row has not taken the typed price above.
            setCell(row, &ChargeLine::unitPrice, numberText(price));
            setCell(row, &ChargeLine::amount, numberText(number(row, &ChargeLine::quantityValue) * price));
        }
    }
    return true;
}

} // namespace charges
