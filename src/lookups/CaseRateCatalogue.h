#pragma once

// The case-rate answers of the final-diagnosis grid, asked of one source: the
// lookups themselves, one statement each, while the nurse enters and tags a
// row; or a catalogue read ahead for every code of an admission at once,
// while the grid loads, so that opening an order costs the same handful of
// statements however many diagnoses and operations it holds. Both answer
// exactly as the lookups do (names and descriptions in capitals unless
// DisableAutoUCaseHBPS is on; codes compared as the server compares them,
// without regard to letter case or trailing blanks).

#include "platform/db/Sql.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Recordset;
}

namespace modStart {

/// A row of STATION..tbPxICDRVS: the codes the nurse settled for an admission.
struct StoredDiagnosisCodes
{
    QString ICD;
    QString RVS;
    QString ICDDescription;
    QString RVSDescription;
    QString CaseType;
};

class CaseRateAnswers
{
public:
    virtual ~CaseRateAnswers() = default;
    virtual QString packageByICD(const QString &icdCode) = 0;
    virtual QString packageByRVS(const QString &rvsCode) = 0;
    virtual bool secondCaseRateAllowed(const QString &packageId) = 0;
    virtual QString packageName(const QString &packageId) = 0;
    virtual QString rvsPackageName(const QString &rvsCode) = 0;
    virtual QString caseRateICDDescription(const QString &icdCode) = 0;
    virtual QString icdDescription(const QString &icdCode) = 0;
    virtual QString rvsDescription(const QString &rvsCode) = 0;
    virtual QString rvsUnit(const QString &rvsCode) = 0;
    /// The shares as plain number text; "" for an unknown package.
    virtual QString hospitalFee(const QString &packageId, int caseType) = 0;
    virtual QString professionalFee(const QString &packageId, int caseType) = 0;
    virtual QString storedICDDescription(const QString &icdCode, const QString &idNum) = 0;
    virtual QString storedRVSDescription(const QString &rvsCode, const QString &idNum) = 0;
    /// The first stored row of the admission with the ICD code (or, by
    /// RVS, with the RVS code); none when there is no such row.
    virtual std::optional<StoredDiagnosisCodes> storedByICD(const QString &icdCode, const QString &idNum) = 0;
    virtual std::optional<StoredDiagnosisCodes> storedByRVS(const QString &rvsCode, const QString &idNum) = 0;
};

/// The lookups, one statement per answer.
CaseRateAnswers &liveCaseRateAnswers();

/// Everything the lookups would answer for one admission's codes, read in a
/// fixed number of statements: the admission's stored rows, the ICD codes'
/// case rates and master descriptions, the RVS codes' procedures and unit
/// values, and the packages they name. A code not read ahead is answered
/// as unknown. The stored rows are one trip, the rest one more: the packages
/// are asked of the case rates and procedures in the same trip.
class CaseRateCatalogue : public CaseRateAnswers
{
public:
    /// Reads the catalogue. Raises db::DbError when a statement fails.
    CaseRateCatalogue(const QString &idNum, const QStringList &icdCodes, const QStringList &rvsCodes);
    /// Reads the catalogue from the admission's stored rows as
    /// storedCodesQuestion() answered them, read by the caller with what
    /// else it reads at once: the rest is one trip.
    CaseRateCatalogue(const QString &idNum, const db::Recordset &storedCodes, const QStringList &icdCodes,
                      const QStringList &rvsCodes);

    /// The admission's stored codes, as the catalogue takes them.
    static db::Sql storedCodesQuestion(const QString &idNum);

    QString packageByICD(const QString &icdCode) override;
    QString packageByRVS(const QString &rvsCode) override;
    bool secondCaseRateAllowed(const QString &packageId) override;
    QString packageName(const QString &packageId) override;
    QString rvsPackageName(const QString &rvsCode) override;
    QString caseRateICDDescription(const QString &icdCode) override;
    QString icdDescription(const QString &icdCode) override;
    QString rvsDescription(const QString &rvsCode) override;
    QString rvsUnit(const QString &rvsCode) override;
    QString hospitalFee(const QString &packageId, int caseType) override;
    QString professionalFee(const QString &packageId, int caseType) override;
    QString storedICDDescription(const QString &icdCode, const QString &idNum) override;
    QString storedRVSDescription(const QString &rvsCode, const QString &idNum) override;
    std::optional<StoredDiagnosisCodes> storedByICD(const QString &icdCode, const QString &idNum) override;
    std::optional<StoredDiagnosisCodes> storedByRVS(const QString &rvsCode, const QString &idNum) override;

    /// How many statements the read took.
    int statements() const { return m_statements; }

private:
    struct Package
    {
        QString name;
        double amount = 0;
        double pf = 0;
        double hciPercentage = 100;
        double pfPercentage = 100;
        QString caseRatePercentage;
        bool allowSecond = false;
    };
    struct CaseRate
    {
        QString packageId;
        QString description;
    };
    struct Rvs
    {
        bool inTable = false;
        QString tableDescription;
        QString unit;
        /// The active insurer procedure row, when there is one.
        bool active = false;
        QVariant activeDescription;
        QString packageId;
    };

    void read(const db::Recordset &storedCodes, const QStringList &icdCodes, const QStringList &rvsCodes);

    QString m_idNum;
    QList<StoredDiagnosisCodes> m_stored;
    QHash<QString, CaseRate> m_caseRates;
    QHash<QString, QString> m_master;
    QHash<QString, Rvs> m_rvs;
    QHash<QString, Package> m_packages;
    int m_statements = 0;
};

} // namespace modStart
