/*
 * Reads an admission's posted charges into a grid, takes one row out of it as plain strings and
 * writes the entries that cancel that charge. Several reads come in two forms: a plain function
 * makes its own trip to the server, while an Ask function puts the same question into a caller's
 * batch and a From function reads the answer. A revoke brings together the row from LineAt and the
 * names and reason from ApproveCancellation, and WriteReversalAnd turns them into counter-entries,
 * choosing the procedures by the line's location. Nothing is remembered here between calls; the
 * station, the settings and the drug component come from modStart.
 */
#include "charges/PostedChargeList.h"

#include "charges/AssessmentSave.h"
#include "charges/ChargeLineSteps.h"
#include "components/clsDrug.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "platform/ui/NumberValue.h"

#include <QWidget>

#include <cmath>

namespace postedChargeList {

bool Load(ui::FlexGrid &list, QWidget &noCharges, const QString &hospNum, const QString &idNum, int markWidth)
{
    // Read before the list is cleared: a read that fails leaves the list as
    // it stands, its lines still there to choose.
    return LoadFrom(list, noCharges,
                    db::shared().callProcedure(QStringLiteral("STATION..List_AllCharges"), {hospNum, idNum, modStart::StationID}),
                    markWidth);
}

void AskPostedCharges(db::Batch &batch, const QString &hospNum, const QString &idNum)
{
    // Procedure and argument order must stay the same as in Load, since LoadFrom fills the list
    // from either answer.
    batch.call(QStringLiteral("STATION..List_AllCharges"), {hospNum, idNum, modStart::StationID});
}

bool LoadFrom(ui::FlexGrid &list, QWidget &noCharges, const db::Recordset &rows, int markWidth)
{
    // Drawing stays off while the layout and the rows change; both outcomes below come to the line
    // that turns it on again.
    list.setRedraw(false);
    list.Clear();
    list.setRows(2);
    // The format names columns 0 to 6 only; the eighth column set next is lcDate. The columns from
    // lcPostedBy on get no layout here, and LineAt checks that they exist before reading them.
    list.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #"));
    list.setCols(8);
    const int width = ui::pixelsToTwipsX(list.width());
    list.setColWidth(lcMark, markWidth);
    // This width has to be set first, because the description, amount and slip widths are worked
    // out from it. A list 15000 twips wide gives 1000 here, then 1153 for the item, 7500 for the
    // description, 750 for the quantity, 2060 for the amount and 2160 for the slip.
    list.setColWidth(lcDept, width / 15);
    list.setColWidth(lcItem, width / 13);
    list.setColWidth(lcDescription, int(std::nearbyint(list.ColWidth(lcDept) * 7.5)));
    list.setColWidth(lcQuantity, width / 20);
    // Where amounts are not to be shown the column shrinks to nothing but stays in the list: the
    // column numbers hold, and LineAt still finds the amount a reversal has to write.
    list.setColWidth(lcAmount, modStart::IsShowAmount ? 2 * list.ColWidth(lcDept) + 60 : 0);
    list.setColWidth(lcSlip, 2 * list.ColWidth(lcDept) + 160);
    list.setColWidth(lcDate, 2000);

    const bool any = !rows.isEmpty();
    if (any) {
        list.setDataSource(rows);
        noCharges.hide();
        list.setEnabled(true);
    } else {
        list.setEnabled(false);
        noCharges.show();
    }
    list.setRedraw(true);
    return any;
}

SlipPoster PosterOnSlip(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Each name part is wrapped in ISNULL because adding a NULL to a string in SQL Server normally
    // makes the whole result NULL, so one missing middle name would lose the entire name.
    const db::Recordset staff = db::shared().query(
        QStringLiteral("SELECT ISNULL(LastName,'') + ', ' + ISNULL(FirstName,'') + ' ' + ISNULL(MiddleName,'') AS Staff "
                       "FROM PASSWORD..tbPasswordMain WHERE EmployeeID = ?"),
        {trimmed});
    const QString name = staff.eof() ? QString() : staff.text(QStringLiteral("Staff")).trimmed();
    // A staff row with blank names comes back as the bare separator and trims to ",", so it is
    // treated like a code that names no one.
    if (trimmed.isEmpty() || name.isEmpty() || name == QLatin1String(","))
        return {trimmed, trimmed};
    return {QStringLiteral("(") + trimmed + QStringLiteral(") ") + name, name};
}

PostedLine LineAt(const ui::FlexGrid &list, int row)
{
    // Only the column is checked against the list; the row must be a valid one, chosen by the
    // caller.
    const auto cell = [&](int col) { return col < list.Cols() ? list.TextMatrix(row, col) : QString(); };
    return {cell(lcDept),  cell(lcItem),     cell(lcDescription), cell(lcQuantity), cell(lcAmount), cell(lcSlip),
            cell(lcDate),  cell(lcPostedBy), cell(lcLocation),    cell(lcPackage),  cell(lcDosage)};
}

namespace {

const QString kVerifyCharges = QStringLiteral("STATION..sp_VerifyNurse_Charges");

std::optional<double> PostedTotalFrom(const db::Recordset &total)
{
    // No row is kept apart from a total of 0: NothingLeftToRevokeFrom stops a revoke at 0 but lets
    // it go on when there is no row.
    if (total.eof())
        return std::nullopt;
    return lookups::toDouble(total.field(QStringLiteral("Amount")));
}

} // namespace

std::optional<double> PostedTotal(const QString &idNum, const QString &item, const QString &slip,
                                  const QString &department)
{
    return PostedTotalFrom(db::shared().callProcedure(kVerifyCharges, {idNum, item, slip, department}));
}

void AskPostedTotal(db::Batch &batch, const QString &idNum, const PostedLine &line)
{
    batch.call(kVerifyCharges, {idNum, line.item, line.slip, line.department});
}

bool NothingLeftToRevoke(const QString &idNum, const PostedLine &line, bool zeroDoctorsFeeRevoked)
{
    return NothingLeftToRevokeFrom(
        db::shared().callProcedure(kVerifyCharges, {idNum, line.item, line.slip, line.department}), line,
        zeroDoctorsFeeRevoked);
}

bool NothingLeftToRevokeFrom(const db::Recordset &answer, const PostedLine &line, bool zeroDoctorsFeeRevoked)
{
    const std::optional<double> total = PostedTotalFrom(answer);
    // A total of 150 or no total at all answers false, so the revoke may go on. A total of 0 or
    // below goes on to the doctor's fee test, which answers false only for department "MD" with
    // the setting on, and true otherwise.
    if (!total || *total > 0)
        return false;
    return !(zeroDoctorsFeeRevoked && line.department == QStringLiteral("MD"));
}

std::optional<Revoker> ApproveCancellation(const modUserChecks::Signer &signer, const QString &notApproved, int icon)
{
    if (!modStart::IsAllowSupervisorCodeForCancellationOfCharges)
        return Revoker{signer.code.trimmed(), QString(), signer.reason.trimmed()};
    // Each refused or abandoned approval leads to the question, and only Yes opens the approval
    // dialog again. The nurse stays the user of the revoke even when approved; an empty result
    // means the caller has nobody to write it under.
    for (;;) {
        // The supervisor's reason is the one recorded for the revoke.
        if (const auto approval = frmSupervisorAccessCode::ask())
            return Revoker{signer.code.trimmed(), approval->code.trimmed(), approval->reason.trimmed()};
        // Enter gives the revoke up: an approval that cannot be given is
        // not asked for again and again.
        if (ui::MsgBox(notApproved, icon | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation")) != ui::vbYes)
            return std::nullopt;
    }
}

void WriteReversal(db::Connection &database, const Reversal &reversal, const PostedLine &line, const Revoker &by)
{
    // The empty function tests as false in WriteReversalAnd, which then adds no read to the
    // writes; its result is always empty here and is dropped.
    WriteReversalAnd(database, reversal, line, by, {});
}

std::optional<db::Recordset> WriteReversalAnd(db::Connection &database, const Reversal &reversal, const PostedLine &line,
                                              const Revoker &by, const std::function<void(db::Batch &)> &along)
{
    const QString &user = by.user;
    // The location alone picks the path: a blank one goes through the charging procedure, any
    // other through the stock card and the billing adjustment.
    if (line.location.trimmed().isEmpty()) {
        // Quantity and amount go as the list showed them, with their sign unchanged, whereas the
        // stock path below turns the sign itself.
        const QVariantList values{reversal.hospNum, reversal.idNum, line.item, line.amount, line.quantity,
                                  reversal.chargeWhen, line.department, user, reversal.patientClass, QStringLiteral("C"),
                                  reversal.chargeRoom, line.slip, reversal.arCode, by.supervisor, by.reason};
        if (!along) {
            database.callProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"), values);
            return std::nullopt;
        }
        db::Batch writes(database);
        writes.call(QStringLiteral("STATION..Nurse_UpdateCharging"), values);
        // Must come after the write, because the last result of the batch is handed back as the
        // answer to this read.
        along(writes);
        const QList<db::Recordset> results = writes.runResults();
        return results.isEmpty() ? std::nullopt : std::optional<db::Recordset>(results.last());
    }
    // A type the caller already read saves a query here. Type "C" gives "CS" as both kind and
    // revenue; any other type, an empty one included, gives "PH".
    const QString type = reversal.inventoryType ? *reversal.inventoryType : modStart::GetInventoryType(line.location);
    QString kind = type == QStringLiteral("C") ? QStringLiteral("CS") : QStringLiteral("PH");
    QString revenue = kind;
    QString dosage = line.dosage;
    // The sign is turned so that the entry offsets the charge: quantity 2 and amount 150 become -2
    // and -150. A cell that yields no number counts as 0.
    const double quantity = -ui::lineNumber(line.quantity).value_or(0);
    const double amount = -ui::lineNumber(line.amount).value_or(0);
    // Tested before the batch is built, so that a missing component ends the revoke before any
    // counter-entry is sent.
    if (!modStart::Drug)
        throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("PostedChargeList"));
    // The stock card's line and the billing adjustment go in one trip.
    db::Batch writes(database);
    modStart::Drug->AppendStockCard(reversal.hospNum, reversal.idNum, line.item, reversal.stockWhen, line.slip, quantity,
                                    0, amount, user, dosage, QString(), line.location, QString(), reversal.stockRoom, 1,
                                    kind, revenue, {}, QStringLiteral("D"), {}, {}, reversal.patientClass, {}, {}, {}, 0,
                                    &writes);
    // The amount comes before the quantity here, the other way round from AppendStockCard; both
    // are plain numbers, so a swap would go unnoticed by the compiler.
    writes.call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                {reversal.idNum.trimmed(), kind, line.item.trimmed(), amount, by.supervisor, quantity, line.slip, by.reason});
    // The reversal line just written carries the package of the charge it
    // cancels, so that the package's account sees it: what goes along
    // waits for that.
    const QString package = line.package.trimmed();
    if (package.isEmpty() && along) {
        along(writes);
        const QList<db::Recordset> results = writes.runResults();
        return results.isEmpty() ? std::nullopt : std::optional<db::Recordset>(results.last());
    }
    // The writes have to be sent before the query below, which looks for the stock-card line they
    // create.
    writes.run();
    if (package.isEmpty())
        return std::nullopt;
    // The reversal shares its admission, item and slip with the charge it cancels; the blank
    // PackageID tells them apart, since the charge already carries its package.
    const db::Recordset stockLine = database.query(
        QStringLiteral("SELECT SequenceNumber FROM INVENTORY..tbInvStockcard WHERE IDNum = ? and ItemId = ? and "
                       "RefNum = ? and Isnull(PackageID,'') = ''"),
        {reversal.idNum.trimmed(), line.item.trimmed(), line.slip.trimmed()});
    // When no line is found the sequence stays 0 and the package update is skipped, without
    // failing the revoke.
    const QVariant sequence = stockLine.eof() ? QVariant(0) : stockLine.field(QStringLiteral("SequenceNumber"));
    if (lookups::toDouble(sequence) != 0)
        database.execute(db::Sql(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET PackageID = ? WHERE SequenceNumber = ?"),
                                 {package, sequence}));
    return std::nullopt;
}

namespace {

/// A tank reading of an oxygen line as the oxygen record binds it: the
/// number the reading dialog took (0 for none).
QVariant oxygenReading(const QString &reading)
{
    // The gauge's number as the reading dialog took it; none is stored as 0.
    return ui::boundNumber(ui::lineNumber(reading).value_or(0));
}

} // namespace

void RecordOxygenReadings(db::Batch &batch, const charges::ChargeLine &line, const QString &idNum, const QString &slip,
                          const QString &user)
{
    if (!charges::isPSIOxygen(line))
        return;
    // This only queues the call; the readings are stored when the caller runs the batch.
    batch.call(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
               {idNum.trimmed(), slip, line.item.trimmed(), oxygenReading(line.firstReading),
                oxygenReading(line.lastReading), ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")),
                ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), line.tank.trimmed(), user, modStart::StationID});
}

QStringList AskInventoryTypes(db::Batch &batch, const std::vector<charges::ChargeLine> &lines)
{
    QStringList locations;
    for (const charges::ChargeLine &line : lines) {
        const QString location = line.location.trimmed();
        if (!location.isEmpty() && !locations.contains(location)) {
            // The location and its question are added together, so that answer number i belongs to
            // location number i. Lines from "A ", "", "B" and "A" ask two questions and return
            // "A", "B".
            locations << location;
            batch.add(modStart::InventoryTypeQuestion(location));
        }
    }
    return locations;
}

QHash<QString, QString> InventoryTypesFrom(const QStringList &locations, const QList<db::Recordset> &answers)
{
    QHash<QString, QString> types;
    // Answers are matched by position, so they must begin with the first location's. The shorter
    // list ends the loop, and a location without an answer is absent from the result.
    for (qsizetype i = 0; i < locations.size() && i < answers.size(); ++i)
        types.insert(locations.at(i), modStart::InventoryTypeFrom(answers.at(i)));
    return types;
}

QHash<QString, QString> InventoryTypesOf(const std::vector<charges::ChargeLine> &lines)
{
    QHash<QString, QString> types;
    for (const charges::ChargeLine &line : lines) {
        const QString location = line.location.trimmed();
        // Checked before the insert so that a repeated location costs no second read. The keys are
        // trimmed codes, and a lookup has to trim its code as well.
        if (!location.isEmpty() && !types.contains(location))
            types.insert(location, modStart::GetInventoryType(location));
    }
    return types;
}

} // namespace postedChargeList
