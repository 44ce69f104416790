#include "platform/ui/RefusalWords.h"

#include "platform/db/InList.h"
#include "platform/ui/Convert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace ui {

namespace {

const QString kChangedSince = QStringLiteral(" was changed at another station since this window read it");
const QString kNothingSaved = QStringLiteral(". Nothing was saved");
/// So many lines of what is stored now, at most: the box stays on the
/// screen whole, whatever list was held.
constexpr int kMostLines = 10;

/// A marker standing for column `i` of a probe row.
QString marker(int i)
{
    return QStringLiteral("@@%1@@").arg(i);
}

QString shown(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("(blank)");
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime at = value.toDateTime();
        return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("MM/dd/yyyy"))
                                        : at.toString(QStringLiteral("MM/dd/yyyy h:mm AP"));
    }
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("(blank)") : text;
}

bool sameRow(const QVariantList &held, const QVector<QVariant> &now)
{
    if (held.size() != now.size())
        return false;
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (!db::sameStoredValue(held.at(i), now.at(i)))
            return false;
    }
    return true;
}

/// "Allergy: PEANUTS; Remarks: (blank)" for the columns `columns` of `row`.
QString columnsText(const QStringList &names, const QVector<QVariant> &row, const QList<int> &columns)
{
    QStringList parts;
    for (const int c : columns)
        parts << QStringLiteral("%1: %2").arg(names.value(c), shown(row.value(c)));
    return parts.join(QStringLiteral("; "));
}

} // namespace

QHash<QString, QString> employeeNames(db::Connection &connection, const QStringList &codes)
{
    QVariantList asked;
    QSet<QString> seen;
    for (const QString &code : codes) {
        const QString key = code.trimmed().toUpper();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        asked << code.trimmed();
    }
    QHash<QString, QString> names;
    if (asked.isEmpty())
        return names;
    // As the station's lists name the one who requested or issued a line.
    const db::Recordset found = db::queryInSlices(
        connection,
        QStringLiteral("SELECT EmployeeID, isnull(LastName + ', ' + FirstName, EmployeeID) AS Name "
                       "FROM PASSWORD..tbPasswordMaster WHERE EmployeeID IN ({in})"),
        asked);
    for (int r = 0; r < found.recordCount(); ++r) {
        const QString name = found.value(r, 1).toString().trimmed();
        if (!name.isEmpty())
            names.insert(found.value(r, 0).toString().trimmed().toUpper(), name);
    }
    return names;
}

StampColumns stampColumnsOf(const db::AsRead &held)
{
    // The held rows name their who/when columns to their own words only:
    // a probe row of markers, told as a change, shows which they are.
    const QStringList columns = held.columns();
    QVector<QVariant> probeRow;
    for (int i = 0; i < columns.size(); ++i)
        probeRow << QVariant(marker(i));
    const db::AsRead empty(held, db::Recordset(columns, {}));
    const QString words = empty.changedWords(db::Recordset(columns, {probeRow}));
    StampColumns stamps;
    static const QRegularExpression by(QStringLiteral("\\((by @@(\\d+)@@)?(, )?(@@(\\d+)@@)?\\)"));
    const QRegularExpressionMatch match = by.match(words);
    if (match.hasMatch()) {
        if (!match.captured(2).isEmpty())
            stamps.who = match.captured(2).toInt();
        if (!match.captured(5).isEmpty())
            stamps.when = match.captured(5).toInt();
    }
    return stamps;
}

db::Recordset withNames(const db::Recordset &now, int who, const QHash<QString, QString> &names)
{
    if (who < 0 || who >= now.fieldCount() || names.isEmpty())
        return now;
    QVector<QVector<QVariant>> rows = now.rows();
    for (QVector<QVariant> &row : rows) {
        const QString name = names.value(row.value(who).toString().trimmed().toUpper());
        if (!name.isEmpty())
            row[who] = name;
    }
    return db::Recordset(now.fieldNames(), rows);
}

QString changedText(const db::AsRead &held, const db::Recordset &now, bool byKey)
{
    if (byKey && now.fieldCount() > 0 && now.recordCount() == 0)
        return held.subject()
               + QStringLiteral(" was deleted at another station since this window read it. Nothing was saved; "
                                "your entries are still on the screen.");
    return held.changedWords(now);
}

QString storedNowText(const db::AsRead &held, const db::Recordset &now)
{
    const QStringList names = held.columns();
    if (names.isEmpty() || now.fieldCount() != names.size())
        return {};
    const StampColumns stamps = stampColumnsOf(held);
    QList<int> told;
    for (int c = 0; c < names.size(); ++c) {
        if (c != stamps.who && c != stamps.when && names.at(c) != db::kRowDigestColumn)
            told << c;
    }
    // The rows on either side that the other does not hold, each matched once.
    const QList<QVariantList> &heldRows = held.rows();
    QList<bool> heldTaken(heldRows.size(), false);
    QList<int> added;
    for (int r = 0; r < now.recordCount(); ++r) {
        bool found = false;
        for (qsizetype h = 0; h < heldRows.size() && !found; ++h) {
            if (!heldTaken.at(h) && sameRow(heldRows.at(h), now.rows().at(r))) {
                heldTaken[h] = true;
                found = true;
            }
        }
        if (!found)
            added << r;
    }
    QList<int> gone;
    for (qsizetype h = 0; h < heldRows.size(); ++h) {
        if (!heldTaken.at(h))
            gone << int(h);
    }
    QStringList lines;
    const qsizetype paired = std::min(added.size(), gone.size());
    for (qsizetype i = 0; i < paired; ++i) {
        const QVariantList &was = heldRows.at(gone.at(i));
        const QVector<QVariant> &is = now.rows().at(added.at(i));
        QList<int> differ;
        // A column she would see the same (NULL and blank are both
        // "(blank)") is not a change she can act on.
        for (const int c : told) {
            if (!db::sameStoredValue(was.value(c), is.value(c)) && shown(was.value(c)) != shown(is.value(c)))
                differ << c;
        }
        // A line of a list is named by its first column, so that she knows
        // which line the change is on.
        if (!differ.isEmpty() && heldRows.size() > 1 && !differ.contains(told.first()))
            differ.prepend(told.first());
        if (!differ.isEmpty())
            lines << columnsText(names, is, differ);
    }
    // A row added or gone is told by what it holds: its blank columns are
    // nothing she could act on, and would bury the one that is filled.
    const auto filled = [&](const QVector<QVariant> &row) {
        QList<int> columns;
        for (const int c : told) {
            if (shown(row.value(c)) != QLatin1String("(blank)"))
                columns << c;
        }
        return columns;
    };
    for (qsizetype i = paired; i < added.size(); ++i) {
        const QVector<QVariant> &row = now.rows().at(added.at(i));
        if (const QList<int> columns = filled(row); !columns.isEmpty())
            lines << QStringLiteral("Added: ") + columnsText(names, row, columns);
    }
    for (qsizetype i = paired; i < gone.size(); ++i) {
        const QVariantList &was = heldRows.at(gone.at(i));
        const QVector<QVariant> row(was.cbegin(), was.cend());
        if (const QList<int> columns = filled(row); !columns.isEmpty())
            lines << QStringLiteral("No longer stored: ") + columnsText(names, row, columns);
    }
    if (lines.isEmpty())
        return {};
    if (lines.size() > kMostLines) {
        const qsizetype more = lines.size() - kMostLines;
        lines.resize(kMostLines);
        lines << QStringLiteral("and %1 more rows.").arg(more);
    }
    return QStringLiteral("Stored now:") + kCrLf + lines.join(kCrLf);
}

QString stampText(const db::HeldRows &stamped, const db::Recordset &rows)
{
    if (rows.recordCount() == 0 || (stamped.who.isEmpty() && stamped.when.isEmpty()))
        return {};
    // The same words as a held read's change tell who and when.
    const db::AsRead probe(stamped, db::Recordset(rows.fieldNames(), {}));
    const QString words = probe.changedWords(db::Recordset(rows.fieldNames(), {rows.rows().first()}));
    const qsizetype from = words.indexOf(kChangedSince);
    const qsizetype to = words.indexOf(kNothingSaved);
    if (from < 0 || to < 0)
        return {};
    return words.mid(from + kChangedSince.size(), to - from - kChangedSince.size());
}

} // namespace ui
