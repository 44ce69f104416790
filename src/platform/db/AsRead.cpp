#include "platform/db/AsRead.h"

#include "platform/db/DbError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>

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
    holdDigests(answered);
}

void AsRead::holdDigests(const Recordset &answered, int onlyRow)
{
    // A list read otherwise than with the question carries no digest: what
    // it showed cannot be held, and saving over it unheld would write over
    // another station's change unseen.
    const int column = answered.fieldIndex(kRowDigestColumn);
    if (column < 0 || (onlyRow >= 0 && onlyRow >= answered.recordCount()))
        throw DbError(m_subject + QStringLiteral(" was not read with the question that holds it."), m_question.text());
    m_comparesDigest = true;
    m_rowDigests.clear();
    if (onlyRow >= 0) {
        m_rows = {m_rows.value(onlyRow)};
        m_rowDigests << answered.value(onlyRow, column).toString().trimmed();
    } else {
        for (int row = 0; row < answered.recordCount(); ++row)
            m_rowDigests << answered.value(row, column).toString().trimmed();
    }
    m_digest = combinedDigest(m_rowDigests);
}

QString AsRead::combinedDigest(QStringList rowDigests)
{
    // The server's STRING_AGG ... WITHIN GROUP (ORDER BY) and HASHBYTES over
    // an nvarchar: hex digits sort alike under any collation, and the text
    // is hashed as UTF-16, low byte first.
    std::sort(rowDigests.begin(), rowDigests.end());
    const QString joined = rowDigests.join(u',');
    QByteArray bytes;
    bytes.reserve(joined.size() * 2);
    for (const QChar c : joined) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
}

Sql AsRead::digestQuestion() const
{
    return Sql(QStringLiteral("SELECT CONVERT(CHAR(64), HASHBYTES('SHA2_256', ISNULL(STRING_AGG(CONVERT(NVARCHAR(MAX), asRead.%1), N',') "
                              "WITHIN GROUP (ORDER BY asRead.%1), N'')), 2) FROM (%2) AS asRead")
                   .arg(kRowDigestColumn, m_question.text()),
               m_question.values());
}

AsRead::AsRead(QString subject, Sql question)
    : m_subject(std::move(subject)), m_question(std::move(question))
{
}

namespace {

/// The expression of a select-list item, without its "AS name".
QString expressionOf(const QString &item)
{
    static const QRegularExpression named(QStringLiteral("^(.*\\S)\\s+AS\\s+(\\[[^\\]]+\\]|\\w+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = named.match(item);
    return match.hasMatch() ? match.captured(1).trimmed() : item.trimmed();
}

/// The select-list items of `list`, split at its commas outside
/// parentheses, brackets and quotes: a window may name several columns in
/// one item ("A, B, C").
QStringList itemsOf(const QString &list)
{
    QStringList items;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            items << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << list.mid(start).trimmed();
    return items;
}

/// How many value markers `text` holds outside its quotes.
qsizetype markersIn(const QString &text)
{
    qsizetype count = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'?') {
            ++count;
        }
    }
    return count;
}

} // namespace

QString HeldRows::rowDigest() const
{
    // Each column as the server's own text of it, quoted (a quote inside
    // doubled) so that no column's text runs into the next one's; NULL is
    // "-", which no quoted text is.
    QStringList parts;
    for (const QString &listed : columns) {
        for (const QString &column : itemsOf(listed))
            parts << QStringLiteral("ISNULL(N'\"' + REPLACE(CONVERT(NVARCHAR(MAX), ") + expressionOf(column)
                         + QStringLiteral(", 126), N'\"', N'\"\"') + N'\"', N'-')");
    }
    return QStringLiteral("CONVERT(CHAR(64), HASHBYTES('SHA2_256', ") + parts.join(QStringLiteral(" + N',' + "))
           + QStringLiteral("), 2)");
}

/// The rows' FROM clause: the table under the lock, then its joins.
static QString lockedFrom(const HeldRows &rows)
{
    QString from = rows.table;
    if (!rows.alias.isEmpty())
        from += QStringLiteral(" AS ") + rows.alias;
    from += QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    if (!rows.joins.isEmpty())
        from += QLatin1Char(' ') + rows.joins;
    return from;
}

Sql HeldRows::lockedRead() const
{
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + lockedFrom(*this);
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return Sql(text, values);
}

Sql HeldRows::question() const
{
    // Read inside the save, the rows are held under an update lock until
    // its end, so that no other station writes them between the check and
    // the save's own statements; read as the window opens, the lock ends
    // with the statement.
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", ") + rowDigest()
                   + QStringLiteral(" AS ") + kRowDigestColumn + QStringLiteral(" FROM ") + lockedFrom(*this);
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    // A column whose expression binds values (a sum of a patient's bills)
    // binds them again in the digest, which repeats the columns.
    QVariantList bound = values;
    const qsizetype inColumns = std::min(markersIn(columns.join(QStringLiteral(", "))), values.size());
    for (qsizetype i = inColumns - 1; i >= 0; --i)
        bound.insert(inColumns, values.at(i));
    return Sql(text, bound);
}

AsRead::AsRead(const HeldRows &rows)
    : AsRead(rows.subject, rows.question())
{
    stampedBy(rows.who, rows.when);
    m_comparesDigest = true;
}

AsRead::AsRead(const HeldRows &rows, const Recordset &answered)
    : AsRead(rows.subject, rows.question(), answered)
{
    stampedBy(rows.who, rows.when);
    holdDigests(answered);
}

AsRead::AsRead(const HeldRows &rows, const Recordset &list, int row)
    : AsRead(rows.subject, rows.question(), list)
{
    stampedBy(rows.who, rows.when);
    holdDigests(list, row);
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
    if (m_comparesDigest) {
        const int column = now.fieldIndex(kRowDigestColumn);
        if (column < 0)
            return false;
        QStringList digests;
        for (int row = 0; row < now.recordCount(); ++row)
            digests << now.value(row, column).toString().trimmed();
        return combinedDigest(digests) == m_digest;
    }
    return sameRows(m_rows, now);
}

QList<qsizetype> AsRead::changedRows(const Recordset &now) const
{
    if (!m_comparesDigest)
        return unmatched(m_rows, now);
    const int column = now.fieldIndex(kRowDigestColumn);
    QStringList held = m_rowDigests;
    QList<qsizetype> left;
    for (int row = 0; row < now.recordCount(); ++row) {
        if (column < 0 || !held.removeOne(now.value(row, column).toString().trimmed()))
            left << row;
    }
    return left;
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
    const QList<qsizetype> changed = changedRows(now);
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
