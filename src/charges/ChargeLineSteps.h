#pragma once

// The steps that key one charge line into an entry grid: the department, the
// item (a medicine or supply of the department's stock, a service, a
// heart-station exam, a doctor's fee), the quantity (oxygen by PSI readings
// included) and, where it is open, the unit price. Post Charges, the
// assessments and the late charges of a discharged patient key the same kind
// of line: each form gives its grid, which of its columns hold what, the
// patient charged, its department list and the few rules where the forms
// differ, and calls the step of the column Enter was pressed in. Nothing is
// written to the database here; the line lives in the grid's lines
// (ChargeLine) until the form's save.

#include "lookups/EntryChecks.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/NumberKind.h"
#include "startup/PatientInWork.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class clsDrug;
struct clsRates;

namespace ui {
class FlexGrid;
class GridEntry;
class ListView;
}

namespace charges {

/// The longest department code a charge entry's department box takes: a
/// ward's own stock (EM3MW, RS3MW) is charged under five characters.
inline constexpr int kDepartmentCodeLength = 5;

/// One charge line as Post Charges, the assessments and the late charges
/// key it. The forms show the first six fields; the rest are what the steps
/// found for the save. A form keeps only the fields it needs
/// (ChargeLineRules::notKept): the steps write nothing to the others, and a
/// rule reading one finds it empty.
struct ChargeLine
{
    QString department;
    QString item;
    QString description;
    QString quantity;
    QString unitPrice;
    /// Quantity times unit price (with the stat surcharge where answered).
    QString amount;
    /// The stock location of a medicine or supply.
    QString location;
    /// The receivable (AR) code of the department.
    QString arCode;
    /// The price the item step found, the base of the unit-price checks.
    QString listPrice;
    /// The unit price a package row was copied with.
    QString packagePrice;
    /// Oxygen: "1" for a line charged by PSI readings, "0" otherwise; Post
    /// Charges keeps the supervisor who approved a changed price there too.
    QString psiFlag;
    /// Oxygen charged by PSI: the first and last reading and the tank.
    QString firstReading;
    QString lastReading;
    QString tank;
    /// A row copied from an admission package holds the package's code.
    QString package;
    /// The specimen of a laboratory item (a package's, or the clinical
    /// assessment's).
    QString specimen;
    /// The clinical assessment's remarks on the line.
    QString remarks;
    /// The dosage of a pharmacy item, where the hospital asks for one.
    QString dosage;
    /// "N": the item's price may be changed on the line.
    QString fixedRate;
    /// The line's own answer to "Is it Stat/Holiday?".
    QString statAnswer;
    /// The quantity, unit price and amount as numbers, read once from their
    /// texts whenever the lines write them (numbersOf()); none for a blank
    /// or a text that is no number. The saves bind these.
    std::optional<double> quantityValue, unitPriceValue, amountValue;
    /// The list price as a number, read the same way.
    std::optional<double> listPriceValue;
};

using ChargeField = ui::LineField<ChargeLine>;
using ChargeLines = ui::EntryLines<ChargeLine>;

/// The numbers a charge line keeps beside its texts, for the forms' lines
/// (ChargeLines::keepNumbers).
std::vector<ui::LineNumber<ChargeLine>> numbersOf();
/// A line built outside the grid's lines, its numbers read from its texts.
ChargeLine withNumbers(ChargeLine line);

/// The texts that the forms word apart for the same refusal; the defaults
/// are Post Charges'.
struct ChargeLineMessages
{
    QString departmentUnknown =
        QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
    QString itemUnknown = QStringLiteral("Item code does not exist.");
    QString itemInactive = QStringLiteral("Record is inactive. Please check build of items.");
    QString sameMedicine = QStringLiteral("Can't charge the same Medicine/Supply.");
    /// The same medicine or supply typed by its code (empty: sameMedicine).
    QString sameMedicineTyped;
    QString sameService = QStringLiteral("Can't charge the same service.");
    QString sameExam = QStringLiteral("Can't charge the same Service.");
    QString zeroPrice = QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                                       "Please contact your IT department for further assistance.");
    QString noDoctorFee = QStringLiteral("No record(s) found in the Doctor's Fee table. \r\n"
                                         "Please contact your IT department for further assistance.");
};

/// Where the forms' lines differ. An empty rule is Post Charges' own.
struct ChargeLineRules
{
    /// The form named when a component it cannot go on without is missing.
    const char *form = "frmCharge";
    /// The fields of a line the form does not keep.
    QList<ChargeField> notKept;
    /// The station and the kind the department's receivable code is looked
    /// up with (the posting station and "1" on Post Charges).
    QString arStation;
    QString arKind = QStringLiteral("1");
    /// The stock location of the department's items, empty when they are
    /// no stock items. Post Charges: the revenue code's location, which is
    /// also the one the item is taken from.
    std::function<QString(const QString &department)> stockLocation;
    /// The item search passes the admission, so that the item is priced by
    /// the patient's room class. Post Charges: the hospital's
    /// InventoryRoomClassRate setting.
    std::function<bool()> itemSearchByAdmission;
    /// Items and services kept from cash-basis patients are refused (at the
    /// hospital that keeps them).
    bool cashBasisRestriction = true;
    /// The patient already has an open oxygen tank: a new tank line is
    /// refused. Empty where the form opens no tanks.
    std::function<bool(const QString &idNum)> hasOpenTank;
    ChargeLineMessages messages;

    // ---- Seams for the forms whose rules differ from Post Charges'.
    /// The quantity rule of a line (the assessments' cash and clinical
    /// rules: the laboratory maximum, where the stock is checked).
    std::function<lookups::QuantityCheck(const ChargeLine &line, const QString &typed)> quantityRule;
    /// The amount of a line answered Yes to "Is it Stat/Holiday?" (the
    /// assessments' surcharge).
    std::function<QString(const ChargeLine &line)> statAmount;
    /// An inactive medicine or supply is refused.
    bool refuseInactive = true;
    /// Post Charges' own checks of a stock item: posted already today, and
    /// the insurer's formulary (PNF).
    bool postingChecks = true;
    /// The unit price of a stock item (the assessments' rules: packages by
    /// room class, in- or outpatient price); empty: Post Charges' rules.
    std::function<QString(const clsDrug &drug, const QString &department)> stockPrice;
    /// The quantity and amount of an oxygen line once the PSI readings were
    /// taken (`consumed` PSI, 0 without a reading); empty: Post Charges'.
    std::function<void(int row, int consumed)> psiPricing;
    /// The unit price of a service (the receivable form's prices by rate
    /// letter); nothing when a lookup failed and the nurse has been told.
    std::function<std::optional<double>(const clsRates &rates, const QString &department, const QString &item)>
        servicePrice;
    /// The rate letter a service is priced by; empty: the patient type of
    /// the admission (Post Charges).
    std::function<QString()> rateLetter;
    /// An unlisted department stays in its cell for the nurse to mend
    /// (the receivable form); Post Charges puts the old code back.
    bool keepUnlistedDepartment = false;
    /// The duplicate check also reads the grid's last row (the receivable
    /// form, where a line may be keyed above a finished last line).
    bool duplicateOnLastLine = false;
    /// The item or service charged to the patient today already is refused.
    bool chargedTodayCheck = true;
    /// The departments whose lines charge a doctor's fee.
    QStringList doctorDepartments{QStringLiteral("MD"), QStringLiteral("AN")};
    /// "HS" lines charge heart-station exams where the hospital posts them.
    bool heartStationExams = true;
    /// The automatic and the nurse's own mark-up of a service.
    bool markUps = true;
    /// Post Charges' own quantity rules: the "Is it Stat/Holiday?"
    /// question and the glucose strip counted as one.
    bool statAndGlucose = true;
    /// Post Charges' own rules of a service: an other revenue posted
    /// already today, the international and additional surcharges and the
    /// nurses' mark-up of the station's own section. Off, only a
    /// heart-station exam is checked for a posting earlier the same day.
    bool postingServiceRules = true;
    /// A medicine or supply keyed twice empties only the line's description
    /// and leaves its code in the box and the cursor where it is (the
    /// assessments and the receivable form); Post Charges empties the line
    /// from the item on and sends the cursor back to the item.
    bool duplicateEmptiesDescriptionOnly = false;
    /// The stock of a medicine or supply is looked at after the duplicate
    /// check rather than before (the clinical assessment).
    bool stockAfterDuplicate = false;
    /// An item picked from the list meets the formulary (PNF) question
    /// before the duplicate check (the receivable form); a typed code meets
    /// the duplicate check first.
    bool formularyFirstWhenPicked = false;
    /// An oxygen line asks "Is this a PSI Oxygen?" before the typed quantity
    /// is looked at (the assessments); Post Charges refuses a quantity of
    /// zero first.
    bool oxygenQuestionFirst = false;
    /// A quantity of zero or less empties the quantity cell (Post Charges);
    /// off, only a quantity beyond the stock does.
    bool notPositiveEmptiesQuantity = true;
    /// The unit price of a doctor's fee without the fee picker (the
    /// clinical assessment charges the fee at 0); empty: the picker or the
    /// doctor's rate.
    std::function<QString(int row)> doctorPrice;
};

/// Post Charges' quantity rule of a line: above zero, whole where the
/// hospital wants it (oxygen and package lines need not be), and within the
/// stock of the line's own item where the stock is checked. `stockLocation`
/// gives a department's stock location, empty when its items are no stock
/// items (empty function: the department's revenue code's location).
lookups::QuantityCheck standardQuantityCheck(const ChargeLine &line, const QString &quantity,
                                             const std::function<QString(const QString &department)> &stockLocation = {});
/// The location standardQuantityCheck() reads the stock of the line's item
/// at for `quantity`; empty when the rule reads no stock.
QString quantityStockLocation(const ChargeLine &line, const QString &quantity,
                              const std::function<QString(const QString &department)> &stockLocation = {});
/// standardQuantityCheck() with the stock already read where
/// quantityStockLocation() names a location (none where it names none).
lookups::QuantityCheck standardQuantityCheckWithStock(const ChargeLine &line, const QString &quantity,
                                                      std::optional<double> onHand);

/// The save's check of a line's numbers: the quantity as `quantity` judged
/// it, the unit price and the amount each a number from 0 to the
/// hospital's limit. The refusal the entry gives, empty when it passes.
QString numbersRefusal(const ChargeLine &line, const lookups::QuantityCheck &quantity);

/// The steps of one charge line over a form's entry grid. Each step reads
/// the typed text from the entry box and answers whether it accepted it; a
/// refusal has told the nurse and left the line and the cursor as the rule
/// says. The form moves the cursor on after an accepted step.
class ChargeLineSteps
{
public:
    /// `entry` lays the box over `entry.grid()`, `lines` are its lines;
    /// `departments` lists the codes the form charges. All outlive the steps.
    ChargeLineSteps(ui::EntryGrid &entry, ChargeLines &lines, const ui::ListView &departments,
                    ChargeLineRules rules = {});

    /// The patient charged.
    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }
    ChargeLines &lines() const { return m_lines; }
    /// The form keeps the field (ChargeLineRules::notKept).
    bool keeps(ChargeField field) const { return !m_rules.notKept.contains(field); }
    ChargeLineRules &rules() { return m_rules; }
    /// How the form puts the box back on the current cell when a refusal
    /// sends the cursor to the column it is in already (its own enter-cell
    /// handler); without one the box is laid over the cell.
    void setPlaceBox(std::function<void()> placeBox) { m_placeBox = std::move(placeBox); }

    // ---- The steps of the Enter key, by column.
    bool departmentStep();
    /// Looks the typed text up by the kind of the line's department; an
    /// unlisted department looks nothing up and is accepted.
    bool itemStep();
    bool inventoryItemStep(const QString &department, const QString &location);
    /// The services, heart-station exams and doctors' fees.
    bool serviceItemStep(const QString &department);
    /// A service of the department's own list or a heart-station exam
    /// (code-search kind 21 or 17), checked and priced.
    bool serviceStep(const QString &department, int kind);
    /// A doctor's or anaesthesiologist's fee.
    bool doctorFeeStep();
    /// The end of every item step: a zero price is refused where prices are
    /// hidden from the nurse, and the line emptied.
    bool zeroPriceAccepted();
    /// The nurse's mark-up of the row's unit price (the mark-up dialog):
    /// the rate times the price, or added to it. Answers the text the line
    /// keeps of it (" 10%" or "25"), empty when nothing was marked up.
    QString markUpStep(int row);
    bool quantityStep();
    bool unitPriceStep();

    // ---- The rules of a line.
    /// The code is one of the listed departments, compared exactly.
    bool IsDepartmentListed(const QString &code) const;
    /// Another data row of the current row's department holds the item
    /// (the last row only where the rules say so).
    bool IsDuplicateItem(const QString &code) const;
    /// True (after telling the nurse) when the item or service is kept from
    /// patients on cash basis.
    bool CheckCashBasisRestriction(const QString &itemID, const QString &revenueID);
    /// The unit price of a service or heart-station exam for the patient
    /// charged: the code table's rate of the patient's rate letter, the
    /// HMO table price by room class, or the room class's table price for
    /// a letter outside "A" to "I". Nothing when a lookup failed (the
    /// nurse has been told).
    std::optional<double> ServiceRate(const clsRates &rates, const QString &department, const QString &item);
    /// The quantity rule of a row, the same for the quantity step (the
    /// typed text) and the save (the cell): above zero, whole where the
    /// hospital wants it (oxygen and package rows need not be), and within
    /// the stock of the row's own item where the stock is checked.
    lookups::QuantityCheck quantityCheck(const ChargeLine &line, const QString &quantity) const;
    /// The save's check of a line's numbers, whatever put them there: the
    /// quantity as quantityCheck() takes it, the unit price and the amount
    /// each a number from 0 to the hospital's limit. Answers the refusal
    /// the entry gives, empty when the line passes.
    QString numbersRefusal(const ChargeLine &line) const;
    /// The save's check of the lines it writes: the first refusal of
    /// numbersRefusal() is told ("Notification") and the answer is false;
    /// true when every line passes.
    bool numbersPass(const std::vector<ChargeLine> &lines) const;
    /// The same rule without the form's own quantity rule.
    lookups::QuantityCheck standardQuantityCheck(const ChargeLine &line, const QString &quantity) const;
    /// The amount of quantity times price, with the stat surcharge per unit.
    QString statAmount(const ChargeLine &line) const;
    /// The unit price takes typing on the line: doctors' fees, items
    /// without a fixed rate, and every line where the hospital lets nurses
    /// edit amounts.
    static bool isUnitPriceOpen(const ChargeLine &line);
    bool isUnitPriceOpen(int row) const { return isUnitPriceOpen(m_lines.line(row)); }
    /// The line's last field to type in: the quantity, or the unit price
    /// where prices are shown and the line's price is open.
    static ChargeField lastField(const ChargeLine &line);
    /// The row's last column to type in (lastField()).
    int lastColumn(int row) const { return m_lines.columnOf(lastField(m_lines.line(row))); }
    static bool isPackageLine(const ChargeLine &line) { return !line.package.isEmpty(); }
    /// The kind of quantity the line's box takes: decimals only where the
    /// line may be charged in parts (oxygen by its readings, a package's own
    /// quantities, every line where the hospital allows decimal
    /// quantities); any other line is charged in whole units, as its step
    /// and the save hold it.
    static const ui::NumberKind &quantityKind(const ChargeLine &line);
    bool isPackageRow(int row) const { return isPackageLine(m_lines.line(row)); }

private:
    static bool isClient(const char *client);
    ui::FlexGrid &grid() const;
    /// The number a row's line holds beside a text (its quantity, unit
    /// price or amount), read when the text was written; 0 for none.
    double number(int row, std::optional<double> ChargeLine::*value) const;
    QString cell(int row, ChargeField field) const;
    /// Writes a field the form keeps, and its cell.
    void setCell(int row, ChargeField field, const QString &text);
    int columnOf(ChargeField field) const { return m_lines.columnOf(field); }
    QString typed() const;
    void setTyped(const QString &text);
    QString stockLocation(const QString &department) const;
    bool cashBasisRefuses(const QString &code, const QString &department);
    /// The current cell moves to the field's column of the current row,
    /// with the box.
    void cursorTo(ChargeField field);
    /// Empties the current row from `firstCol` to its last column, and its
    /// unshown fields.
    void emptyRow(int firstCol);
    /// Refuses the line: emptied from `firstCol`, the box emptied, the
    /// cursor to `field`.
    bool refuseLine(int firstCol, ChargeField field);
    void setAmountOfQuantity(int row);

    ui::EntryGrid &m_grid;
    ui::GridEntry &m_entry;
    ChargeLines &m_lines;
    const ui::ListView &m_departments;
    ChargeLineRules m_rules;
    PatientInWork m_patient;
    std::function<void()> m_placeBox;
};

} // namespace charges
