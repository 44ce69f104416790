#include "lookups/CaseRateLookups.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/InList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmCustomMessage.h"
#include "startup/modStartSettings.h"

#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>

#include <optional>

namespace modStart {

namespace {

/// A column of the statement's first row as text ("" without a row).
QString firstText(const QString &statement, const QVariantList &values, const QString &column)
{
    return lookups::firstText({statement, values}, column);
}

bool hasRow(const QString &statement, const QVariantList &values)
{
    return !db::shared().query(statement, values).eof();
}

/// A name or description as the order shows it: in capitals unless the
/// hospital keeps the insurer's spelling.
QString shown(const QString &text)
{
    return Parameters().DisableAutoUCaseHBPS() ? text : text.toUpper();
}

std::optional<CaseRatePackage> readPackage(const QString &packageId)
{
    const db::Recordset row = db::shared().query(
        QStringLiteral("select isnull(Amount,0) as Amount, isnull(PF,0) as PF, "
                       "isnull(HCIPercentage,100) as HCIPercentage, isnull(PFPercentage,100) as PFPercentage, "
                       "isnull(caseratepercentage,100) as CaseRatePercentage "
                       "from Medicare..tbmedpackage where packageid = ?"),
        {packageId});
    if (row.eof())
        return std::nullopt;
    CaseRatePackage package;
    package.Amount = lookups::toDouble(row.field(QStringLiteral("Amount")));
    package.PF = lookups::toDouble(row.field(QStringLiteral("PF")));
    package.HCIPercentage = lookups::toDouble(row.field(QStringLiteral("HCIPercentage")));
    package.PFPercentage = lookups::toDouble(row.field(QStringLiteral("PFPercentage")));
    // Compared as the hospital's programs compare it: as text, so that only
    // a whole-number 50 counts.
    package.CaseRatePercentage = lookups::numberText(lookups::toDouble(row.field(QStringLiteral("CaseRatePercentage"))));
    return package;
}

bool discountedSecondCase(const CaseRatePackage &package, int caseType)
{
    return caseType == kSecondCaseRate && package.CaseRatePercentage == QLatin1String("50");
}

} // namespace

double CaseRateHospitalShare(const CaseRatePackage &package, int caseType)
{
    if (discountedSecondCase(package, caseType))
        return package.Amount * package.HCIPercentage / 100;
    return package.Amount - package.PF;
}

double CaseRateProfessionalShare(const CaseRatePackage &package, int caseType)
{
    if (discountedSecondCase(package, caseType))
        return package.Amount * package.PFPercentage / 100;
    return package.PF;
}

QString GetCaseRatePackageByICD(const QString &icdCode)
{
    return firstText(QStringLiteral("select PackageId from Medicare..tbMed_MedicalCaseRates "
                                    "where ICDCode = ? and Status = '1'"),
                     {icdCode}, QStringLiteral("PackageID"));
}

bool IsKnownICDCode(const QString &icdCode)
{
    // The hospital's own master first; the insurer's table only for a code
    // the master lacks.
    if (hasRow(QStringLiteral("SELECT 1 FROM Build_File..tbICDDiagMain WHERE Code = ?"), {icdCode}))
        return true;
    return hasRow(QStringLiteral("SELECT 1 FROM Medicare..tbMed_MedicalCaseRates WHERE ICDcode = ? and Status = '1'"),
                  {icdCode});
}

std::function<bool(const QString &)> KnownICDCodes(const QStringList &icdCodes)
{
    // The hospital's own master first; the insurer's table only for the
    // codes the master lacks.
    QSet<QString> known;
    const auto keysOf = [&known](const db::Recordset &rows) {
        for (int r = 0; r < rows.recordCount(); ++r)
            known.insert(lookups::codeKey(rows.value(r, 0).toString()));
    };
    QVariantList asked;
    for (const QString &code : icdCodes)
        asked << code;
    keysOf(db::queryInSlices(db::shared(), QStringLiteral("SELECT Code FROM Build_File..tbICDDiagMain WHERE Code IN ({in})"),
                             asked));
    QVariantList lacking;
    for (const QString &code : icdCodes)
        if (!known.contains(lookups::codeKey(code)))
            lacking << code;
    keysOf(db::queryInSlices(db::shared(),
                             QStringLiteral("SELECT ICDcode FROM Medicare..tbMed_MedicalCaseRates "
                                            "WHERE ICDcode IN ({in}) and Status = '1'"),
                             lacking));
    return [known](const QString &code) { return known.contains(lookups::codeKey(code)); };
}

bool IsSecondCaseRateAllowed(const QString &packageId)
{
    return hasRow(QStringLiteral("SELECT 1 FROM Medicare..tbMedPackage MP WHERE PACKAGEID = ? AND MP.isAllowSecondCR = 1"),
                  {packageId});
}

QString GetPackageName(const QString &packageId)
{
    return shown(firstText(QStringLiteral("select Package from Medicare..tbmedpackage where packageID = ?"),
                           {packageId}, QStringLiteral("Package")));
}

QString GetCaseRateICDDescription(const QString &icdCode)
{
    return shown(firstText(QStringLiteral("select Description from Medicare..tbMed_MedicalCaseRates "
                                          "where ICDCode = ? and Status = '1'"),
                           {icdCode}, QStringLiteral("Description")));
}

QString GetICDDescription(const QString &icdCode)
{
    return shown(firstText(QStringLiteral("select Description from build_file..tbicddiagmain where code = ?"), {icdCode},
                           QStringLiteral("Description")));
}

QString GetRVSDescription(const QString &rvsCode)
{
    return shown(firstText(
        QStringLiteral("select isnull(MP.Description,rvs.description) as Description "
                       "from medicare..tbmedrvs rvs full join medicare..tbmed_procedures mp "
                       "on RVS.node_key = MP.rvscode and mp.Status = '1' "
                       "where rvs.node_key = ? or mp.RVSCODE = ?"),
        {rvsCode, rvsCode}, QStringLiteral("Description")));
}

QString GetRVSUnit(const QString &rvsCode)
{
    return firstText(QStringLiteral("select Unit from medicare..tbmedrvs where node_key = ?"), {rvsCode},
                     QStringLiteral("Unit"));
}

QString GetRVSPackageName(const QString &rvsCode)
{
    const QString packageId = GetCaseRatePackageByRVS(rvsCode);
    return shown(firstText(QStringLiteral("select Package from Medicare..tbmedpackage where packageid = ?"),
                           {packageId}, QStringLiteral("Package")));
}

QString GetCaseRatePackageByRVS(const QString &rvsCode)
{
    return firstText(QStringLiteral("select PackageID from Medicare..tbMed_Procedures where rvscode = ? and Status = '1'"),
                     {rvsCode}, QStringLiteral("PackageID"));
}

QString GetCaseRateHospitalFee(const QString &packageId, int caseType)
{
    const std::optional<CaseRatePackage> package = readPackage(packageId);
    return package ? lookups::numberText(CaseRateHospitalShare(*package, caseType)) : QString();
}

QString GetCaseRateProfessionalFee(const QString &packageId, int caseType)
{
    const std::optional<CaseRatePackage> package = readPackage(packageId);
    return package ? lookups::numberText(CaseRateProfessionalShare(*package, caseType)) : QString();
}

QString GetStoredICDDescription(const QString &icdCode, const QString &idNum)
{
    return shown(firstText(QStringLiteral("select ICDDescription from sTATION..tbPxICDRVS where IDNUM = ? AND ICD = ?"),
                           {idNum, icdCode}, QStringLiteral("ICDDescription")));
}

QString GetStoredRVSDescription(const QString &rvsCode, const QString &idNum)
{
    return shown(firstText(QStringLiteral("select RVSDescription from sTATION..tbPxICDRVS where IDNUM = ? AND RVS = ?"),
                           {idNum, rvsCode}, QStringLiteral("RVSDescription")));
}

bool HasMedicareActual(const QString &idNum)
{
    return hasRow(QStringLiteral("SELECT 1 FROM MEDICARE..TBMEDACTUAL WHERE IDNUM = ?"), {idNum});
}

void ShowCustomMessage(const QString &message)
{
    frmCustomMessage::tell(message);
}

bool LoadSubDescriptions(const QString &description, const QString &code, int mode, ui::FlexGrid &list)
{
    list.Clear();
    list.setFixedCols(0);
    list.setCols(1);
    list.setRows(2);
    list.setColWidth(0, list.width() * 15);
    list.setTextMatrix(0, 0, QStringLiteral("Description"));

    const db::Recordset fixed = db::shared().query(
        QStringLiteral("SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = ? ORDER BY [Order]"),
        {code.trimmed()});
    if (!fixed.eof()) {
        list.setDataSource(fixed);
        return true;
    }

    const QStringList pieces = description.split(QLatin1Char(';'));
    const bool several = pieces.size() >= 2;
    if (!several && mode == kProbeSubDescriptions)
        return false;
    list.setRowHeightMin(list.RowHeight(1));
    int added = 0;
    for (const QString &piece : pieces) {
        if (piece.trimmed().isEmpty())
            continue;
        list.AddItem(piece.trimmed());
        ++added;
    }
    // The blank row the reset left goes once an entry stands below it; a
    // description without any entry keeps it, so the list stays usable.
    if (added > 0)
        list.RemoveItem(1);
    return several && list.Rows() > 2;
}

void FilterDigitKey(int &keyCode)
{
    if (keyCode > 57 || (keyCode > 8 && keyCode < 48) || (keyCode >= 1 && keyCode <= 7))
        keyCode = 0;
}

} // namespace modStart
