#pragma once

// What the pharmacy and supply request entries share: the admission and
// hospital numbers the caller hands over, the station's charging departments
// (in whose stock locations an item's stock on hand is looked up), and the
// routines of their entry grids (pharmacyEntry below), which every entry
// applies to its own columns.

#include "lookups/EntryChecks.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/ui/EntryForm.h"
#include "platform/db/Recordset.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/WindowWork.h"
#include "records/MedicineListUpdate.h"
#include "startup/PatientInWork.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modStartDialogs.h"
#include "startup/modUserChecks.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Batch;
class Connection;
}

class clsDrug;
struct DoctorFound;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ListView;
}

/// The request entries' own routines (the grid's shared ones are
/// ui::EntryGrid's).
namespace pharmacyEntry {

/// A line of a request entry. The frequency is the dosage code the
/// pharmacy reads ("Freq."; the supply entry keeps it hidden); the route and
/// the typed dosage are the variant entries' own. The generic flag and the
/// unit price are kept for the save and the amount and never shown.
struct Line
{
    QString code = {};
    QString description = {};
    QString frequency = {};
    QString quantity = {};
    QString amount = {};
    QString remarks = {};
    QString stat = {};
    QString route = {};
    QString dosage = {};
    QString generic = {};
    QString unitPrice = {};
    /// The quantity, amount and unit price as numbers, read once from their
    /// texts whenever the lines write them (numbersOf()); the saves bind
    /// these.
    std::optional<double> quantityValue = {}, amountValue = {}, unitPriceValue = {};
};

/// The numbers a request line keeps beside its texts
/// (ui::EntryLines::keepNumbers).
std::vector<ui::LineNumber<Line>> numbersOf();

/// What a request entry's save asks of its lines beyond their fields.
struct SaveRules
{
    /// Told when the first line holds no item.
    QString nothingToRequest;
    /// A line needs its frequency (the pharmacy's entries, not the supply
    /// entry's).
    bool frequencyRequired = true;
    /// The dosage entry's own: no quantity of zero and a dosage on every
    /// line.
    bool typedDosage = false;
};

/// A line a save refuses: its row (1-based), the message with its icon, and
/// what the entry box does after it. No message: the lines may go.
/// The dosage entry's refusal of a line's zero quantity, at its line checks
/// and at the save's reading of the quantity cells alike.
inline QString zeroQuantityMessage()
{
    return QStringLiteral("Item cannot be Zero(0) quantity.");
}

struct LineRefusal
{
    enum class Box { Stays, Hidden, Focused };
    int row = 0;
    QString message;
    int icon = 0;
    Box box = Box::Stays;
    /// The field of the row the refusal is about (its code, quantity or
    /// amount), where the nurse is put to mend it; none: the row alone.
    ui::LineField<Line> field = nullptr;
    explicit operator bool() const { return !message.isEmpty(); }
};

/// Puts the nurse on the cell a refusal names (its row, the column of its
/// field), the box over it where the cell takes typing.
void placeOnRefusal(ui::EntryGrid &entry, const ui::EntryLines<Line> &lines, const LineRefusal &refusal);

/// A line that holds its item, quantity and amount (and its frequency where
/// the rules want one): what a save sends.
bool isComplete(const Line &line, const SaveRules &rules);
/// The save's checks of its lines, in order, before it asks for anything:
/// an item on the first line, a frequency and a quantity on every line with
/// an item (the dosage entry's zero quantity and missing dosage), no line
/// begun and left incomplete, then every complete line as its entry steps
/// would take it: an item the inventory knows (`itemKnown`), a quantity the
/// quantity step would take, an amount that is a number.
LineRefusal linesRefusal(const std::vector<Line> &lines, const SaveRules &rules,
                         const std::function<bool(const QString &)> &itemKnown);
/// Whether a line holds anything typed or looked up.
bool hasData(const Line &line);
/// The lines begun and left incomplete, named in one refusal.
LineRefusal incompleteLinesRefusal(const std::vector<Line> &lines, const SaveRules &rules);
/// The last of those checks alone: every complete line as its entry steps
/// would take it (the take-home entry's save).
LineRefusal savedLinesRefusal(const std::vector<Line> &lines, const SaveRules &rules,
                              const std::function<bool(const QString &)> &itemKnown);
/// The checks a request entry reads before its save asks for the doctor
/// and the signature, asked of the server together: the patient's account
/// (modStart::AskSaveGates, with the department's clearance and the final
/// discharge notice where `accountOnly` is false) and whether the inventory's
/// item master holds each code of `lines` (as the server compares codes:
/// without regard to case or trailing blanks; a code of no line is not
/// known). `askMore` adds the entry's own questions to the same batch, whose
/// answers come back in `more`. The gates are told as SaveGatesFrom tells
/// them; the rest is only answered.
struct ChecksBeforeSave
{
    modStart::SaveGates gates;
    std::function<bool(const QString &)> itemKnown;
    QList<db::Recordset> more;
};
ChecksBeforeSave readChecksBeforeSave(const QString &idNum, const QString &clearedDept, bool accountOnly,
                                      const std::vector<Line> &lines,
                                      const std::function<void(db::Batch &)> &askMore = {});
/// The amounts of the lines added up, each the number its line keeps.
double sumAmounts(const std::vector<Line> &lines);

/// Whether the station's charging departments (`departments`, in list order)
/// still hold the item: the first whose location carries it decides. A
/// failed read is told and counts as no stock.
bool stationHoldsStock(const ui::ListView &departments, const QString &code);
/// Whether an item is restricted for cash-basis patients (its Unrestricted
/// flag 0); an item without a master row is not.
bool isItemRestricted(const QString &code);
/// The quantity step's check of a typed quantity: above zero, whole where
/// the hospital wants it, and within the stock of the medicine last looked
/// up where the stock is checked.
lookups::QuantityCheck quantityCheck(const QString &typed);
/// The same check against the stock of the line's own medicine (`code`).
lookups::QuantityCheck quantityCheck(const QString &typed, const QString &code);
/// The pharmacy's stock on hand of a line's medicine, looked up afresh (0
/// for one the pharmacy does not carry); the drug component then describes
/// that medicine. Raises db::DbError.
double lineStockOnHand(const QString &code);
/// Logs a line requested under a supervisor's cash-basis approval
/// (`approval`: its supervisor and reason), among the save's writes inside
/// its transaction.
void logCashBasisBypass(db::Batch &writes, const QString &idNum, const QString &department,
                        const QString &code, double amount, const modStart::SupervisorApproval &approval,
                        double quantity, const QString &requestNum);
/// The request form of a save ("PHCSRequest"), for the pharmacy ("PH") or
/// central supply ("CS"), shown under `caption` with the nurse who signed
/// the save; a failure is told.
void printRequestForm(const PatientInWork &patient, const QString &idNum, const QString &department,
                      const QString &caption, const modUserChecks::Signer &signer);
/// Why a save refuses a complete line, in the entry steps' words: an item
/// the inventory does not know ("Code does not exist."), a quantity the
/// quantity step would refuse, an amount that is no number (the line counts
/// as incomplete, `row` named). Empty when the line may go.
LineRefusal savedLineRefusal(const Line &line, int row, const std::function<bool(const QString &)> &itemKnown);
/// Tells a refusal as the save shows it; true when there was one.
bool tellRefusal(const LineRefusal &refusal);
/// The Save, Close and Delete buttons of the request entries (0, 1, 2):
/// Close unloads the form (asking first where the form asks before its
/// typed lines are dropped); a failure of Save or Delete is told, the grid
/// stays, and a begun save has been rolled back.
void runMedOption(ui::EntryForm &form, int index, const std::function<void()> &save, const std::function<void()> &remove);
/// The notice of an item tagged high alert or refrigerated, for the item
/// typed in `code`; nothing for an item without either tag.
void showHighAlertNotice(const QString &code);
/// "Y" while a supervisor's cash-basis approval is held (every line is
/// STAT then), else "N".
QString defaultStat();
/// A generic item on a line: its generic name and class as the description,
/// no price, and the generic flag the save reads.
void fillGenericLine(Line &line, clsDrug &drug);

} // namespace pharmacyEntry

/// The columns of a pharmacy request entry, by what they hold. The plain,
/// dosage and route entries each choose their set when they are made; the
/// grid is laid out from the set's table (pharmacyEntryTable()).
struct PharmacyColumns
{
    int number;
    int code;
    int description;
    int frequency;
    int quantity;
    int amount;
    int remarks;
    int generic;
    int unitPrice;
    int stat;
    /// The item's route from the item master, never typed; -1 where the
    /// entry shows no route.
    int route = -1;
    /// The dosage the nurse types as she likes (lower case kept), required
    /// by the save; -1 where the entry asks for none.
    int dosage = -1;
};

/// The request entry's ten columns: number, code, description, frequency,
/// quantity, amount, remarks, then the generic flag, the unit price and
/// the STAT flag.
inline constexpr PharmacyColumns kRequestColumns{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
/// The route entry's eleven: the route after the frequency, the rest moved
/// one to the right.
inline constexpr PharmacyColumns kRouteColumns{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 4, -1};
/// The dosage entry's eleven: the dosage where the route entry has its
/// route.
inline constexpr PharmacyColumns kDosageColumns{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, -1, 4};

/// How an entry treats an item beyond its columns. The plain entry keeps
/// the ward's formulary check, prices typed codes at the company price too,
/// names a brand with its generic and lets the dosage give the quantity
/// where the hospital wants it; the route and dosage entries do none of it.
struct PharmacyItemRules
{
    /// Items tagged non-PNDF are refused where the ward checks it.
    bool nonPndfCheck;
    /// A company account's price also counts for a typed code, not only for
    /// a medicine chosen in the list.
    bool companyPriceForTypedCodes;
    /// With the description appended, a brand reads "GENERIC (BRAND) form";
    /// otherwise "BRAND form".
    bool genericInDescription;
    /// Where the hospital takes the quantity from the frequency, the
    /// Quantity column takes no typing.
    bool quantityByFrequency;
};

inline constexpr PharmacyItemRules kPlainItemRules{true, true, true, true};
inline constexpr PharmacyItemRules kVariantItemRules{false, false, false, false};

/// The grid's column table of a set: captions, widths, locks, lengths,
/// typing rules, prompts, the columns that complete a line, and the field
/// of a line each shows. The generic flag's and the unit price's columns
/// stay as they always looked (a twip wide, blank): the line keeps both.
ui::LineColumns<pharmacyEntry::Line> pharmacyEntryTable(const PharmacyColumns &columns);

/// "Pharmacy Request Entry": the medicines the nurse requests from the
/// pharmacy for the patient in work, in a grid of ten columns, sent in one
/// transaction behind the requesting doctor and the nurse's validation, then
/// the request form and the antimicrobial stewardship forms printed. The
/// three entries (plain, with a dosage, with a route) are this form.
class PharmacyEntryForm : public ui::EntryForm
{
    Q_OBJECT

public:
    /// The grid's columns, as the entry chose them when it was made.
    const PharmacyColumns Columns;
    const PharmacyItemRules ItemRules;

    using Line = pharmacyEntry::Line;
    /// The lines of the grid (rows 1 .. Rows-1, the last the blank one).
    ui::EntryLines<Line> &lines() { return *m_lines; }
    const ui::EntryLines<Line> &lines() const { return *m_lines; }
    /// What the save asks of the lines on this entry.
    pharmacyEntry::SaveRules saveRules() const;

    /// The admission and hospital numbers of the patient, kept as given.
    void setIdNum(const QString &idNum);
    void setHospNum(const QString &hospNum);
    QString idNum() const { return m_idNum; }
    QString hospNum() const { return m_hospNum; }
    /// The patient in work (name, room, account for the printouts).
    PatientInWork Patient;
    /// Reads the patient's requests again where the entry was opened from
    /// (the workspace's list): after a send in doubt, what the nurse looks
    /// at before she sends again. None: nothing to read.
    std::function<void()> RequestsChanged;

    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QLineEdit *txtIdNum = nullptr;
    QLineEdit *txtHospNum = nullptr;
    QLabel *Label1 = nullptr;
    /// 0 "&Save" ("Save/&Print" where the form is printed), 1 "&Close",
    /// 2 "&Delete" (also F3).
    QMap<int, QPushButton *> cmdMedOption;
    QPushButton *cmdZPackage = nullptr;

    void Form_Load();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void cmdMedOption_Click(int index);
    void cmdZPackage_Click();
    /// True, after telling the nurse, when earlier requests of the item are
    /// not yet administered where the hospital requires it.
    bool CheckUnadministeredMedicines(const QString &itemCode);

    double SumEntryAmounts() const;
    /// The unit price of a medicine for the patient: the selling price,
    /// marked up 35 % on the stations that add it (not for a brand chosen by
    /// name), or, where `companyPrice` asks for it, the company price of a
    /// company account where the hospital uses them (the marked-up or
    /// selling price when the item has none).
    double MedicineUnitPrice(const QString &code, double sellingPrice, bool markUp, bool companyPrice = true);

    /// Read by the keyboard entry.
    bool InventorySwitch89 = false;
    bool ZPackagePatient = false;

protected:
    PharmacyEntryForm(const QString &formName, const QString &caption, const PharmacyColumns &columns,
                      QWidget *parent, const PharmacyItemRules &rules = kPlainItemRules);

    /// What an entry adds to a line once its item is accepted, before it
    /// is priced (the route entry's route).
    virtual void fillItemLine(Line &line, const QString &code);

    /// The dosage entry's write of a request's dosage into the Frequency of
    /// the communication file and of the logbook, among the save's writes
    /// inside its transaction; a failure undoes the whole save.
    static void UpdateRequestField(db::Batch &writes, const QString &idNum, const QString &requestNum,
                                   const QString &dosage, const QString &code);
    static void UpdateLogBookField(db::Batch &writes, const QString &idNum, const QString &requestNum,
                                   const QString &dosage, const QString &code);

    void PrintRequestForm(const modUserChecks::Signer &signer);
    /// The request's stewardship form of an antibiotic on its sixth day,
    /// with the course's generic name and first day, logged as put before
    /// the nurse who signed the save (`userId`).
    void PrintAntimicrobialStewardship(const QString &itemID, const QString &requestNum,
                                       const QString &courseGenericName, const QDateTime &day1, const QString &userId);

private:
    /// Enter in the Code column: the look-up, the checks and the row's fill;
    /// false when a check refused the item.
    bool codeStep();
    bool dosageStep();
    /// Enter in the typed-dosage column: an empty dosage is told, and the
    /// cursor stays on it; false then.
    bool typedDosageStep();
    bool quantityStep();
    bool statStep();
    /// Enter's step of the cell, without moving on: true when the line took
    /// what the box holds; a failure is told and the line put back.
    bool enterStep(int row, int col);
    void afterEnter(int col);
    void commonTail();
    /// Blanks the current line (or removes it when it is not the last) and
    /// puts the cursor on the Code cell of the last line.
    void ClearEntryRow();
    void ShowZPackageNotice();
    void DeleteEntryRow();
    /// The checks, the requesting doctor and the signature, then the send.
    void SaveRequests();
    /// Writes every complete line in one transaction under the doctor and
    /// the nurse who signed, then prints the request and stewardship forms
    /// and closes the entry.
    void sendRequests(const DoctorFound &doctor, const modUserChecks::Signer &signer);
    /// What the save refuses before it asks anything; empty when it may go on.
    /// Reads, with its checks, what the save depends on (m_saveReads).
    bool refusedBeforeSave();

    /// What a save reads before the doctor and the signature are asked,
    /// with its checks, for its writes: the server's clock (run on to the
    /// moment the requests go) and which of its lines' items are
    /// antibiotics (by code, trimmed).
    struct SaveReads
    {
        modStart::ServerClock serverClock;
        QSet<QString> antibiotics;
    };
    SaveReads m_saveReads;

    QString m_idNum;
    QString m_hospNum;
    /// The Z-package patient's last dialysis transaction, found at the load,
    /// for the notice.
    QString m_lastPDTransaction;
    ui::EntryLines<Line> *m_lines = nullptr;

    /// The window's saves and what follows them. Its saves are its own: a
    /// doubt asks at Save first, and reads the patient's requests again
    /// where the entry was opened from; the lines stay. A kept send closes
    /// the entry.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_send = m_work.declareSave(QStringLiteral("PharmacyEntryForm.sendRequests"));
    /// The pharmacy's postings brought into the medicine list at the medicine
    /// code's Enter: no save of the requests, which the list does not follow.
    const ui::WindowWork::Save m_bringMedicinesUpToDate =
        m_work.declareSave(records::kMedicineListUpdate, ui::WindowWork::Doubt::Apart);
};
