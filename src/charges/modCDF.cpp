#include "charges/modCDF.h"

#include "charges/frmCdfViewing.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"

namespace modCDF {

CdfFigures figures(const QString &IDNum, const QString &HospNum, bool &hasFund)
{
    CdfFigures cdf;
    const db::Recordset bill = db::shared().query(
        QStringLiteral("SELECT ISNULL(SUM(Amount), 0) AS HospBill FROM BILLING..tbBillDailyBill WHERE IDNum = ?"),
        {IDNum.trimmed()});
    cdf.HospBill = lookups::toDouble(bill.field(QStringLiteral("HospBill")));
    const db::Recordset fund = db::shared().query(
        QStringLiteral("SELECT COUNT(*) AS Movements, ISNULL(SUM(CDFAmount), 0) AS TotalCDF, "
                       "ISNULL(SUM(PaidAmount), 0) AS PaidCDF FROM BILLING..tbParsCDFTransaction WHERE HospNum = ?"),
        {HospNum.trimmed()});
    hasFund = lookups::toLong(fund.field(QStringLiteral("Movements"))) > 0;
    cdf.TotalCDF = lookups::toDouble(fund.field(QStringLiteral("TotalCDF")));
    cdf.PaidCDF = lookups::toDouble(fund.field(QStringLiteral("PaidCDF")));
    cdf.CDFBalance = cdf.TotalCDF - cdf.PaidCDF;
    // The fund pays the bill up to its balance; it never leaves a credit.
    cdf.NetHospBill = qMax(0.0, cdf.HospBill - cdf.CDFBalance);
    return cdf;
}

bool ComputeCDF(const QString &IDNum, const QString &HospNum)
{
    bool hasFund = false;
    const CdfFigures cdf = figures(IDNum, HospNum, hasFund);
    ui::form<frmCdfViewing>().setFigures(cdf);
    return hasFund && cdf.CDFBalance != 0;
}

} // namespace modCDF
