/*
 * Turns a report definition and its parameter values into content blocks: headings, texts, forms
 * and tables with their totals. Setting values converts them to their parameters' types and drops
 * both the finished content and the rows read beforehand. The next content() reads the queries, in
 * one batch when several are unread, lays the report out and keeps the result. Rows read ahead
 * wait in m_read under body and query name, where body -1 is the main report and subreports count
 * from 0. readTogether() and ReadAlong fill the same store for several reports, so values must be
 * set before they run.
 */
#include "platform/report/Report.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/RichTextBox.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace report {

namespace {

// Reads a date from a date value or from text; an invalid answer means none was found. The formats
// are tried in order and the first that fits the whole text wins. Dates with slashes that do not
// begin with the year are read month first: "03/04/2026" is March 4.
QDateTime dateTimeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        for (const QString &format :
             {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
              QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
              QStringLiteral("MM/dd/yyyy hh:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm:ss AP"),
              QStringLiteral("MM/dd/yyyy"), QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy/MM/dd")}) {
            const QDateTime parsed = QDateTime::fromString(text, format);
            if (parsed.isValid())
                return parsed;
        }
        return {};
    }
    default:
        return {};
    }
}

/// A date and time stored as text in the database's own form
/// ("2026-11-01 06:00:00.000"), read as the clock it shows: printed values
/// need no time zone, and going through one costs a look at the zone files
/// for every cell of a long report. Invalid when the text has another form.
QDateTime storedDateTime(QStringView text)
{
    // Answers -1 at the first character that is no digit. A month, day, hour, minute or second of
    // -1 then fails the isValid() checks below, so these need no check of their own.
    const auto number = [&text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (!text[i].isDigit())
                return -1;
            value = value * 10 + text[i].digitValue();
        }
        return value;
    };
    // The length is checked first, because the characters at 4 and 7 are read without a bounds
    // check.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (text.size() < 16 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':')
        return {};
    int seconds = 0;
    int milliseconds = 0;
    if (text.size() > 16) {
        if (text.size() < 19 || text[16] != u':')
            return {};
        seconds = number(17, 2);
        if (text.size() > 19) {
            // Fractions of a second: the first three digits count.
            const qsizetype digits = text.size() - 20;
            // All the digits are checked though only three are used, so "06:00:00.123x" is
            // refused. Nine digits at most keep the value within an int.
            if (text[19] != u'.' || digits < 1 || digits > 9 || number(20, digits) < 0)
                return {};
            milliseconds = number(20, std::min<qsizetype>(digits, 3));
            // Short fractions are scaled up to milliseconds: ".5" is read as 5 and becomes 50,
            // then 500. With three digits or more the loop does nothing.
            for (qsizetype i = digits; i < 3; ++i)
                milliseconds *= 10;
        }
    }
    const QTime time(number(11, 2), number(14, 2), seconds, milliseconds);
    if (!time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// Bool is not among these types; convert() turns it into 1 or 0 before it asks here.
bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Looks a name up in one row of a recordset (case-insensitive).
struct RowView
{
    const db::Recordset *rows = nullptr;
    int row = -1;

    // No value means that there is no row or no such field; a null QVariant means that the field
    // is there but empty. Callers rely on the difference: only a missing field falls back to the
    // parameter of that name.
    std::optional<QVariant> value(const QString &name) const
    {
        if (!rows || row < 0)
            return std::nullopt;
        const int column = rows->fieldIndex(name);
        if (column < 0)
            return std::nullopt;
        return rows->value(row, column);
    }
};

} // namespace

// The text a value prints as. A null prints as nothing, whatever the format. A value that does not
// fit a date or number format prints as it stands instead of raising an error, so one odd cell
// does not stop a report. With no format, or one not known here, the value's type decides, and a
// date held as text is not rewritten.
QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    const QString f = format.toLower();
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (f == u"date" || f == u"datetime" || f == u"time") {
        QDateTime when;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // The database's own form is tried first because it is cheap; other forms, and real
            // date values, go through dateTimeOf().
            when = storedDateTime(QStringView(text).trimmed());
        }
        if (!when.isValid())
            when = dateTimeOf(value);
        if (!when.isValid())
            return value.toString();
        if (f == u"date")
            return when.toString(QStringLiteral("MM/dd/yyyy"));
        if (f == u"time")
            return when.toString(QStringLiteral("hh:mm AP"));
        return when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    }
    if (f == u"money" || f == u"number") {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // 1234.5 prints as "1,234.50" for money; for number 1234.6 prints as "1,235".
        return f == u"money" ? english.toString(number, 'f', 2) : english.toString(number, 'f', 0);
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        // Midnight is taken to mean a date without a time, so an event at exactly 00:00 prints its
        // date alone unless the format is "datetime".
        return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("MM/dd/yyyy"))
                                          : when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as "0.3".
    // The group commas are taken out, so a plain number such as 1234.5 keeps its bare digits.
    if (value.typeId() == QMetaType::Double)
        return english.toString(value.toDouble(), 'g', 15).remove(u',');
    // A reading stored as rich text prints as what it says.
    return ui::readablePlainText(value.toString());
}

Report::Report(ReportDefinition definition) : m_definition(std::move(definition))
{
    // Each body gets one null value per parameter from the start, so a report can be laid out with
    // nothing set, and valuesOf() may index the values by parameter.
    m_main.values.resize(m_definition.parameters.size());
    m_subreports.resize(m_definition.subreports.size());
    for (int i = 0; i < m_definition.subreports.size(); ++i)
        m_subreports[i].values.resize(m_definition.subreports[i].parameters.size());
}

std::shared_ptr<Report> Report::open(const QString &requestedPath)
{
    const QString file = locateDefinition(requestedPath);
    if (file.isEmpty())
        throw db::DbError(QStringLiteral("The report file %1 was not found.").arg(requestedPath), requestedPath);
    auto report = std::make_shared<Report>(loadDefinition(file));
    // The path is kept as the caller gave it, not as it was located, since later errors name it as
    // their source.
    report->m_requestedPath = requestedPath;
    return report;
}

QString Report::title() const
{
    return m_definition.title.isEmpty() ? m_definition.name : m_definition.title;
}

void Report::setHeaderTexts(const QString &companyName, const QString &companyAddress)
{
    m_companyName = companyName;
    m_companyAddress = companyAddress;
    // Only the layout is dropped. The header texts go into no query, so rows read beforehand stay
    // good.
    m_content.reset();
}

// Brings a caller's value to the type its parameter declares. Null stays null, which is how an
// unset parameter is held. A date or number that cannot be read raises a DbError here, before any
// query is bound with it.
QVariant Report::convert(const ParameterDef &parameter, const QVariant &value)
{
    if (value.isNull())
        return {};
    const auto wrongType = [&parameter, &value]() {
        return db::DbError(QStringLiteral("The value \"%1\" does not fit the report parameter %2.")
                               .arg(value.toString(), parameter.name));
    };
    switch (parameter.type) {
    case ParameterType::Text:
        // A date given to a text parameter becomes the text a report prints, such as "03/04/2026",
        // not the ISO form QVariant would make of it.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return formatValue(value, {});
        return value.toString();
    case ParameterType::Date: {
        // Callers pass what the date dialogs answered (text) or a date; an
        // empty text means no date, as a closed dialog leaves it.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        const QDateTime when = dateTimeOf(value);
        if (!when.isValid())
            throw wrongType();
        // A value at midnight is bound as a date alone: "03/04/2026" becomes a QDate, while
        // "2026-03-04 14:30" stays a QDateTime.
        return when.time() == QTime(0, 0) ? QVariant(when.date()) : QVariant(when);
    }
    case ParameterType::Number: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        // Numbers keep their own type, because a large 64-bit integer would lose digits as a
        // double.
        if (isNumeric(value))
            return value;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw wrongType();
        return number;
    }
    }
    return value;
}

void Report::assign(const BodyDef &body, Values &target, const QVariantList &values)
{
    // Value i belongs to parameter i; extra values are ignored and missing
    // ones leave their parameter unset, as the callers were written for.
    QVector<QVariant> converted(body.parameters.size());
    for (int i = 0; i < body.parameters.size() && i < values.size(); ++i)
        converted[i] = convert(body.parameters[i], values[i]);
    target.values = converted;
    // Both have to go: the content shows the old values and the rows were read with them. The rows
    // of all bodies are dropped, not just this one's, because a subreport may have been bound to a
    // main value that has now changed.
    m_content.reset();
    m_read.clear();
}

void Report::setParameterValues(const QVariantList &values)
{
    assign(m_definition, m_main, values);
}

void Report::setSubreportParameterValues(const QString &name, const QVariantList &values)
{
    const BodyDef *sub = m_definition.subreport(name);
    if (!sub)
        throw db::DbError(QStringLiteral("The report %1 has no subreport %2.").arg(m_definition.name, name),
                          m_requestedPath);
    assign(*sub, m_subreports[int(sub - m_definition.subreports.data())], values);
}

QVariant Report::parameterValue(const QString &name) const
{
    const int index = m_definition.parameterIndex(name);
    return index < 0 ? QVariant() : m_main.values.value(index);
}

// Answers the values as they were set; those that valuesOf() takes over from the main report are
// not among them. An unknown subreport gives an empty list.
QVariantList Report::subreportParameterValues(const QString &name) const
{
    const BodyDef *sub = m_definition.subreport(name);
    if (!sub)
        return {};
    return QVariantList(m_subreports[int(sub - m_definition.subreports.data())].values.begin(),
                        m_subreports[int(sub - m_definition.subreports.data())].values.end());
}

// Lays the report out on the first call and answers the same content until a setter drops it, so
// the reference must not be held across a setter. When the layout fails, m_content stays empty and
// the next call tries again.
const ReportContent &Report::content()
{
    if (!m_content) {
        // A report of several queries (its subreports') reads them in one
        // round trip rather than one trip each. A statement the database
        // refuses is read again alone, which tells its own error as before;
        // a wait the nurse stopped is not made again query by query.
        if (unreadQueries().size() > 1) {
            try {
                readAhead({this});
            } catch (const db::DbError &error) {
                if (error.fault() == db::DbError::Fault::Stopped)
                    throw;
            }
        }
        // Taken once per layout and before it starts, so that {@PrintDate} is the same throughout
        // a report laid out around midnight.
        m_printDate = QDateTime::currentDateTime();
        m_content = build();
        // Rows read beforehand serve one laying out, as a query runs once.
        m_read.clear();
    }
    return *m_content;
}

const BodyDef &Report::bodyAt(int body) const
{
    return body < 0 ? m_definition : m_definition.subreports[body];
}

Report::Values Report::valuesOf(int body) const
{
    if (body < 0)
        return m_main;
    const BodyDef &sub = m_definition.subreports[body];
    // A copy is filled in, never the stored values: the subreport's own stay null and follow the
    // main report again when its values change.
    Values values = m_subreports[body];
    // A subreport value that was not given follows the main report's
    // parameter of the same name (a linked parameter).
    for (int p = 0; p < sub.parameters.size(); ++p) {
        // A null the caller passed on purpose counts as not given too, so it cannot shield a
        // subreport from the main report's value.
        if (values.values[p].isNull()) {
            const int mainIndex = m_definition.parameterIndex(sub.parameters[p].name);
            // The main value is converted once more, because the subreport may declare the
            // parameter with another type; this can raise a DbError.
            if (mainIndex >= 0)
                values.values[p] = convert(sub.parameters[p], m_main.values.value(mainIndex));
        }
    }
    return values;
}

QString Report::readKey(int body, const QString &queryName)
{
    // The body is part of the key because a main report and a subreport may use one query name for
    // different texts and values: "-1:patients" and "0:patients" are kept apart.
    return QString::number(body) + u':' + queryName.toLower();
}

// Rewrites a query for the database: "Ward = {?Ward} AND Day = {?Day}" becomes "Ward = ? AND Day =
// ?" with two values in that order. A parameter named twice is bound twice.
db::Sql Report::bound(const BodyDef &body, const Values &values, const QString &queryName)
{
    // The {?name} references are bound in order, never pasted in.
    static const QRegularExpression parameterRef(QStringLiteral("\\{\\?([^}]+)\\}"));
    const QString tsql = body.queryText(queryName);
    QString text;
    qsizetype last = 0;
    auto match = parameterRef.globalMatch(tsql);
    QVariantList boundValues;
    while (match.hasNext()) {
        const auto m = match.next();
        text += tsql.mid(last, m.capturedStart() - last) + u'?';
        // A value is added for each "?" even when the name is unknown: a negative index makes
        // value() answer a null, so marks and values stay equal in number.
        boundValues << values.values.value(body.parameterIndex(m.captured(1).trimmed()));
        last = m.capturedEnd();
    }
    text += tsql.mid(last);
    return db::Sql(text, boundValues);
}

// Lists the queries in the order of bodies and sections, each once even when several sections
// share it. Queries whose rows already wait in m_read are left out, so reading ahead twice asks
// only for what is still missing.
QVector<Report::QueryRef> Report::unreadQueries() const
{
    QVector<QueryRef> queries;
    QSet<QString> seen;
    for (int body = -1; body < m_definition.subreports.size(); ++body) {
        for (const SectionDef &section : bodyAt(body).sections) {
            const QString name = section.kind == SectionDef::Kind::Table  ? section.table.query
                                 : section.kind == SectionDef::Kind::Form ? section.form.query
                                                                          : QString();
            const QString key = readKey(body, name);
            if (name.isEmpty() || seen.contains(key) || m_read.contains(key))
                continue;
            seen.insert(key);
            queries << QueryRef{body, name};
        }
    }
    return queries;
}

// Reading together only saves round trips. readAhead() stores rows after the whole batch has
// answered, so a failure leaves every report as it was and its content() still works by itself.
void readTogether(const std::vector<Report *> &reports)
{
    try {
        Report::readAhead(reports);
    } catch (const db::DbError &) {
        // Each report reads again and tells its own failure.
    }
}

void Report::readAhead(const std::vector<Report *> &reports)
{
    std::vector<std::pair<Report *, Report::QueryRef>> asked;
    db::Batch batch(db::shared());
    for (Report *report : reports) {
        // A report already laid out needs no rows; its content would not be built again from them.
        if (!report || report->m_content)
            continue;
        for (const Report::QueryRef &query : report->unreadQueries()) {
            batch.add(Report::bound(report->bodyAt(query.body), report->valuesOf(query.body), query.name));
            asked.emplace_back(report, query);
        }
    }
    if (asked.empty())
        return;
    // Results are matched to queries by position alone, so `asked` must grow in step with the
    // batch. When the numbers differ nothing is stored and each report reads for itself.
    const QList<db::Recordset> results = batch.runResults();
    // Rows that cannot be told to their query are not guessed at.
    if (results.size() != qsizetype(asked.size()))
        return;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto &[report, query] = asked[i];
        report->m_read.insert(Report::readKey(query.body, query.name), results[qsizetype(i)]);
    }
}

// Adds the report's unread queries to a batch that the caller owns and runs. The report is
// remembered by its address, so it must live until keep(). Its values must not change in between
// either, or keep() would store rows that were read with the old ones.
void ReadAlong::ask(db::Batch &batch, Report &report)
{
    if (report.m_content)
        return;
    for (const Report::QueryRef &query : report.unreadQueries()) {
        batch.add(Report::bound(report.bodyAt(query.body), report.valuesOf(query.body), query.name));
        m_asked.push_back({&report, query.body, query.name});
    }
}

// `first` is the place of this object's first answer among the batch's results. With two other
// statements added ahead of it, `first` is 2 and query i finds its rows at 2 + i. When there are
// too few results nothing is stored and the reports read for themselves.
void ReadAlong::keep(const QList<db::Recordset> &results, qsizetype first)
{
    if (first < 0 || results.size() < first + answers())
        return;
    for (std::size_t i = 0; i < m_asked.size(); ++i) {
        const Asked &asked = m_asked[i];
        asked.report->m_read.insert(Report::readKey(asked.body, asked.name), results[first + qsizetype(i)]);
    }
}

ReportContent Report::build()
{
    ReportContent content;
    // The main report comes first and the subreports follow in the definition's order, all in one
    // list of blocks. A block's place therefore depends on everything laid out before it.
    buildBody(m_definition, m_main, content, true);
    for (int i = 0; i < m_definition.subreports.size(); ++i)
        buildBody(m_definition.subreports.at(i), valuesOf(i), content, false);
    return content;
}

void Report::buildBody(const BodyDef &body, const Values &values, ReportContent &content, bool isMain)
{
    // Each query runs once (unless its rows were read beforehand).
    const int bodyIndex = isMain ? -1 : int(&body - m_definition.subreports.constData());
    QHash<QString, db::Recordset> results;
    // The answer points into `results`, where a later insert may move the entries. Each section
    // asks once and has finished with its rows before the next one asks.
    const auto rowsOf = [&](const QString &queryName) -> const db::Recordset * {
        if (queryName.isEmpty())
            return nullptr;
        const QString key = readKey(bodyIndex, queryName);
        auto it = results.find(key);
        if (it != results.end())
            return &it.value();
        // The rows are moved out of m_read, and `results` keeps them for other sections of this
        // body that use the same query.
        if (m_read.contains(key))
            return &results.insert(key, m_read.take(key)).value();
        return &results.insert(key, db::shared().query(bound(body, values, queryName))).value();
    };

    static const QRegularExpression reference(QStringLiteral("\\{([?@]?)([^}]+)\\}"));
    // Fills the references of a text: {@Name} is one of the report's own texts, {?Name} a
    // parameter, and {Name} a field of the row or else a parameter. A name that matches nothing
    // prints as nothing, so a misspelt one leaves a gap and no error.
    const auto expand = [&](const QString &pattern, const RowView &row,
                            const std::function<std::optional<QString>(const QString &)> &extra = {}) {
        QString out;
        qsizetype last = 0;
        auto it = reference.globalMatch(pattern);
        while (it.hasNext()) {
            const auto m = it.next();
            out += pattern.mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            const QString kind = m.captured(1);
            const QString name = m.captured(2).trimmed();
            if (kind == u"@") {
                if (name.compare(u"CompanyName", Qt::CaseInsensitive) == 0)
                    out += isMain ? m_companyName : QString(); // subreports get no header texts
                else if (name.compare(u"CompanyAddress", Qt::CaseInsensitive) == 0)
                    out += isMain ? m_companyAddress : QString();
                else if (name.compare(u"Title", Qt::CaseInsensitive) == 0)
                    out += body.title.isEmpty() ? title() : body.title;
                else if (name.compare(u"PrintDate", Qt::CaseInsensitive) == 0)
                    out += m_printDate.toString(QStringLiteral("MM/dd/yyyy"));
                continue;
            }
            if (kind.isEmpty()) {
                if (extra) {
                    if (auto text = extra(name)) {
                        out += *text;
                        continue;
                    }
                }
                // A field that exists but is null ends the search too and prints empty; a
                // parameter of the same name is not used in its place.
                if (auto value = row.value(name)) {
                    out += formatValue(*value, {});
                    continue;
                }
            }
            // {?name}, or a plain name that is no field: the parameter.
            const int index = body.parameterIndex(name);
            if (index >= 0)
                out += formatValue(values.values.value(index), {});
        }
        out += pattern.mid(last);
        return out;
    };

    // A heading line made of values that are all empty (a period not given)
    // is left out, not printed as the bare punctuation between them.
    const auto valuesAllEmpty = [&](const QString &line) {
        // With neither date given, "{?From} - {?To}" would print a lone "-", so the line goes;
        // with one of them given it stays. A line without references is fixed text and is kept.
        auto it = reference.globalMatch(line);
        if (!it.hasNext())
            return false;
        while (it.hasNext()) {
            if (!expand(it.next().captured(0), {}).trimmed().isEmpty())
                return false;
        }
        return true;
    };
    if (!body.header.isEmpty()) {
        ContentBlock heading;
        heading.kind = isMain ? ContentBlock::Kind::Heading : ContentBlock::Kind::Title;
        for (const QString &line : body.header) {
            const QString text = expand(line, {}).trimmed();
            if (!text.isEmpty() && !valuesAllEmpty(line))
                heading.lines << text;
        }
        // When all the lines fell away there is no heading at all; the body's title does not take
        // their place.
        if (!heading.lines.isEmpty())
            content.blocks << heading;
    } else if (!isMain && !body.title.isEmpty()) {
        // A subreport without header lines opens with its title alone. A main report without them
        // gets no heading.
        ContentBlock heading;
        heading.kind = ContentBlock::Kind::Title;
        heading.lines << body.title;
        content.blocks << heading;
    }

    // A form or table that opens the body under a heading ending with its
    // own title (most definitions title both) prints that title once.
    const auto repeatsHeading = [&content](const QString &title) {
        // Just the block directly above is looked at, so the same title further down prints again.
        // A table left out as empty adds no block, and the section after it still counts as the
        // opening one.
        if (title.trimmed().isEmpty() || content.blocks.isEmpty())
            return false;
        const ContentBlock &above = content.blocks.last();
        return (above.kind == ContentBlock::Kind::Heading || above.kind == ContentBlock::Kind::Title) &&
               !above.lines.isEmpty() && above.lines.last().compare(title.trimmed(), Qt::CaseInsensitive) == 0;
    };

    for (const SectionDef &section : body.sections) {
        switch (section.kind) {
        case SectionDef::Kind::Text: {
            ContentBlock block;
            block.kind = ContentBlock::Kind::Text;
            // There is no row here, so a plain {Name} can only be a parameter.
            block.lines << expand(section.text, {});
            content.blocks << block;
            break;
        }
        case SectionDef::Kind::Form: {
            const FormDef &def = section.form;
            const db::Recordset *rows = rowsOf(def.query);
            // A per-row form prints one copy for each row, and still one when there are none, so
            // that a blank form can be filled in by hand. Other forms print once, from the first
            // row.
            const int copies = (rows && def.perRow) ? std::max(1, rows->recordCount()) : 1;
            for (int r = 0; r < copies; ++r) {
                // Row -1 makes each field lookup answer "no such field", so names fall back to the
                // parameters or stay blank.
                const RowView row{rows, (rows && rows->recordCount() > r) ? r : -1};
                ContentBlock block;
                block.kind = ContentBlock::Kind::Form;
                block.form.title = expand(def.title, row);
                if (repeatsHeading(block.form.title))
                    block.form.title.clear();
                block.form.columns = def.columns;
                for (const FormFieldDef &field : def.fields) {
                    QString text;
                    // A field with a brace in it is a pattern, and the field's format is not
                    // applied to it. Any other is the name of a field in the row, or else of a
                    // parameter, and is printed in the format.
                    if (field.field.contains(u'{'))
                        text = expand(field.field, row);
                    else if (auto value = row.value(field.field))
                        text = formatValue(*value, field.format);
                    else
                        text = formatValue(values.values.value(body.parameterIndex(field.field)), field.format);
                    block.form.fields.append({field.label, text});
                }
                for (const QString &paragraph : def.paragraphs)
                    block.form.paragraphs << expand(paragraph, row);
                // A caption may name who signs, from the row: "Nurse on duty: {Nurse}".
                for (const QString &signature : def.signatures)
                    block.form.signatures << expand(signature, row);
                content.blocks << block;
            }
            break;
        }
        case SectionDef::Kind::Table: {
            const TableDef &def = section.table;
            const db::Recordset *rows = rowsOf(def.query);
            // This leaves out the title as well. Without omitEmpty an empty table keeps its block,
            // with its title and emptyText.
            if (def.omitEmpty && (!rows || rows->recordCount() == 0))
                break;
            ContentBlock block;
            block.kind = ContentBlock::Kind::Table;
            TableBlock &table = block.table;
            table.title = expand(def.title, {});
            if (repeatsHeading(table.title))
                table.title.clear();
            table.columns = def.columns;
            table.emptyText = def.emptyText;

            const int columnCount = int(def.columns.size());
            const int levels = int(def.groups.size());
            QVector<int> totalColumns;
            for (int c = 0; c < columnCount; ++c) {
                if (def.totals.contains(def.columns[c].field, Qt::CaseInsensitive))
                    totalColumns << c;
            }
            // A count caption alone is reason enough for total rows, even when no column is
            // summed.
            const bool wantTotals = !totalColumns.isEmpty() || !def.countCaption.isEmpty();
            // The first column that carries no sum holds the row's caption.
            int captionColumn = 0;
            // With columns Name, Qty and Price and a sum on Qty, the caption stands under Name. If
            // Name were summed too it would move to Price; if all are summed, captionColumn equals
            // columnCount and no caption is printed.
            while (captionColumn < columnCount && totalColumns.contains(captionColumn))
                ++captionColumn;

            struct Running
            {
                QVector<double> sums;
                int count = 0;
            };
            // Entry 0 runs over the whole table and entry level + 1 over the open group of that
            // level, so two group levels need three entries.
            QVector<Running> running(levels + 1, Running{QVector<double>(columnCount, 0.0), 0});
            QStringList currentKeys(levels);
            bool first = true;
            int topGroups = 0;

            const auto totalRow = [&](TableRow::Kind kind, int level, const Running &sums, const QString &label) {
                TableRow row;
                row.kind = kind;
                row.level = level;
                row.cells = QStringList(columnCount);
                for (int c = 0; c < columnCount; ++c)
                    row.values << QVariant();
                for (int c : totalColumns) {
                    // A summed column without a format prints its total as money: its cells may
                    // show 12 while the total shows 12.00.
                    const QString format = def.columns[c].format.isEmpty() ? QStringLiteral("money") : def.columns[c].format;
                    row.cells[c] = formatValue(sums.sums[c], format);
                    row.values[c] = sums.sums[c];
                }
                if (captionColumn < columnCount) {
                    QString text = label;
                    // The count caption replaces the label in subtotals and grand total alike:
                    // "{count} patients" over three rows gives "3 patients".
                    if (!def.countCaption.isEmpty())
                        text = QString(def.countCaption).replace(QStringLiteral("{count}"), QString::number(sums.count));
                    row.cells[captionColumn] = text;
                    row.values[captionColumn] = text;
                }
                table.rows << row;
            };
            const auto closeGroups = [&](int fromLevel) {
                // Goes from the innermost level outwards, so a room's subtotal stands above that
                // of its ward.
                for (int level = levels - 1; level >= fromLevel; --level) {
                    if (wantTotals)
                        totalRow(TableRow::Kind::Subtotal, level, running[level + 1], QStringLiteral("Subtotal"));
                }
            };

            const int rowCount = rows ? rows->recordCount() : 0;
            // Where each column's field stands in the rows, found once per table.
            QVector<int> fieldColumns(columnCount, -1);
            // A field the rows do not have keeps a negative index, and its column prints empty
            // cells.
            for (int c = 0; rows && c < columnCount; ++c)
                fieldColumns[c] = rows->fieldIndex(def.columns[c].field);
            for (int r = 0; r < rowCount; ++r) {
                const RowView row{rows, r};
                // Finds the outermost level whose key differs from the row before; `levels` means
                // none does. That level and all inside it open anew, so going from ward A, room 1
                // to ward B, room 1 starts a new room as well. Since neighbouring rows are
                // compared, the query must sort by the group fields, or one group appears in
                // several pieces.
                int changed = levels;
                for (int level = 0; level < levels; ++level) {
                    const QString key = formatValue(row.value(def.groups[level].field).value_or(QVariant()), {});
                    // `first` is needed because the keys start out empty: a first row with an
                    // empty group value would otherwise open no group.
                    if (first || key != currentKeys[level]) {
                        changed = level;
                        break;
                    }
                }
                if (changed < levels) {
                    if (changed == 0)
                        ++topGroups;
                    // The subtotals are written before the loop below sets the sums of these
                    // levels back to zero.
                    if (!first)
                        closeGroups(changed);
                    for (int level = changed; level < levels; ++level) {
                        currentKeys[level] = formatValue(row.value(def.groups[level].field).value_or(QVariant()), {});
                        running[level + 1] = Running{QVector<double>(columnCount, 0.0), 0};
                        TableRow group;
                        group.kind = TableRow::Kind::Group;
                        group.level = level;
                        // The caption is filled from the group's first row, so a field that varies
                        // within the group shows only that row's value.
                        group.caption = expand(def.groups[level].caption, row);
                        table.rows << group;
                    }
                }
                first = false;

                TableRow data;
                for (int c = 0; c < columnCount; ++c) {
                    const QVariant value = fieldColumns[c] < 0 ? QVariant() : rows->value(r, fieldColumns[c]);
                    data.cells << formatValue(value, def.columns[c].format);
                    data.values << value;
                }
                table.rows << data;
                // Every row counts towards the whole table and each open group at once; no sum is
                // derived from another.
                for (int level = 0; level <= levels; ++level) {
                    ++running[level].count;
                    // The stored values are added, not the printed cells: two amounts of 1.004
                    // print as 1.00 each and total 2.01. A null, or text that is no number, adds
                    // 0.
                    for (int c : totalColumns)
                        running[level].sums[c] += data.values[c].toDouble();
                }
            }
            if (rowCount > 0) {
                // Closes the groups still open after the last row. Level 0 is closed last, so its
                // subtotal is the last row of the table and the one that removeLast() takes away.
                // Without wantTotals no subtotal was written and a data row would be lost, hence
                // the check for it there.
                closeGroups(0);
                // Under one group only, the group's own total would say what
                // the grand total says: the grand total stands alone.
                if (wantTotals && levels > 0 && topGroups == 1)
                    table.rows.removeLast();
                // Stands inside the check for rows, so an empty table gets no grand total of zero.
                if (wantTotals)
                    totalRow(TableRow::Kind::Total, 0, running[0], QStringLiteral("Grand Total"));
            }
            content.blocks << block;
            break;
        }
        }
    }
}

} // namespace report
