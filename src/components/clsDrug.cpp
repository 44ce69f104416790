#include "components/clsDrug.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnect", InvokeMethod},
    {"SearchDrug", InvokeMethod},
    {"DrugCode", InvokePropertyGet},
    {"DrugName", InvokePropertyGet},
    {"Description", InvokePropertyGet},
    {"Status", InvokePropertyGet},
    {"Invent", InvokePropertyGet},
    {"Generic", InvokePropertyGet},
    {"AppendStockCard", InvokeMethod},
};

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

clsDrug::clsDrug() : m_generic(*this) {}

std::span<const ComponentMember> clsDrug::members() const
{
    return kMembers;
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
    m_code.clear();
    m_name.clear();
    m_description.clear();
    m_classCode.clear();
    m_inactive = false;
    m_invent = clsInvent();
    const db::Recordset item = db.query(
        QStringLiteral("SELECT ItemID, isnull(Description, '') AS Description, isnull(ItemClassCode, '') AS ClassCode, "
                       "isnull(Status, 'A') AS Status FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
        {code.trimmed()});
    if (item.eof())
        return false;
    m_code = item.field(QStringLiteral("ItemID")).toString();
    m_description = item.field(QStringLiteral("Description")).toString();
    m_name = m_description;
    m_classCode = item.field(QStringLiteral("ClassCode")).toString();
    m_inactive = item.field(QStringLiteral("Status")).toString().trimmed().compare(QStringLiteral("A"), Qt::CaseInsensitive) != 0;
    QString where = locationID.trimmed();
    if (where == QStringLiteral("20") || where == QStringLiteral("21")) {
        // Searched within an item class (the pharmacy's or central
        // supply's items) rather than at a location.
        if (m_classCode != where) {
            m_code.clear();
            m_name.clear();
            m_description.clear();
            m_classCode.clear();
            m_inactive = false;
            return false;
        }
        // Its stock and price are those where the class's department keeps
        // it: the pharmacy's medicines, central supply's items.
        const db::Recordset department =
            db.query(QStringLiteral("SELECT isnull(LocationID, '') AS LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                     {where == QStringLiteral("20") ? QStringLiteral("PH") : QStringLiteral("CS")});
        where = department.eof() ? QString() : department.field(QStringLiteral("LocationID")).toString().trimmed();
    }
    if (where.isEmpty())
        return true;

    // Stock on hand is what the location's stock card adds up to: the same
    // figure the inventory's own on-hand procedure gives.
    const db::Recordset stock =
        db.callProcedure(QStringLiteral("INVENTORY..Drug_Invent"), {where, m_code});
    m_invent.StockOnHand = stock.eof() ? 0 : number(stock.field(QStringLiteral("OnHand")));

    const db::Recordset prices = db.query(
        QStringLiteral("SELECT SellingPrice, AverageCost, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                       "FROM INVENTORY..tbinvent WHERE LocationID = ? AND ItemID = ?"),
        {where, m_code});
    if (prices.eof())
        return true;
    m_invent.SellingPriceIn = number(prices.field(QStringLiteral("SellingPrice")));
    m_invent.averagecost = number(prices.field(QStringLiteral("AverageCost")));
    if (IDNum.trimmed().isEmpty())
        return true;
    const db::Recordset room = db.query(
        QStringLiteral("SELECT isnull(r.RoomClassID, '') AS RoomClassID FROM PATIENT_DATA..tbPatient p "
                       "INNER JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
        {IDNum.trimmed()});
    const QString column = room.eof() ? QString() : roomClassColumn(room.field(QStringLiteral("RoomClassID")).toString());
    if (!column.isEmpty() && number(prices.field(column)) > 0)
        m_invent.SellingPriceIn = number(prices.field(column));
    return true;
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

void clsDrug::AppendStockCard(const QString &hospNum, const QString &IDNum, const QString &itemCode,
                              const QString &transDate, const QString &refNum, double quantity, int, double amount,
                              const QString &userID, QString &dosageID, const QString &packageID,
                              const QString &locationID, const QString &, const QString &roomID, int, QString &kind,
                              QString &revenueID, const QVariant &, const QString &transactionType, const QVariant &,
                              const QVariant &, const QString &patientType, const QVariant &, const QVariant &,
                              const QVariant &, int)
{
    db::Connection &db = database();
    QDateTime when = QDateTime::fromString(transDate.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    if (!when.isValid())
        when = QDateTime::fromString(transDate.trimmed(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."),
                          QStringLiteral("clsDrug.AppendStockCard"));
    // The stock card keeps movements of the location's stock: an item
    // charged leaves it (a negative line), a revoked one comes back.
    const db::Recordset sequence = db.query(
        QStringLiteral("SELECT isnull(max(SequenceNumber), 0) + 1 AS NextSequence FROM INVENTORY..tbInvStockcard"));
    db.execute(db::Sql(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (SequenceNumber, RefNum, ItemID, LocationID, IDNum, "
                       "HospNum, Quantity, Amount, TransDate, UserID, DosageID, PackageID, RoomID, Kind, RevenueID, "
                       "TransactionType, PatientType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {sequence.field(QStringLiteral("NextSequence")), refNum.trimmed(), itemCode.trimmed(), locationID.trimmed(),
         IDNum.trimmed(), hospNum.trimmed(), -quantity, amount, when, userID, dosageID, packageID, roomID, kind, revenueID,
         transactionType, patientType}));
}
