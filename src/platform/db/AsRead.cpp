#include "platform/db/AsRead.h"

#include <QDateTime>
#include <QMetaType>

#include <algorithm>

namespace db {

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QDateTime || id == QMetaType::QDate;
}

QDateTime instantOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (isDate(value))
        return value.toDateTime();
    // The stand-in keeps a date as the text it was given.
    const QString text = value.toString().trimmed();
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime at = QDateTime::fromString(text, format);
        if (at.isValid())
            return at;
    }
    const QDateTime spaced = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (spaced.isValid())
        return spaced;
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString textOf(const QVariant &value)
{
    if (isDate(value) || (value.metaType().id() == QMetaType::QString && instantOf(value).isValid())) {
        const QDateTime at = instantOf(value);
        return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("MM/dd/yyyy"))
                                        : at.toString(QStringLiteral("MM/dd/yyyy h:mm AP"));
    }
    return value.toString().trimmed();
}

} // namespace

bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    if (isNumber(a) || isNumber(b)) {
        bool aIsNumber = false;
        bool bIsNumber = false;
        const double x = a.toString().trimmed().toDouble(&aIsNumber);
        const double y = b.toString().trimmed().toDouble(&bIsNumber);
        if (aIsNumber && bIsNumber)
            return x == y || qAbs(x - y) <= 1e-9 * std::max(qAbs(x), qAbs(y));
    }
    if (isDate(a) || isDate(b)) {
        const QDateTime x = instantOf(a);
        const QDateTime y = instantOf(b);
        if (x.isValid() && y.isValid())
            return x == y;
    }
    // The server's collation: no case, no trailing blanks.
    return trimmedRight(a.toString()).compare(trimmedRight(b.toString()), Qt::CaseInsensitive) == 0;
}

AsRead::AsRead(QString subject, Sql question, const Recordset &answered)
    : m_subject(std::move(subject)), m_question(std::move(question)), m_columns(answered.fieldNames())
{
    m_rows.reserve(answered.recordCount());
    for (const QVector<QVariant> &row : answered.rows())
        m_rows << QVariantList(row.cbegin(), row.cend());
}

AsRead::AsRead(const AsRead &read, const Recordset &answered)
    : AsRead(read.m_subject, read.m_question, answered)
{
    m_whoColumn = read.m_whoColumn;
    m_whenColumn = read.m_whenColumn;
}

AsRead::AsRead(QString subject, Sql question)
    : m_subject(std::move(subject)), m_question(std::move(question))
{
}

Sql HeldRows::question() const
{
    // Read inside the save, the rows are held under an update lock until
    // its end, so that no other station writes them between the check and
    // the save's own statements; read as the window opens, the lock ends
    // with the statement.
    QString from = table;
    if (!alias.isEmpty())
        from += QStringLiteral(" AS ") + alias;
    from += QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    if (!joins.isEmpty())
        from += QLatin1Char(' ') + joins;
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return Sql(text, values);
}

AsRead::AsRead(const HeldRows &rows)
    : AsRead(rows.subject, rows.question())
{
    stampedBy(rows.who, rows.when);
}

AsRead::AsRead(const HeldRows &rows, const Recordset &answered)
    : AsRead(rows.subject, rows.question(), answered)
{
    stampedBy(rows.who, rows.when);
}

AsRead &AsRead::stampedBy(QString whoColumn, QString whenColumn)
{
    m_whoColumn = std::move(whoColumn);
    m_whenColumn = std::move(whenColumn);
    return *this;
}

namespace {

bool sameRow(const QVariantList &held, const QVector<QVariant> &now)
{
    if (held.size() != now.size())
        return false;
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (!sameStoredValue(held.at(i), now.at(i)))
            return false;
    }
    return true;
}

/// The rows of `now` that no held row matches, each held row matched once.
QList<qsizetype> unmatched(const QList<QVariantList> &held, const Recordset &now)
{
    QList<bool> taken(held.size(), false);
    QList<qsizetype> left;
    for (qsizetype r = 0; r < now.rows().size(); ++r) {
        bool found = false;
        for (qsizetype h = 0; h < held.size() && !found; ++h) {
            if (!taken.at(h) && sameRow(held.at(h), now.rows().at(r))) {
                taken[h] = true;
                found = true;
            }
        }
        if (!found)
            left << r;
    }
    return left;
}

} // namespace

bool sameRows(const QList<QVariantList> &held, const Recordset &now)
{
    return now.recordCount() == held.size() && unmatched(held, now).isEmpty();
}

bool AsRead::sameAs(const Recordset &now) const
{
    return sameRows(m_rows, now);
}

QString AsRead::refusal() const
{
    return m_subject + QStringLiteral(" was changed at another station since this window read it. Nothing was saved.");
}

QString AsRead::changedWords(const Recordset &now) const
{
    // An entry held by its key and found no more was deleted, not changed:
    // the nurse is told so, as she would be at the entry's own deletion.
    if (!m_rows.isEmpty() && now.recordCount() == 0)
        return m_subject + QStringLiteral(" was deleted at another station since this window read it")
               + QStringLiteral(". Nothing was saved; your entries are still on the screen.");
    QString by;
    const QList<qsizetype> changed = unmatched(m_rows, now);
    if (!changed.isEmpty()) {
        const qsizetype row = changed.first();
        const QString who = m_whoColumn.isEmpty() ? QString() : textOf(now.value(int(row), m_whoColumn));
        const QString when = m_whenColumn.isEmpty() ? QString() : textOf(now.value(int(row), m_whenColumn));
        if (!who.isEmpty() && !when.isEmpty())
            by = QStringLiteral(" (by %1, %2)").arg(who, when);
        else if (!who.isEmpty())
            by = QStringLiteral(" (by %1)").arg(who);
        else if (!when.isEmpty())
            by = QStringLiteral(" (%1)").arg(when);
    }
    return m_subject + QStringLiteral(" was changed at another station since this window read it") + by
           + QStringLiteral(". Nothing was saved; your entries are still on the screen.");
}

} // namespace db
