#include "components/clsDrug.h"

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/StandIn.h"

#include <QDateTime>

namespace {
constexpr ComponentMember kDrugMembers[] = {
    {"InitConnect", InvokeMethod},
    {"SearchDrug", InvokeMethod},
    {"DrugCode", InvokePropertyGet},
    {"DrugName", InvokePropertyGet},
    {"Description", InvokePropertyGet},
    {"Status", InvokePropertyGet},
    {"Invent", InvokePropertyGet},
    {"Generic", InvokePropertyGet},
    {"AppendStockCard", InvokeMethod},
    {"Drug", InvokePropertyGet},
    {"ChargeSlip", InvokePropertyGet},
    {"QuantityIssued", InvokeMethod},
    {"GenericName", InvokePropertyGet},
    {"Classification", InvokePropertyGet},
    {"ListPostedDrugs", InvokeMethod},
    {"ListPostedCSR", InvokeMethod},
};

// The item classes of the lists: the pharmacy's medicines and central
// supply's items.
const QString MedicinesClass = QStringLiteral("20");
const QString SuppliesClass = QStringLiteral("21");

// A stock-card line counts against the charge slip it moved: an issue's own
// reference, a return's (TransactionType 'C') the slip it came back from.
constexpr auto SlipOfLine = "CASE WHEN isnull(s.TransactionType, '') = 'C' THEN s.ChargeSlip ELSE s.RefNum END";
// What a line was: issued to the patient, returned or adjusted under a slip
// number, or a revoked charge given back.
constexpr auto KindOfLine =
    "CASE WHEN isnull(s.TransactionType, '') = 'C' AND s.CreditMemoNum LIKE 'AJ%' THEN 'Adjusted' "
    "WHEN isnull(s.TransactionType, '') = 'C' THEN 'Returned' "
    "WHEN s.Quantity < 0 THEN 'Issued' ELSE 'Revoked' END";

/// The stand-in of the inventory's posting lists (INVENTORY..Drug_ListPostedDrugs
/// and Drug_ListPostedCSR): account, list mode, item, charge slip, location.
db::Recordset listPostedStandIn(db::StandInSession &connection, const QString &itemClass, const QVariantList &arguments)
{
    const QString account = arguments.value(0).toString().trimmed();
    const QVariant modeValue = arguments.value(1);
    const QString item = arguments.value(2).toString().trimmed();
    const QString slip = arguments.value(3).toString().trimmed();
    const QString location = arguments.value(4).toString().trimmed();
    const QString slipOfLine = QString::fromLatin1(SlipOfLine);
    const QString kind = QString::fromLatin1(KindOfLine);
    const QString from = QStringLiteral(
        " FROM INVENTORY..tbInvStockcard s INNER JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID"
        " LEFT OUTER JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID"
        " WHERE s.IDNum = ? AND m.ItemClassCode = ? AND (? = '' OR s.LocationID = ?)");
    const QVariantList scope{account, itemClass, location, location};
    const int mode = modeValue.isNull() || modeValue.toString().trimmed().isEmpty() ? 0 : modeValue.toInt();
    if (arguments.size() < 5) {
        // Called without a location: the ward's administered-medicines list
        // of the stock-card movements of one request (mode 3 only), in its
        // own 13 columns.
        return connection.query(
            QStringLiteral("SELECT s.TransDate AS TransDate, s.RefNum AS RefNum, "
                           "ltrim(rtrim(isnull(e.LastName + ', ' + e.FirstName, isnull(s.UserID, '')))) AS IssuedBy, "
                           "s.LocationID AS LocationID, s.ItemID AS ItemID, "
                           "CASE WHEN s.Quantity < 0 THEN 'ISSUE' ELSE 'RETURN' END AS TransactionText, "
                           "abs(s.Quantity) AS Qty, isnull(s.Amount, 0) AS Amount, s.RequestNum AS RequestNum, "
                           "s.SequenceNumber AS SequenceNumber, isnull(i.Description, s.ItemID) AS Description, "
                           "isnull(s.DosageID, '') AS Dosage, s.IDNum AS IDNum "
                           "FROM INVENTORY..tbInvStockcard s "
                           "LEFT OUTER JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
                           "LEFT OUTER JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID "
                           "WHERE ? = 3 AND s.IDNum = ? AND s.ItemID = ? AND s.RequestNum = ? "
                           "ORDER BY s.TransDate, s.SequenceNumber"),
            {mode, account, item, arguments.value(3).toString()});
    }
    switch (mode) {
    case 2:
        return connection.query(
            QStringLiteral("SELECT s.TransDate AS TransDate, s.RefNum AS RefNum, "
                           "isnull(e.LastName + ', ' + e.FirstName, s.UserID) AS IssuedBy, "
                           "m.Description AS DrugName, s.ItemID AS DrugCode, ")
                + kind
                + QStringLiteral(" AS TransactionKind, abs(s.Quantity) AS Quantity, abs(isnull(s.Amount, 0)) AS Amount, "
                                 "s.UserID AS Encoder, ")
                + slipOfLine
                + QStringLiteral(" AS ChargeSlip, s.LocationID AS LocationID, isnull(s.RevenueID, '') AS RevenueID, "
                                 "isnull(s.Remarks, '') AS Remarks, 'Charge slip ' + isnull(")
                + slipOfLine + QStringLiteral(", '') + ' ' + isnull(s.Remarks, '') AS ToolTip") + from
                + QStringLiteral(" ORDER BY s.TransDate, s.SequenceNumber"),
            scope);
    case 3:
        return connection.query(
            QStringLiteral("SELECT s.TransDate AS TransDate, s.RefNum AS Reference, s.UserID AS Encoder, "
                           "m.Description AS DrugName, s.ItemID AS DrugCode, ")
                + kind
                + QStringLiteral(" AS TransactionKind, abs(s.Quantity) AS Quantity, abs(isnull(s.Amount, 0)) AS Amount")
                + from + QStringLiteral(" AND s.ItemID = ? AND ") + slipOfLine
                + QStringLiteral(" = ? ORDER BY s.TransDate, s.SequenceNumber"),
            scope + QVariantList{item, slip});
    case 4:
        return connection.query(QStringLiteral("SELECT DISTINCT s.RefNum AS ChargeSlip") + from
                                    + QStringLiteral(" AND s.ItemID = ? AND s.Quantity < 0 ORDER BY s.RefNum"),
                                scope + QVariantList{item});
    case 5:
        return connection.query(QStringLiteral("SELECT m.Description AS DrugName, s.ItemID AS DrugCode, "
                                               "-sum(s.Quantity) AS Quantity")
                                    + from
                                    + QStringLiteral(" GROUP BY s.ItemID, m.Description HAVING -sum(s.Quantity) > 0 "
                                                     "ORDER BY m.Description"),
                                scope);
    default:
        // The items of one charge slip, net of what came back from it.
        return connection.query(QStringLiteral("SELECT m.Description AS DrugName, s.ItemID AS DrugCode, "
                                               "-sum(s.Quantity) AS Quantity")
                                    + from + QStringLiteral(" AND ") + slipOfLine
                                    + QStringLiteral(" = ? GROUP BY s.ItemID, m.Description ORDER BY m.Description"),
                                 scope + QVariantList{slip});
    }
}

/// The inventory's posting lists answer on the embedded stand-in too.
const bool listsRegistered = [] {
    db::registerStandInProcedure(
        QStringLiteral("INVENTORY..Drug_ListPostedDrugs"),
        [](db::StandInSession &connection, const QVariantList &arguments) {
            return listPostedStandIn(connection, MedicinesClass, arguments);
        },
        5);
    db::registerStandInProcedure(
        QStringLiteral("INVENTORY..Drug_ListPostedCSR"),
        [](db::StandInSession &connection, const QVariantList &arguments) {
            return listPostedStandIn(connection, SuppliesClass, arguments);
        },
        5);
    return true;
}();

double number(const QVariant &value)
{
    return value.isNull() ? 0 : value.toDouble();
}

/// The room-class price columns of a location's items; a class outside them
/// is priced at the selling price.
QString roomClassColumn(const QString &roomClass)
{
    const QString letter = roomClass.trimmed().toUpper();
    if (letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'H')
        return QStringLiteral("Rate") + letter;
    return QString();
}
} // namespace

clsDrug::clsDrug() : m_generic(*this), m_slipNumbers(*this)
{
    (void)listsRegistered;
}

std::span<const ComponentMember> clsDrug::members() const
{
    return kDrugMembers;
}

bool clsDrug::InitConnect(db::Connection &connection)
{
    return adoptConnection(connection);
}

db::Connection &clsDrug::database() const
{
    db::Connection *connection = this->connection();
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no database connection."), QStringLiteral("clsDrug"));
    return *connection;
}

bool clsDrug::SearchDrug(const QString &code)
{
    return find(code, QString(), QString());
}

bool clsDrug::SearchDrug(const QString &code, const QString &locationID)
{
    return find(code, locationID, QString());
}

bool clsDrug::SearchDrug(const QString &code, const QString &locationID, const QVariant &, const QString &IDNum)
{
    return find(code, locationID, IDNum);
}

bool clsDrug::find(const QString &code, const QString &locationID, const QString &IDNum)
{
    db::Connection &db = database();
    const db::Recordset item = db.query(
        QStringLiteral("SELECT m.ItemID, isnull(m.Description, '') AS Description, isnull(m.ItemClassCode, '') AS ClassCode, "
                       "isnull(m.Status, 'A') AS Status, isnull(g.GenericName, '') AS GenericName, "
                       "isnull(m.ItemClassificationID, '') AS ClassificationCode "
                       "FROM INVENTORY..tbInvMaster m LEFT OUTER JOIN INVENTORY..tbForGeneric g ON g.GenericID = m.GenericID "
                       "WHERE m.ItemID = ?"),
        {code.trimmed()});
    // A search that finds nothing leaves the last item found current: the
    // forms read its name and stock after a failed search too.
    if (item.eof())
        return false;
    const QString classCode = item.field(QStringLiteral("ClassCode")).toString();
    QString where = locationID.trimmed();
    if (where == QStringLiteral("20") || where == QStringLiteral("21")) {
        // Searched within an item class (the pharmacy's or central
        // supply's items) rather than at a location.
        if (classCode != where)
            return false;
        // Its stock and price are those where the class's department keeps
        // it: the pharmacy's medicines, central supply's items.
        const db::Recordset department =
            db.query(QStringLiteral("SELECT isnull(LocationID, '') AS LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                     {where == QStringLiteral("20") ? QStringLiteral("PH") : QStringLiteral("CS")});
        where = department.eof() ? QString() : department.field(QStringLiteral("LocationID")).toString().trimmed();
    }
    m_genericName = item.field(QStringLiteral("GenericName")).toString();
    m_classification.ClassificationCode = item.field(QStringLiteral("ClassificationCode")).toString();
    m_classification.Classification = m_classification.ClassificationCode;
    m_code = item.field(QStringLiteral("ItemID")).toString();
    // The catalogue keeps an item in one text, its name with its strength
    // and form ("AMOXICILLIN 500 MG CAPSULE"): that is the item's name, and
    // it has no description apart from it, so that the forms that write the
    // name and the description side by side write it once.
    m_name = item.field(QStringLiteral("Description")).toString();
    m_description.clear();
    m_classCode = classCode;
    m_inactive = item.field(QStringLiteral("Status")).toString().trimmed().compare(QStringLiteral("A"), Qt::CaseInsensitive) != 0;
    m_invent = clsInvent();
    if (where.isEmpty())
        return true;
    readStock(db, where, IDNum);
    return true;
}

void clsDrug::readStock(db::Connection &db, const QString &locationID, const QString &IDNum)
{
    // Stock on hand is what the location's stock card adds up to: the same
    // figure the inventory's own on-hand procedure gives.
    const db::Recordset stock =
        db.callProcedure(QStringLiteral("INVENTORY..Drug_Invent"), {locationID.trimmed(), m_code});
    m_invent.StockOnHand = stock.eof() ? 0 : number(stock.field(QStringLiteral("OnHand")));

    const db::Recordset prices = db.query(
        QStringLiteral("SELECT SellingPrice, isnull(SellingPriceOut, SellingPrice) AS SellingPriceOut, AverageCost, "
                       "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                       "FROM INVENTORY..tbinvent WHERE LocationID = ? AND ItemID = ?"),
        {locationID.trimmed(), m_code});
    if (prices.eof())
        return;
    m_invent.SellingPriceIn = number(prices.field(QStringLiteral("SellingPrice")));
    m_invent.SellingPriceOut = number(prices.field(QStringLiteral("SellingPriceOut")));
    m_invent.averagecost = number(prices.field(QStringLiteral("AverageCost")));
    if (IDNum.trimmed().isEmpty())
        return;
    const db::Recordset room = db.query(
        QStringLiteral("SELECT isnull(r.RoomClassID, '') AS RoomClassID FROM PATIENT_DATA..tbPatient p "
                       "INNER JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
        {IDNum.trimmed()});
    const QString column = room.eof() ? QString() : roomClassColumn(room.field(QStringLiteral("RoomClassID")).toString());
    if (!column.isEmpty() && number(prices.field(column)) > 0)
        m_invent.SellingPriceIn = number(prices.field(column));
}

bool clsGeneric::Search(const QString &itemCode)
{
    m_genericName.clear();
    m_classificationName.clear();
    db::Connection *connection = m_drug.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no database connection."), QStringLiteral("clsDrug"));
    const db::Recordset rows = connection->query(
        QStringLiteral("SELECT g.GenericName, isnull(m.ItemClassificationID, '') AS ClassificationName "
                       "FROM INVENTORY..tbInvMaster m INNER JOIN INVENTORY..tbForGeneric g ON g.GenericID = m.GenericID "
                       "WHERE m.ItemID = ?"),
        {itemCode.trimmed()});
    if (rows.eof())
        return false;
    m_genericName = rows.field(QStringLiteral("GenericName")).toString();
    m_classificationName = rows.field(QStringLiteral("ClassificationName")).toString();
    return true;
}

namespace {

/// The statement that writes a stock-card line of `columns` with `values`
/// and takes its sequence number, the card's highest plus one, in the same
/// statement. The card's highest number is read as held rows: on the
/// hospital's server the read holds the kit's update lock on the end of the
/// card's range until the save's transaction ends, so a second station
/// saving at the same moment waits for it and then reads the number this
/// one wrote: two stations never take the same number and neither fails on
/// it. The stand-in lets one save write at a time, which keeps the same
/// promise.
db::Sql stockCardInsert(const QString &columns, const QVariantList &values)
{
    QStringList selected{QStringLiteral("isnull(max(SequenceNumber), 0) + 1")};
    for (qsizetype i = 0; i < values.size(); ++i)
        selected << QStringLiteral("?");
    const db::Sql highest = db::HeldRows{.subject = QStringLiteral("The stock card's last line"),
                                         .table = QStringLiteral("INVENTORY..tbInvStockcard"),
                                         .columns = selected,
                                         .where = {},
                                         .values = values}
                                .lockedRead();
    return db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (SequenceNumber, %1) ").arg(columns) + highest.text(),
                   highest.values());
}

} // namespace

void clsDrug::writeStockCardLine(const db::Sql &line, db::Batch *batch)
{
    if (batch)
        batch->add(line);
    else
        database().execute(line);
}

void clsDrug::AppendStockCard(const QString &hospNum, const QString &IDNum, const QString &itemCode,
                              const QString &transDate, const QString &refNum, double quantity, int, double amount,
                              const QString &userID, QString &dosageID, const QString &packageID,
                              const QString &locationID, const QString &, const QString &roomID, int, QString &kind,
                              QString &revenueID, const QVariant &, const QString &transactionType, const QVariant &,
                              const QVariant &, const QString &patientType, const QVariant &, const QVariant &,
                              const QVariant &, int, db::Batch *batch)
{
    QDateTime when = QDateTime::fromString(transDate.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    if (!when.isValid())
        when = QDateTime::fromString(transDate.trimmed(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."),
                          QStringLiteral("clsDrug.AppendStockCard"));
    // The stock card keeps movements of the location's stock: an item
    // charged leaves it (a negative line), a revoked one comes back.
    writeStockCardLine(stockCardInsert(QStringLiteral("RefNum, ItemID, LocationID, IDNum, HospNum, Quantity, Amount, TransDate, "
                                                      "UserID, DosageID, PackageID, RoomID, Kind, RevenueID, TransactionType, PatientType"),
                                       {refNum.trimmed(), itemCode.trimmed(), locationID.trimmed(), IDNum.trimmed(),
                                        hospNum.trimmed(), -quantity, amount, when, userID, dosageID, packageID, roomID, kind,
                                        revenueID, transactionType, patientType}),
                       batch);
}

double clsDrug::QuantityIssued(const QString &account, const QString &itemCode)
{
    // Issues leave the stock card negative; what came back, or a charge
    // revoked, is positive: the net is what the account still holds.
    const db::Recordset rows = database().query(
        QStringLiteral("SELECT -sum(Quantity) AS Issued FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND ItemID = ?"),
        {account.trimmed(), itemCode.trimmed()});
    if (rows.eof())
        return 0;
    return qMax(0.0, number(rows.field(QStringLiteral("Issued"))));
}

db::Recordset clsDrug::ListPostedDrugs(const QString &account, const QVariant &mode, const QString &itemCode,
                                       const QString &chargeSlip, const QString &locationID)
{
    return listPosted(QStringLiteral("INVENTORY..Drug_ListPostedDrugs"), account, mode, itemCode, chargeSlip, locationID);
}

db::Recordset clsDrug::ListPostedCSR(const QString &account, const QVariant &mode, const QString &itemCode,
                                     const QString &chargeSlip, const QString &locationID)
{
    return listPosted(QStringLiteral("INVENTORY..Drug_ListPostedCSR"), account, mode, itemCode, chargeSlip, locationID);
}

db::Recordset clsDrug::listPosted(const QString &procedure, const QString &account, const QVariant &mode,
                                  const QString &itemCode, const QString &chargeSlip, const QString &locationID)
{
    return database().callProcedure(procedure, {account.trimmed(), mode, itemCode.trimmed(), chargeSlip.trimmed(),
                                                locationID.trimmed()});
}

void clsDrug::AppendStockCard(const QString &hospNum, const QString &account, const QString &itemCode,
                              const QString &transDate, const QString &chargeSlip, double quantity, double,
                              double amount, const QString &userID, const QString &, const QString &doctor,
                              const QString &locationID, const QString &, const QString &roomID, qint16,
                              const QString &kind, const QString &revenueID, const QVariant &,
                              const QString &transactionType, const QVariant &, const QVariant &, const QVariant &,
                              const QVariant &, qint16, const QString &slipNumber, qint16, const QVariant &,
                              const QString &, db::Batch *batch)
{
    const QDateTime when = QDateTime::fromString(transDate.trimmed(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."),
                          QStringLiteral("clsDrug.AppendStockCard"));
    // A return puts the quantity back on the location's stock.
    writeStockCardLine(stockCardInsert(QStringLiteral("RefNum, CreditMemoNum, ChargeSlip, ItemID, LocationID, IDNum, HospNum, "
                                                      "Quantity, Amount, TransDate, UserID, DoctorID, RoomID, Kind, RevenueID, "
                                                      "TransactionType, PatientType"),
                                       {slipNumber.trimmed(), slipNumber.trimmed(), chargeSlip.trimmed(), itemCode.trimmed(),
                                        locationID.trimmed(), account.trimmed(), hospNum.trimmed(), quantity, amount, when,
                                        userID, doctor, roomID, kind, revenueID, transactionType, QStringLiteral("I")}),
                       batch);
}

namespace {
constexpr auto SlipNumbersTable = "INVENTORY..tbInvReturnSlipNumbers";

QString slipText(const QString &slipType, qint64 number)
{
    return slipType + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

db::Sql slipCounterQuestion(const QString &slipType)
{
    return db::Sql(QStringLiteral("SELECT CurrentNumber FROM ") + QString::fromLatin1(SlipNumbersTable)
                       + QStringLiteral(" WHERE SlipType = ?"),
                   {slipType});
}

QString slipNumberFrom(const db::Recordset &rows, const QString &slipType)
{
    if (rows.eof())
        throw db::DbError(QStringLiteral("The slip numbers of returns are not set up (%1).").arg(slipType),
                          QStringLiteral("clsDrug.ChargeSlip"));
    return slipText(slipType, rows.field(QStringLiteral("CurrentNumber")).toLongLong());
}

db::Sql slipHoldStatement()
{
    // A write that changes nothing takes the row's lock until the caller's
    // transaction ends.
    return db::Sql(QStringLiteral("UPDATE ") + QString::fromLatin1(SlipNumbersTable)
                       + QStringLiteral(" SET CurrentNumber = CurrentNumber WHERE SlipType = ?"),
                   {QStringLiteral("CM")});
}
} // namespace

QString clsReturnSlipNumbers::current(const QString &slipType) const
{
    db::Connection *connection = m_drug.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no database connection."), QStringLiteral("clsDrug"));
    return slipNumberFrom(connection->query(slipCounterQuestion(slipType)), slipType);
}

void clsReturnSlipNumbers::HoldAndReadCreditMemo(db::Batch &batch)
{
    batch.add(slipHoldStatement()).add(slipCounterQuestion(QStringLiteral("CM")));
}

QString clsReturnSlipNumbers::CreditMemoFrom(const db::Recordset &rows)
{
    return slipNumberFrom(rows, QStringLiteral("CM"));
}

QString clsReturnSlipNumbers::CurrentCreditMemo() const
{
    return current(QStringLiteral("CM"));
}

QString clsReturnSlipNumbers::CurrentAdjustmentSlip() const
{
    return current(QStringLiteral("AJ"));
}

void clsReturnSlipNumbers::UpdateCreditMemo(db::Batch *batch)
{
    if (batch) {
        // The row is held by the post's transaction since HoldNumbers, and
        // its number was read under the hold: the step is a plain write.
        batch->add(QStringLiteral("UPDATE ") + QString::fromLatin1(SlipNumbersTable)
                       + QStringLiteral(" SET CurrentNumber = isnull(CurrentNumber, 0) + 1 WHERE SlipType = ?"),
                   {QStringLiteral("CM")});
        return;
    }
    db::Connection *connection = m_drug.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no database connection."), QStringLiteral("clsDrug"));
    connection->nextCounterValue(QString::fromLatin1(SlipNumbersTable), QStringLiteral("CurrentNumber"),
                                 db::Sql(QStringLiteral("SlipType = ?"), {QStringLiteral("CM")}));
}

void clsReturnSlipNumbers::HoldNumbers()
{
    db::Connection *connection = m_drug.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no database connection."), QStringLiteral("clsDrug"));
    connection->execute(slipHoldStatement());
}
