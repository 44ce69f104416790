#include "charges/modCDF.h"

#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QHash>

#include <cmath>
#include <initializer_list>

namespace modCDF {

namespace modCDF_detail {

// Where a revenue code sends a bill row: straight to a bucket, or to a
// group placed by the row's location, item and posting kind.
enum class Group { Direct, Pharmacy, Supply, Item, Unlisted };

// Which value of the row a placing rule reads.
enum class Test { Location, Item, DrCr, LGRP, Hemo, Any };

// The summary's buckets with the revenue codes that go to each straight
// away. X2 and X3 take the pharmacy and supply rows their locations do not
// place elsewhere, Other whatever no bucket claims.
struct BucketCodes
{
    Bucket bucket;
    std::initializer_list<const char *> codes;
};
constexpr BucketCodes kBuckets[] = {
    {Bucket::CP, {"CP"}},
    {Bucket::X1, {"X1", "RA"}},
    {Bucket::X4, {"X4", "OR", "OS", "RM"}},
    {Bucket::X5, {"X5"}},
    {Bucket::X6, {"X6"}},
    {Bucket::X7, {"X7", "DI", "KS"}},
    {Bucket::X8, {"X8", "XR", "US", "CT"}},
    {Bucket::X9, {"X9", "NU"}},
    {Bucket::Y1, {"Y1", "LB"}},
    {Bucket::Y2, {"Y2", "PT"}},
    {Bucket::Y3, {"Y3", "NE"}},
    {Bucket::Y4, {"Y4", "EL", "HS"}},
    {Bucket::Y5, {"Y5", "PA"}},
    {Bucket::Y6, {"Y6", "PN"}},
    {Bucket::Z1, {"Z1"}},
    {Bucket::Z2, {"Z2"}},
    {Bucket::Z3, {"Z3"}},
    {Bucket::Z4, {"Z4"}},
    {Bucket::Z5, {"Z5", "PY"}},
    {Bucket::Z6, {"Z6", "CD"}},
    {Bucket::Z7, {"Z7", "PP"}},
    {Bucket::Z8, {"Z8", "QF"}},
    {Bucket::MD, {"MD"}},
    {Bucket::X2, {}},
    {Bucket::X3, {}},
    {Bucket::Other, {}},
};

// The codes of the groups that are placed by further values of the row.
struct GroupCodes
{
    Group group;
    std::initializer_list<const char *> codes;
};
constexpr GroupCodes kGroups[] = {
    {Group::Pharmacy, {"X2", "PH", "PC"}},
    {Group::Supply, {"X3", "CS", "CC", "NS"}},
    {Group::Item, {"SS"}},
};

// How a group's rows are placed: the first rule of the group whose value
// matches wins. A group with no Any rule leaves the rest uncounted.
struct Placing
{
    Group group;
    Test test;
    std::initializer_list<const char *> values;
    Bucket bucket;
};
constexpr Placing kPlacings[] = {
    // Medicines by the pharmacy that dispensed them.
    {Group::Pharmacy, Test::Location, {"114"}, Bucket::Other},
    {Group::Pharmacy, Test::Location, {"93", "109", "110"}, Bucket::X8},
    {Group::Pharmacy, Test::Location, {"113"}, Bucket::Y5},
    {Group::Pharmacy, Test::Location, {"103"}, Bucket::X4},
    {Group::Pharmacy, Test::Any, {}, Bucket::X2},
    // Supplies: a blood-bank request first, then the issuing stockroom.
    {Group::Supply, Test::Hemo, {}, Bucket::X7},
    {Group::Supply, Test::Location, {"22"}, Bucket::Other},
    {Group::Supply, Test::Location, {"100", "36"}, Bucket::X4},
    {Group::Supply, Test::Location, {"30", "26", "43"}, Bucket::X8},
    {Group::Supply, Test::Location, {"41"}, Bucket::X7},
    {Group::Supply, Test::Location, {"31"}, Bucket::Y5},
    {Group::Supply, Test::Any, {}, Bucket::X3},
    // Pay slips by the deduction they carry; any other is not counted.
    {Group::Item, Test::Item, {"SS1"}, Bucket::Z1},
    {Group::Item, Test::Item, {"SS2"}, Bucket::Z2},
    {Group::Item, Test::Item, {"SS3"}, Bucket::Z3},
    {Group::Item, Test::Item, {"SS4"}, Bucket::Z4},
    // Codes of no bucket: a pay-slip item, a doctor's posting, a discount.
    {Group::Unlisted, Test::Item, {"SS1"}, Bucket::Z1},
    {Group::Unlisted, Test::Item, {"SS2"}, Bucket::Z2},
    {Group::Unlisted, Test::Item, {"SS3"}, Bucket::Z3},
    {Group::Unlisted, Test::Item, {"SS4"}, Bucket::Z4},
    {Group::Unlisted, Test::DrCr, {"P"}, Bucket::MD},
    {Group::Unlisted, Test::LGRP, {"D"}, Bucket::Z6},
    {Group::Unlisted, Test::Any, {}, Bucket::Other},
};

constexpr Bucket kDeductions[] = {Bucket::Z1, Bucket::Z2, Bucket::Z3, Bucket::Z4, Bucket::Z5,
                                  Bucket::Z6, Bucket::Z7, Bucket::Z8, Bucket::CP};

struct Route
{
    Group group = Group::Unlisted;
    Bucket bucket = Bucket::None;
};

// The route of every code, built once from the tables above.
const QHash<QString, Route> &routes()
{
    static const QHash<QString, Route> table = [] {
        QHash<QString, Route> built;
        for (const GroupCodes &group : kGroups)
            for (const char *code : group.codes)
                built.insert(QString::fromLatin1(code), {group.group, Bucket::None});
        for (const BucketCodes &bucket : kBuckets)
            for (const char *code : bucket.codes)
                if (!built.contains(QString::fromLatin1(code)))
                    built.insert(QString::fromLatin1(code), {Group::Direct, bucket.bucket});
        return built;
    }();
    return table;
}

// The values of a row the placing rules compare, each read once.
struct RowTexts
{
    explicit RowTexts(const BillRow &row)
        : location(FieldText(row.LocationID)), item(FieldText(row.ItemID)), drCr(FieldText(row.DrCr)),
          lgrp(FieldText(row.LGRP)), bloodBank(isBloodBankRequest(row.hemorequest))
    {
    }
    // A blood-bank request is flagged 1; an empty flag is no request.
    static bool isBloodBankRequest(const QVariant &flag)
    {
        bool isNumber = false;
        return !flag.isNull() && flag.toDouble(&isNumber) == 1 && isNumber;
    }
    QString location;
    QString item;
    QString drCr;
    QString lgrp;
    bool bloodBank;
};

bool matches(const Placing &placing, const RowTexts &row)
{
    const auto among = [&placing](const QString &text) {
        for (const char *wanted : placing.values)
            if (text == QLatin1String(wanted))
                return true;
        return false;
    };
    switch (placing.test) {
    case Test::Location:
        return among(row.location);
    case Test::Item:
        return among(row.item);
    case Test::DrCr:
        return among(row.drCr);
    case Test::LGRP:
        return among(row.lgrp);
    case Test::Hemo:
        return row.bloodBank;
    case Test::Any:
        return true;
    }
    return false;
}

} // namespace modCDF_detail

QString FieldText(const QVariant &value)
{
    return value.toString().toUpper().trimmed();
}

Bucket BucketOf(const BillRow &row)
{
    using namespace modCDF_detail;
    const Route route = routes().value(FieldText(row.RevenueID));
    if (route.group == Group::Direct)
        return route.bucket;
    const RowTexts texts(row);
    for (const Placing &placing : kPlacings)
        if (placing.group == route.group && matches(placing, texts))
            return placing.bucket;
    return Bucket::None;
}

bool IsDeduction(Bucket bucket)
{
    for (const Bucket deduction : modCDF_detail::kDeductions)
        if (deduction == bucket)
            return true;
    return false;
}

CdfFigures figures(const QString &IDNum, const QString &HospNum, bool &hasFund)
{
    db::Connection &database = db::shared();
    CdfFigures cdf;
    hasFund = false;

    // The bill, the fund, its sum and the fund used so far answer questions
    // that need no other's answer: asked in one trip. An outpatient's
    // account ("B" at its end) reads the consolidated bill.
    db::Batch reads(database);
    if (IDNum.trimmed().endsWith(u'B'))
        reads.call(QStringLiteral("BILLING..sp_billing_search_for_patient_transactions_Kidney_Consolidated"), {QString(), IDNum});
    else
        reads.call(QStringLiteral("BILLING..sp_billing_search_for_patient_transactions_Kidney"), {IDNum, QString()});
    reads.add(QStringLiteral("Select Amount from BILLING..tbParsCDFTransaction where hospnum = ?"), {HospNum});
    reads.add(QStringLiteral("Select sum(amount) as amount from BILLING..tbParsCDFTransaction where hospnum = ?"), {HospNum});
    reads.call(QStringLiteral("BILLING..sp_Pars_Get_UtilizedCDF"), {HospNum});
    const QList<db::Recordset> answers = reads.answerEach({"patient fund's reads", "questions", QStringLiteral("modCDF")});
    const db::Recordset &bill = answers.at(0);
    double charges = 0;
    double deductions = 0;
    double fundApplied = 0;
    if (!bill.isEmpty()) {
        const int revenue = bill.fieldIndex(QStringLiteral("RevenueID"));
        const int amount = bill.fieldIndex(QStringLiteral("Amount"));
        const int location = bill.fieldIndex(QStringLiteral("LocationID"));
        const int item = bill.fieldIndex(QStringLiteral("ItemID"));
        const int drCr = bill.fieldIndex(QStringLiteral("DrCr"));
        const int lgrp = bill.fieldIndex(QStringLiteral("LGRP"));
        const int hemo = bill.fieldIndex(QStringLiteral("hemorequest"));
        for (const int column : {revenue, amount, location, item, drCr, lgrp, hemo})
            if (column < 0)
                throw db::DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                                 "name or ordinal."),
                                  QStringLiteral("modCDF"), 3265);
        for (const QVector<QVariant> &values : bill.rows()) {
            const Bucket bucket = BucketOf({values.value(revenue), values.value(location), values.value(item),
                                            values.value(drCr), values.value(lgrp), values.value(hemo)});
            if (bucket == Bucket::None)
                continue;
            const double value = lookups::toDouble(values.value(amount));
            if (bucket == Bucket::CP)
                fundApplied += value;
            else if (IsDeduction(bucket))
                deductions += value;
            else
                charges += value;
        }
        // Deductions lower the bill whatever sign their rows carry.
        cdf.HospBill = charges - std::fabs(deductions + fundApplied);
    }

    const db::Recordset &fund = answers.at(1);
    if (!fund.isEmpty()) {
        hasFund = true;
        if (fund.recordCount() == 1)
            cdf.TotalCDF = lookups::toDouble(fund.field(QStringLiteral("Amount")));
        else
            cdf.TotalCDF = lookups::toDouble(answers.at(2).field(QStringLiteral("amount")));
    }

    // The fund used so far takes the sign the applied-fund rows already
    // carry; an empty or non-positive answer adds nothing.
    const db::Recordset &used = answers.at(3);
    const QVariant usedAmount = used.field(QStringLiteral("Amount"));
    const double usedValue = usedAmount.isNull() ? 0 : lookups::toDouble(usedAmount);
    if (usedValue > 0)
        fundApplied = fundApplied < 0 ? fundApplied - usedValue : fundApplied + usedValue;

    cdf.PaidCDF = fundApplied;
    cdf.CDFBalance = cdf.TotalCDF - cdf.PaidCDF;
    cdf.NetHospBill = cdf.HospBill - cdf.TotalCDF - cdf.PaidCDF;
    return cdf;
}

bool ComputeCDF(const QString &IDNum, const QString &HospNum)
{
    bool hasFund = false;
    const CdfFigures cdf = figures(IDNum, HospNum, hasFund);
    LastFigures = cdf;
    return hasFund && cdf.CDFBalance != 0;
}

} // namespace modCDF
