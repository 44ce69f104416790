/*
 * Draws charge-slip numbers from counter rows: the settings choose the row and the form of the
 * number, and the counter is advanced inside the caller's transaction. A draw passes over only
 * blank numbers and those its caller lists. Whether the number is already used is asked with the
 * writes, through RecheckNumberFree; WriteUnlessNumberTaken turns that refusal into NumberTaken,
 * on which SaveUnderFreeNumber runs the save again. StoreFreeChargeSlipNumber works differently,
 * testing each candidate with RefNumExists before it stores one.
 */
#include "charges/SlipNumbers.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "platform/ui/NumberValue.h"

namespace charges {

QString FormatSlipPattern(qint64 value, const QString &pattern)
{
    if (pattern.isEmpty())
        return QString::number(value);
    QString digits = QString::number(value);
    QString result;
    int next = digits.size() - 1;
    // Works from the right, so that the last digit lands on the last position. With "00-000", 42
    // gives "00-042"; with "#-###", 12 gives "12", as no digit is left for the other positions.
    for (int i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern.at(i);
        if (c == u'0' || c == u'#') {
            if (next >= 0)
                result.prepend(digits.at(next--));
            else if (c == u'0')
                result.prepend(u'0');
        } else if (next >= 0 || pattern.left(i).contains(u'0')) {
            // A separator is written only while digits remain or a "0" position further left will
            // still be filled; otherwise it would stand in front of the number with nothing before
            // it.
            result.prepend(c);
        }
    }
    // Digits the pattern had no room for are kept, not cut: 12345 with "000" places 345 and then
    // puts 12 before it.
    if (next >= 0)
        result.prepend(digits.left(next + 1));
    return result;
}

QString ChargeSlipNumber(qint64 counter)
{
    const clsParameters &settings = modStart::Parameters();
    // Tested first, so a blank NewCSlipFormat gives the plain form even while FifteenCSlipFormat
    // is on; StationSlipCounter picks its column by the same test. Counter 42 becomes "C42N" here,
    // and "C00042N" below with the pattern "00000".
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
    return ChargeSlipCounterOf(modStart::StationID);
}

SlipCounter LateChargeSlipCounter()
{
    return {QStringLiteral("STATION..tbNurseChargeSlip"), QStringLiteral("ChargeSlip"), {}};
}

QString LateChargeSlipNumber(qint64 counter)
{
    // FifteenCSlipFormat is not consulted, so late charges keep the "C" and "N" form even where
    // the station's own slips use the CSPrefix.
    const QString pattern = modStart::Parameters().NewCSlipFormat();
    return QStringLiteral("C") + (pattern.isEmpty() ? QString::number(counter) : FormatSlipPattern(counter, pattern))
           + QStringLiteral("N");
}

QString NoChargeSlipCounterText()
{
    return NoChargeSlipCounterText(modStart::StationID);
}

QString NoChargeSlipCounterText(const QString &stationID)
{
    return QStringLiteral("No chargeslip sequence number set for Station ") + stationID + u'.';
}

SlipCounter ChargeSlipCounterOf(const QString &stationID)
{
    if (modStart::Parameters().UsetbNurseChargeSlip())
        return {QStringLiteral("STATION..tbNurseChargeSlip"), QStringLiteral("ChargeSlip"), {}};
    return {QStringLiteral("STATION..tbNurseChargeSlipTerminal"), QStringLiteral("ChargeSlip"),
            db::Sql(QStringLiteral("StationID = ?"), {stationID})};
}

namespace SlipNumbers_detail {

// A statement on the counter's row: `head` + " WHERE " + the row's test.
db::Sql onCounterRow(const SlipCounter &counter, const QString &head, const QVariantList &values = {})
{
    // The values of the head come before those of the row test, matching the order of the
    // placeholders. With an empty test no WHERE is added and the statement covers the whole table,
    // which suits only a table of one row.
    db::Sql sql(head, values);
    if (!counter.where.text().isEmpty())
        sql.add(QStringLiteral(" WHERE ") + counter.where.text(), counter.where.values());
    return sql;
}

} // namespace SlipNumbers_detail

db::Sql ChargeSlipCounterQuestion()
{
    // The table comes from the fixed list above, never from input.
    const SlipCounter counter = StationSlipCounter();
    return SlipNumbers_detail::onCounterRow(counter, QStringLiteral("SELECT 1 FROM ") + counter.table);
}

bool HasChargeSlipCounter(db::Connection &database)
{
    return !database.query(ChargeSlipCounterQuestion()).eof();
}

bool HasSlipCounter(db::Connection &database, const SlipCounter &counter)
{
    // Stricter than HasChargeSlipCounter, which asks only for the row: a row whose counter is NULL
    // does not count here.
    return !ReadSlipCounter(database, counter).isNull();
}

db::Sql SlipCounterQuestion(const SlipCounter &counter)
{
    // The table and column come from the fixed list above, never from input.
    return SlipNumbers_detail::onCounterRow(counter, QStringLiteral("SELECT ") + counter.column + QStringLiteral(" FROM ")
                                                         + counter.table);
}

QVariant SlipCounterFrom(const db::Recordset &row)
{
    return row.eof() ? QVariant() : row.field(0);
}

QVariant ReadSlipCounter(db::Connection &database, const SlipCounter &counter)
{
    return SlipCounterFrom(database.query(SlipCounterQuestion(counter)));
}

std::optional<QString> StoreFreeChargeSlipNumber(const ui::WindowWork::Save &save, db::Connection &database,
                                                 const SlipCounter &counter,
                                                 const QString &typed,
                                                 const std::function<void(const QString &)> &advanced)
{
    return save.run(database, [&]() -> std::optional<QString> {
        // Without the row the number could neither be advanced nor stored.
        if (ReadSlipCounter(database, counter).isNull())
            return std::nullopt;
        QString number = typed.trimmed();
        // Used numbers are passed over; only the first free one is stored.
        while (modStart::RefNumExists(QStringLiteral("C") + number + QStringLiteral("N"))) {
            // Advancing goes through a number and so loses any leading zeros: if "C0099N" is
            // posted, "0099" becomes "100" and "C100N" is tested next. Blank text counts as 0 and
            // moves on to 1.
            number = lookups::numberText(ui::lineNumber(number).value_or(0) + 1);
            if (advanced)
                advanced(number);
        }
        database.execute(SlipNumbers_detail::onCounterRow(
            counter, QStringLiteral("UPDATE ") + counter.table + QStringLiteral(" SET ") + counter.column + QStringLiteral(" = ?"),
            {ui::boundNumber(ui::lineNumber(number).value_or(0))}));
        // The text is returned, not the stored value: a free "0099" comes back as typed while the
        // counter holds 99.
        return number;
    });
}

namespace SlipNumbers_detail {

// A number that reads blank, or that an earlier run of the save found on a
// posted slip, is passed over: the counter moves on past it.
QString takeFreeNumber(db::Connection &database, const SlipCounter &counter, QString (*compose)(qint64),
                       const QStringList &passed)
{
    QString number;
    do {
        // The slip takes one less than the answer, so 43 makes the slip of 42. This fits
        // StoreFreeChargeSlipNumber, which stores the first free number itself rather than the
        // last one used.
        const qint64 value = database.nextCounterValue(counter.table, counter.column, counter.where) - 1;
        number = compose(value).trimmed();
    } while (number.isEmpty() || passed.contains(number));
    return number;
}

// Never told: the save draws again past the number.
const QString kNumberTaken = QStringLiteral("The new number is on a posted slip already.");

} // namespace SlipNumbers_detail

QString TakeChargeSlipNumber(db::Connection &database, const QStringList &passed)
{
    // The counter and the composing function must be changed together, as both follow the same
    // settings.
    return SlipNumbers_detail::takeFreeNumber(database, StationSlipCounter(), &ChargeSlipNumber, passed);
}

QString TakeLateChargeSlipNumber(db::Connection &database, const QStringList &passed)
{
    return SlipNumbers_detail::takeFreeNumber(database, LateChargeSlipCounter(), &LateChargeSlipNumber, passed);
}

void RecheckNumberFree(db::Batch &writes, const db::Sql &used)
{
    // The text doubles as the mark by which WriteUnlessNumberTaken knows this refusal, so no other
    // refusal in the batch may use it.
    writes.refuseIfFound(used, SlipNumbers_detail::kNumberTaken);
}

void WriteUnlessNumberTaken(db::Batch &writes, const QString &number, NumberDraw &draw)
{
    // The batch forgets its statements as it sends them: a copy tells the
    // re-check's refusal from any other error.
    const db::Batch sent = writes;
    try {
        writes.run();
    } catch (const db::DbError &error) {
        // Any other error goes on to the caller unchanged, and the number is not noted as taken.
        if (sent.refusalOf(error) != SlipNumbers_detail::kNumberTaken)
            throw;
        // The counter's advance is undone with the transaction, so the next run would draw the
        // same number again. The draw is held outside the transaction and carries the number over
        // to that run.
        draw.passed << number;
        // Ends the save's transaction, nothing written: it runs again past
        // the number.
        throw NumberTaken{};
    }
}

} // namespace charges
