#include "lookups/modStartPriceLookups.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace modStart {

namespace {

/// The rate of an item in the room class of a room, from one of the two rate
/// procedures. A failure, or an empty rate on file, raises: charging such a
/// row at 0 would post a free item.
Price rateByClass(const QString &procedure, const QString &column, const QString &roomID, const QString &revenueCode,
                  const QString &itemCode)
{
    const QString roomClass = GetRoomClassification(roomID);
    if (roomClass.trimmed().isEmpty())
        return 0.0;
    const db::Recordset rows = db::shared().callProcedure(procedure, {revenueCode, itemCode, roomClass});
    if (rows.eof())
        return 0.0;
    const QVariant rate = rows.field(column);
    if (rate.isNull())
        throw db::DbError(QStringLiteral("The rate of item %1 in room class %2 is empty.")
                              .arg(itemCode.trimmed(), roomClass.trimmed()),
                          procedure);
    return lookups::toDouble(rate);
}

} // namespace

void AskARCode(db::Batch &batch, const QString &revenueCode, const QString &deptCode, const QString &kind)
{
    batch.call(QStringLiteral("STATION..sp_Get_ARCodes"), {revenueCode.trimmed(), deptCode.trimmed(), kind.trimmed()});
}

QString GetARCode(const QString &revenueCode, const QString &deptCode, const QString &kind)
{
    return ARCodeFrom(db::shared().callProcedure(QStringLiteral("STATION..sp_Get_ARCodes"),
                                                 {revenueCode.trimmed(), deptCode.trimmed(), kind.trimmed()}));
}

QString ARCodeFrom(const db::Recordset &rows)
{
    if (rows.eof())
        return {};
    return rows.text(QStringLiteral("ARCode"));
}

QString GetPackageRate(const QString &packageID, const QString &rateClass)
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("Select * from INVENTORY..tbInvPackage where packageid = ?"), {packageID.trimmed()});
    if (rows.eof())
        return {};
    // The classes a package is priced in; the column is chosen from this
    // list, never from the argument.
    static const QStringList classes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                     QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")};
    const qsizetype picked = classes.indexOf(rateClass.trimmed());
    if (picked < 0)
        return {};
    const QVariant rate = rows.field(QStringLiteral("Rate") + classes.at(picked));
    if (rate.isNull())
        return QStringLiteral("0");
    return lookups::signedNumberText(lookups::toDouble(rate));
}

db::Sql InventoryTypeQuestion(const QString &locationID)
{
    return db::Sql(QStringLiteral("Select Isnull(InventoryType,'') As InventoryType "
                                  "From INVENTORY..tbInvLocation "
                                  "Where LocationID = ?"),
                   {locationID.trimmed()});
}

QString InventoryTypeFrom(const db::Recordset &rows)
{
    if (rows.eof())
        return {};
    return rows.text(QStringLiteral("InventoryType"));
}

QString GetInventoryType(const QString &locationID)
{
    return InventoryTypeFrom(db::shared().query(InventoryTypeQuestion(locationID)));
}

double GetDoctorRate(const QString &doctorCode, const QString &rateClass)
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"),
                                                          {doctorCode.trimmed(), rateClass.trimmed()});
    if (rows.eof())
        return 0;
    // An empty fee on file is an error for the caller, not a fee of 0.
    return lookups::toDouble(rows.field(QStringLiteral("Amount")));
}

bool HasDoctorBillRate(const QString &doctorCode)
{
    return !db::shared()
                .query(QStringLiteral("Select TOP 1 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? "
                                      "and Status = 1 and Amount >0"),
                       {doctorCode.trimmed()})
                .eof();
}

QString GetOPDClassification(const QString &IDNum)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), {IDNum.trimmed()});
    if (rows.eof() || rows.bof())
        return {};
    return rows.text(QStringLiteral("RateType"));
}

namespace {

db::Sql revenueLocationLookup(const QString &revenueCode)
{
    return db::Sql(
        QStringLiteral("Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = ?"),
        {revenueCode.trimmed()});
}

QString revenueLocationFrom(const db::Recordset &rows)
{
    return rows.eof() ? QString() : rows.text(QStringLiteral("LocationID"));
}

} // namespace

QString GetRevenueLocation(const QString &revenueCode)
{
    return revenueLocationFrom(db::shared().query(revenueLocationLookup(revenueCode)));
}

QHash<QString, QString> GetRevenueLocations(const QStringList &revenueCodes)
{
    db::Batch batch(db::shared());
    const QStringList keys = AskRevenueLocations(batch, revenueCodes);
    if (keys.isEmpty())
        return {};
    return RevenueLocationsFrom(keys, batch.answerEach({"revenue locations", "codes", QStringLiteral("BUILD_FILE..tbCoRevenueCode")}));
}

QStringList AskRevenueLocations(db::Batch &batch, const QStringList &revenueCodes)
{
    // Each code asked once, as the first line that names it spells it.
    QStringList keys;
    for (const QString &code : revenueCodes) {
        if (!keys.contains(lookups::codeKey(code.trimmed()))) {
            keys << lookups::codeKey(code.trimmed());
            batch.add(revenueLocationLookup(code.trimmed()));
        }
    }
    return keys;
}

QHash<QString, QString> RevenueLocationsFrom(const QStringList &keys, const QList<db::Recordset> &answers)
{
    QHash<QString, QString> locations;
    for (qsizetype i = 0; i < keys.size() && i < answers.size(); ++i)
        locations.insert(keys.at(i), revenueLocationFrom(answers.at(i)));
    return locations;
}

Price GetHMORateByClass(const QString &IDNum, const QString &roomID, const QString &revenueCode, const QString &itemCode)
{
    // CheckIfHMO reports its own failures and then answers false; a database
    // that did not answer goes to the caller.
    if (!CheckIfHMO(IDNum))
        return 0.0;
    return rateByClass(QStringLiteral("Station..Nurse_GetHMORateByClass"), QStringLiteral("HMORate"), roomID, revenueCode,
                       itemCode);
}

Price GetRateByClass(const QString & /*IDNum*/, const QString &roomID, const QString &revenueCode,
                     const QString &itemCode)
{
    return rateByClass(QStringLiteral("Station..Nurse_GetRateByClass"), QStringLiteral("Rate"), roomID, revenueCode,
                       itemCode);
}

QString GetHMOMarkup(const QString &itemCode, const QString &locationID)
{
    // The procedure takes the location first.
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("Inventory..sp_inv_HMOInvent"), {locationID, itemCode});
    if (rows.eof())
        return QStringLiteral("0");
    const QVariant markup = rows.field(QStringLiteral("HMOMarkUp"));
    if (markup.isNull() || markup.toString().isEmpty())
        return QStringLiteral("0");
    if (markup.typeId() == QMetaType::Double)
        return lookups::numberText(markup.toDouble());
    return markup.toString();
}

bool IsAdditionalMarkupOn()
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..AddAdditionalMarkUp"));
    return !rows.eof() && rows.text(QStringLiteral("AddMarkUp")) == QLatin1String("1");
}

namespace {

db::Sql pharmacyRevenueLookup(const QString &revenueCode)
{
    return db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? AND StockCardRevenueID = 'PH'"),
                   {revenueCode});
}

} // namespace

bool IsPharmacyRevenue(const QString &revenueCode)
{
    return !db::shared().query(pharmacyRevenueLookup(revenueCode)).eof();
}

QSet<QString> PharmacyRevenues(const QStringList &revenueCodes)
{
    // Each code asked once, as the first line that names it spells it.
    QStringList codes, keys;
    for (const QString &code : revenueCodes) {
        if (!keys.contains(lookups::codeKey(code))) {
            keys << lookups::codeKey(code);
            codes << code;
        }
    }
    QSet<QString> pharmacy;
    if (codes.isEmpty())
        return pharmacy;
    // The save asks this to hold back a medicine without its dosage: a
    // failure stops the save rather than let the medicine pass as no
    // pharmacy item.
    const QList<db::Recordset> answers = db::Batch(db::shared()).askEach(
        codes, [](db::Batch &batch, const QString &code) { batch.add(pharmacyRevenueLookup(code)); },
        {"revenue codes", "codes", QStringLiteral("BUILD_FILE..tbCoRevenueCode")});
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (!answers.at(i).eof())
            pharmacy.insert(keys.at(i));
    }
    return pharmacy;
}

bool IsZPackageItem(const QString &itemCode)
{
    return !db::shared()
                .query(QStringLiteral("select 1 from capd..tbcapdware_Invent where TransType = 'ZPACKAGE AND CASERATE' and ItemID = ?"),
                       {itemCode})
                .eof();
}

} // namespace modStart
