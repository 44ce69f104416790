#include "lookups/CaseRateCatalogue.h"

#include "lookups/CaseRateLookups.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/InList.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"

#include <QSet>

namespace modStart {

namespace CaseRateCatalogue_detail {

/// A name or description as the order shows it.
QString shownText(const QString &text)
{
    return Parameters().DisableAutoUCaseHBPS() ? text : text.toUpper();
}

/// The distinct keys of some codes, blanks left out, in their first order.
QVariantList distinctKeys(const QStringList &codes)
{
    QVariantList keys;
    QSet<QString> seen;
    for (const QString &code : codes) {
        const QString key = lookups::codeKey(code);
        if (key.trimmed().isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        keys << key;
    }
    return keys;
}

/// The lookups as they stand, one statement per answer.
class LiveAnswers final : public CaseRateAnswers
{
public:
    QString packageByICD(const QString &code) override { return GetCaseRatePackageByICD(code); }
    QString packageByRVS(const QString &code) override { return GetCaseRatePackageByRVS(code); }
    bool secondCaseRateAllowed(const QString &packageId) override { return IsSecondCaseRateAllowed(packageId); }
    QString packageName(const QString &packageId) override { return GetPackageName(packageId); }
    QString rvsPackageName(const QString &code) override { return GetRVSPackageName(code); }
    QString caseRateICDDescription(const QString &code) override { return GetCaseRateICDDescription(code); }
    QString icdDescription(const QString &code) override { return GetICDDescription(code); }
    QString rvsDescription(const QString &code) override { return GetRVSDescription(code); }
    QString rvsUnit(const QString &code) override { return GetRVSUnit(code); }
    QString hospitalFee(const QString &packageId, int caseType) override
    {
        return GetCaseRateHospitalFee(packageId, caseType);
    }
    QString professionalFee(const QString &packageId, int caseType) override
    {
        return GetCaseRateProfessionalFee(packageId, caseType);
    }
    QString storedICDDescription(const QString &code, const QString &idNum) override
    {
        return GetStoredICDDescription(code, idNum);
    }
    QString storedRVSDescription(const QString &code, const QString &idNum) override
    {
        return GetStoredRVSDescription(code, idNum);
    }
    std::optional<StoredDiagnosisCodes> storedByICD(const QString &code, const QString &idNum) override
    {
        return firstStored(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), idNum, code);
    }
    std::optional<StoredDiagnosisCodes> storedByRVS(const QString &code, const QString &idNum) override
    {
        return firstStored(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"), idNum, code);
    }

private:
    static std::optional<StoredDiagnosisCodes> firstStored(const QString &statement, const QString &idNum,
                                                           const QString &code)
    {
        const db::Recordset row = db::shared().query(statement, {idNum, code});
        if (row.eof())
            return std::nullopt;
        return StoredDiagnosisCodes{row.text(QStringLiteral("ICD")), row.text(QStringLiteral("RVS")),
                                    row.text(QStringLiteral("ICDDescription")),
                                    row.text(QStringLiteral("RVSDescription")), row.text(QStringLiteral("CASETYPE"))};
    }
};

} // namespace CaseRateCatalogue_detail

using lookups::codeKey;
using CaseRateCatalogue_detail::shownText;

CaseRateAnswers &liveCaseRateAnswers()
{
    static CaseRateCatalogue_detail::LiveAnswers answers;
    return answers;
}

CaseRateCatalogue::CaseRateCatalogue(const QString &idNum, const QStringList &icdCodes, const QStringList &rvsCodes)
    : m_idNum(idNum)
{
    const db::Recordset stored = db::shared().query(storedCodesQuestion(idNum));
    ++m_statements;
    read(stored, icdCodes, rvsCodes);
}

CaseRateCatalogue::CaseRateCatalogue(const QString &idNum, const db::Recordset &storedCodes, const QStringList &icdCodes,
                                     const QStringList &rvsCodes)
    : m_idNum(idNum)
{
    read(storedCodes, icdCodes, rvsCodes);
}

db::Sql CaseRateCatalogue::storedCodesQuestion(const QString &idNum)
{
    return db::Sql(
        QStringLiteral("SELECT ICD, RVS, ICDDescription, RVSDescription, CASETYPE FROM STATION..tbPxICDRVS WHERE IDNUM = ?"),
        {idNum});
}

namespace {

/// Adds `text` to the batch once per slice of `values` (its "{in}" the
/// slice's marks), as db::queryInSlices would send it; answers how many
/// statements it added (none for no values).
int addInSlices(db::Batch &batch, const QString &text, const QVariantList &values)
{
    int added = 0;
    for (qsizetype first = 0; first < values.size(); first += db::kInListSlice) {
        const QVariantList slice = values.mid(first, db::kInListSlice);
        QStringList marks;
        marks.reserve(slice.size());
        for (qsizetype i = 0; i < slice.size(); ++i)
            marks << QStringLiteral("?");
        QString sliced = text;
        sliced.replace(QLatin1String("{in}"), marks.join(QStringLiteral(", ")));
        batch.add(sliced, slice);
        ++added;
    }
    return added;
}

/// The rows of `count` answers from `next` on, joined in order (a question
/// sent in slices is answered slice by slice); `next` moves past them.
db::Recordset joined(const QList<db::Recordset> &answers, qsizetype &next, int count)
{
    QStringList fieldNames;
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < count; ++i, ++next) {
        const db::Recordset &part = answers.at(next);
        if (fieldNames.isEmpty())
            fieldNames = part.fieldNames();
        rows += part.rows();
    }
    return db::Recordset(std::move(fieldNames), std::move(rows));
}

} // namespace

void CaseRateCatalogue::read(const db::Recordset &stored, const QStringList &icdCodes, const QStringList &rvsCodes)
{
    QStringList icds = icdCodes;
    QStringList rvss = rvsCodes;
    for (int r = 0; r < stored.recordCount(); ++r) {
        const auto text = [&](int c) { return stored.value(r, c).toString(); };
        m_stored.append(StoredDiagnosisCodes{text(0), text(1), text(2), text(3), text(4)});
        icds << text(0);
        rvss << text(1);
    }

    const QVariantList icdKeys = CaseRateCatalogue_detail::distinctKeys(icds);
    const QVariantList rvsKeys = CaseRateCatalogue_detail::distinctKeys(rvss);

    // Every question in one trip: the packages are those the codes' case
    // rates and active procedures name, asked of those tables alongside.
    db::Batch batch(db::shared());
    const QString packageColumns =
        QStringLiteral("select packageID, Package, isnull(Amount,0) as Amount, isnull(PF,0) as PF, "
                       "isnull(HCIPercentage,100) as HCIPercentage, isnull(PFPercentage,100) as PFPercentage, "
                       "isnull(caseratepercentage,100) as CaseRatePercentage, isAllowSecondCR "
                       "from Medicare..tbmedpackage where packageID IN ");
    const int caseRateSlices = addInSlices(batch,
                                           QStringLiteral("select ICDCode, PackageId, Description from Medicare..tbMed_MedicalCaseRates "
                                                          "where Status = '1' and ICDCode IN ({in})"),
                                           icdKeys);
    const int masterSlices = addInSlices(
        batch, QStringLiteral("select Code, Description from build_file..tbicddiagmain where code IN ({in})"), icdKeys);
    const int tableSlices = addInSlices(
        batch, QStringLiteral("select node_key, description, Unit from medicare..tbmedrvs where node_key IN ({in})"), rvsKeys);
    const int procedureSlices = addInSlices(batch,
                                            QStringLiteral("select rvscode, PackageID, Description from Medicare..tbMed_Procedures "
                                                           "where Status = '1' and rvscode IN ({in})"),
                                            rvsKeys);
    const int packageSlices =
        addInSlices(batch,
                    packageColumns + QStringLiteral("(select PackageId from Medicare..tbMed_MedicalCaseRates "
                                                    "where Status = '1' and ICDCode IN ({in}))"),
                    icdKeys) +
        addInSlices(batch,
                    packageColumns + QStringLiteral("(select PackageID from Medicare..tbMed_Procedures "
                                                    "where Status = '1' and rvscode IN ({in}))"),
                    rvsKeys);
    if (batch.isEmpty())
        return;
    m_statements += batch.size();
    const QList<db::Recordset> answers =
        batch.answerEach({"case-rate tables", "questions", QStringLiteral("Medicare..tbMed_MedicalCaseRates")});
    qsizetype next = 0;
    const db::Recordset caseRates = joined(answers, next, caseRateSlices);
    const db::Recordset master = joined(answers, next, masterSlices);
    const db::Recordset table = joined(answers, next, tableSlices);
    const db::Recordset procedures = joined(answers, next, procedureSlices);
    const db::Recordset packages = joined(answers, next, packageSlices);

    for (int r = 0; r < caseRates.recordCount(); ++r) {
        const QString key = codeKey(caseRates.value(r, 0).toString());
        if (m_caseRates.contains(key))
            continue;
        m_caseRates.insert(key, CaseRate{caseRates.value(r, 1).toString(), caseRates.value(r, 2).toString()});
    }
    for (int r = 0; r < master.recordCount(); ++r) {
        const QString key = codeKey(master.value(r, 0).toString());
        if (!m_master.contains(key))
            m_master.insert(key, master.value(r, 1).toString());
    }
    for (int r = 0; r < table.recordCount(); ++r) {
        Rvs &rvs = m_rvs[codeKey(table.value(r, 0).toString())];
        if (rvs.inTable)
            continue;
        rvs.inTable = true;
        rvs.tableDescription = table.value(r, 1).toString();
        rvs.unit = table.value(r, 2).toString();
    }
    for (int r = 0; r < procedures.recordCount(); ++r) {
        Rvs &rvs = m_rvs[codeKey(procedures.value(r, 0).toString())];
        if (rvs.active)
            continue;
        rvs.active = true;
        rvs.packageId = procedures.value(r, 1).toString();
        rvs.activeDescription = procedures.value(r, 2);
    }
    for (int r = 0; r < packages.recordCount(); ++r) {
        const QString key = codeKey(packages.value(r, 0).toString());
        if (m_packages.contains(key))
            continue;
        Package package;
        package.name = packages.value(r, 1).toString();
        package.amount = lookups::toDouble(packages.value(r, 2));
        package.pf = lookups::toDouble(packages.value(r, 3));
        package.hciPercentage = lookups::toDouble(packages.value(r, 4));
        package.pfPercentage = lookups::toDouble(packages.value(r, 5));
        package.caseRatePercentage = lookups::numberText(lookups::toDouble(packages.value(r, 6)));
        package.allowSecond = !packages.value(r, 7).isNull() && lookups::toDouble(packages.value(r, 7)) == 1;
        m_packages.insert(key, package);
    }
}

QString CaseRateCatalogue::packageByICD(const QString &icdCode)
{
    return m_caseRates.value(codeKey(icdCode)).packageId;
}

QString CaseRateCatalogue::packageByRVS(const QString &rvsCode)
{
    const auto it = m_rvs.constFind(codeKey(rvsCode));
    return it != m_rvs.cend() && it->active ? it->packageId : QString();
}

bool CaseRateCatalogue::secondCaseRateAllowed(const QString &packageId)
{
    const auto it = m_packages.constFind(codeKey(packageId));
    return it != m_packages.cend() && it->allowSecond;
}

QString CaseRateCatalogue::packageName(const QString &packageId)
{
    const auto it = m_packages.constFind(codeKey(packageId));
    return it != m_packages.cend() ? shownText(it->name) : QString();
}

QString CaseRateCatalogue::rvsPackageName(const QString &rvsCode)
{
    return packageName(packageByRVS(rvsCode));
}

QString CaseRateCatalogue::caseRateICDDescription(const QString &icdCode)
{
    const auto it = m_caseRates.constFind(codeKey(icdCode));
    return it != m_caseRates.cend() ? shownText(it->description) : QString();
}

QString CaseRateCatalogue::icdDescription(const QString &icdCode)
{
    return shownText(m_master.value(codeKey(icdCode)));
}

QString CaseRateCatalogue::rvsDescription(const QString &rvsCode)
{
    // The insurer's active procedure row is preferred to the RVS table's.
    const auto it = m_rvs.constFind(codeKey(rvsCode));
    if (it == m_rvs.cend())
        return {};
    if (it->active && !it->activeDescription.isNull())
        return shownText(it->activeDescription.toString());
    return shownText(it->tableDescription);
}

QString CaseRateCatalogue::rvsUnit(const QString &rvsCode)
{
    return m_rvs.value(codeKey(rvsCode)).unit;
}

QString CaseRateCatalogue::hospitalFee(const QString &packageId, int caseType)
{
    const auto it = m_packages.constFind(codeKey(packageId));
    if (it == m_packages.cend())
        return {};
    const CaseRatePackage package{it->amount, it->pf, it->hciPercentage, it->pfPercentage, it->caseRatePercentage};
    return lookups::numberText(CaseRateHospitalShare(package, caseType));
}

QString CaseRateCatalogue::professionalFee(const QString &packageId, int caseType)
{
    const auto it = m_packages.constFind(codeKey(packageId));
    if (it == m_packages.cend())
        return {};
    const CaseRatePackage package{it->amount, it->pf, it->hciPercentage, it->pfPercentage, it->caseRatePercentage};
    return lookups::numberText(CaseRateProfessionalShare(package, caseType));
}

QString CaseRateCatalogue::storedICDDescription(const QString &icdCode, const QString &idNum)
{
    const std::optional<StoredDiagnosisCodes> row = storedByICD(icdCode, idNum);
    return row ? shownText(row->ICDDescription) : QString();
}

QString CaseRateCatalogue::storedRVSDescription(const QString &rvsCode, const QString &idNum)
{
    const std::optional<StoredDiagnosisCodes> row = storedByRVS(rvsCode, idNum);
    return row ? shownText(row->RVSDescription) : QString();
}

std::optional<StoredDiagnosisCodes> CaseRateCatalogue::storedByICD(const QString &icdCode, const QString &idNum)
{
    if (codeKey(idNum) != codeKey(m_idNum))
        return std::nullopt;
    const QString key = codeKey(icdCode);
    for (const StoredDiagnosisCodes &row : m_stored) {
        if (codeKey(row.ICD) == key)
            return row;
    }
    return std::nullopt;
}

std::optional<StoredDiagnosisCodes> CaseRateCatalogue::storedByRVS(const QString &rvsCode, const QString &idNum)
{
    if (codeKey(idNum) != codeKey(m_idNum))
        return std::nullopt;
    const QString key = codeKey(rvsCode);
    for (const StoredDiagnosisCodes &row : m_stored) {
        if (codeKey(row.RVS) == key)
            return row;
    }
    return std::nullopt;
}

} // namespace modStart
