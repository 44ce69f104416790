#include "charges/SlipNumbers.h"

#include "lookups/modStartBillingChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace charges {

QString FormatSlipPattern(qint64 value, const QString &pattern)
{
    if (pattern.isEmpty())
        return QString::number(value);
    QString digits = QString::number(value);
    QString result;
    int next = digits.size() - 1;
    for (int i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern.at(i);
        if (c == u'0' || c == u'#') {
            if (next >= 0)
                result.prepend(digits.at(next--));
            else if (c == u'0')
                result.prepend(u'0');
        } else if (next >= 0 || pattern.left(i).contains(u'0')) {
            result.prepend(c);
        }
    }
    if (next >= 0)
        result.prepend(digits.left(next + 1));
    return result;
}

QString ChargeSlipNumber(qint64 counter)
{
    const clsParameters &settings = modStart::Parameters();
    if (settings.NewCSlipFormat().isEmpty())
        return QStringLiteral("C") + QString::number(counter) + QStringLiteral("N");
    if (!settings.FifteenCSlipFormat())
        return QStringLiteral("C") + FormatSlipPattern(counter, settings.NewCSlipFormat()) + QStringLiteral("N");
    return settings.CSPrefix() + FormatSlipPattern(counter, settings.BirCSlipFormat());
}

SlipCounter StationSlipCounter()
{
    const clsParameters &settings = modStart::Parameters();
    if (settings.FifteenCSlipFormat())
        return {QStringLiteral("STATION..tbNurseChargeSlip"),
                settings.NewCSlipFormat().isEmpty() ? QStringLiteral("ChargeSlip") : QStringLiteral("IChargeSlip"),
                {}};
    if (settings.UsetbNurseChargeSlip())
        return {QStringLiteral("STATION..tbNurseChargeSlip"), QStringLiteral("ChargeSlip"), {}};
    return {QStringLiteral("STATION..tbNurseChargeSlipTerminal"), QStringLiteral("ChargeSlip"),
            db::Sql(QStringLiteral("StationID = ?"), {modStart::StationID})};
}

bool HasChargeSlipCounter(db::Connection &database)
{
    const SlipCounter counter = StationSlipCounter();
    db::Sql select(QStringLiteral("SELECT 1 FROM ") + counter.table);
    if (!counter.where.text().isEmpty())
        select.add(QStringLiteral(" WHERE ") + counter.where.text(), counter.where.values());
    return !database.query(select).eof();
}

QString NoChargeSlipCounterText()
{
    return QStringLiteral("No chargeslip sequence number set for Station ") + modStart::StationID + u'.';
}

QString TakeChargeSlipNumber(db::Connection &database)
{
    const SlipCounter counter = StationSlipCounter();
    QString number;
    // A number already on a posted slip, or one that reads blank, is passed
    // over: the counter moves on past it.
    do {
        const qint64 value = database.nextCounterValue(counter.table, counter.column, counter.where) - 1;
        number = ChargeSlipNumber(value).trimmed();
    } while (number.isEmpty() || modStart::RefNumExists(number));
    return number;
}

} // namespace charges
