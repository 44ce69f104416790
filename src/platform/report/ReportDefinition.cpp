/*
 * Finds a report's JSON definition by the name a caller asks for and parses it into a
 * ReportDefinition. locateDefinition cuts the requested path down to a bare name and looks it up
 * in kept folder listings; loadDefinition then reads that file and parses it, unless the same
 * bytes were parsed before. The main report and its subreports go through the same readBody, which
 * checks queries, parameters and columns as it reads, and a failed check ends in a db::DbError
 * instead of a partly filled definition. Listings and parsed definitions live in function statics,
 * shared by later calls.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace report {

// The index is the parameter's place in the definition's array. Names compare without regard to
// case, and -1 tells that no parameter has the name.
int BodyDef::parameterIndex(const QString &name) const
{
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The first query of that name wins. An unknown name gives an empty text, just as a query with no
// text does.
QString BodyDef::queryText(const QString &name) const
{
    for (const auto &[queryName, text] : queries) {
        if (queryName.compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return {};
}

// The pointer leads into this definition's own list, so it holds only while the definition lives
// and its subreports are not changed. Null means no such subreport.
const BodyDef *ReportDefinition::subreport(const QString &name) const
{
    // Callers name subreports with or without the .rpt of the old files.
    QString wanted = name.trimmed();
    // Only the wanted name loses its ending: "Lab.RPT" finds a subreport named "Lab", but one that
    // the definition itself names "Lab.rpt" is not found.
    if (wanted.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        wanted.chop(4);
    for (const BodyDef &body : subreports) {
        if (body.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &body;
    }
    return nullptr;
}

namespace {
QStringList &definitionFoldersForTests()
{
    static QStringList folders;
    return folders;
}
} // namespace

// The given folders replace the usual ones entirely; an empty list brings the usual ones back.
void useDefinitionFoldersForTests(const QStringList &folders)
{
    definitionFoldersForTests() = folders;
}

QStringList definitionFolders()
{
    if (!definitionFoldersForTests().isEmpty())
        return definitionFoldersForTests();
    QStringList folders;
    const QString program = sys::programFolder();
    // Both spellings are listed because a case-sensitive file system tells them apart. The order
    // matters: locateDefinition takes the first folder that has the name.
    folders << QDir(program).filePath(QStringLiteral("reports"));
    folders << QDir(program).filePath(QStringLiteral("Reports"));
    // A build tree falls back on its source tree; an installed program has
    // its definitions in its data folder only.
    const QString source = sys::sourceTreeFolder();
    if (!source.isEmpty())
        folders << QDir(source).filePath(QStringLiteral("reports"));
    folders.removeDuplicates();
    return folders;
}

namespace {

// The name a caller asks for, without folders and without the .rpt ending.
QString requestedBaseName(const QString &requestedPath)
{
    // "C:\App\Reports\Visit.rpt" becomes "Visit". Both kinds of slash are cut by hand, because
    // callers may pass backslashes on a system where they are not separators. Without a slash both
    // searches give -1 and the whole text is the name.
    QString name = requestedPath;
    const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    name = name.trimmed();
    if (name.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        name.chop(4);
    // The second trim takes off blanks that stood before the ending, as in "Visit .rpt".
    return name.trimmed();
}

// The message names the file alone, while the error's source carries the full path. Being
// noreturn, it lets parameterType end on a call to it without returning a value.
[[noreturn]] void fail(const QString &filePath, const QString &what)
{
    throw db::DbError(QStringLiteral("The report definition %1 is not valid: %2")
                          .arg(QFileInfo(filePath).fileName(), what),
                      filePath);
}

ParameterType parameterType(const QString &filePath, const QString &text)
{
    const QString type = text.trimmed().toLower();
    if (type.isEmpty() || type == u"text" || type == u"string")
        return ParameterType::Text;
    if (type == u"date" || type == u"datetime")
        return ParameterType::Date;
    if (type == u"number")
        return ParameterType::Number;
    fail(filePath, QStringLiteral("unknown parameter type \"%1\"").arg(text));
}

QStringList stringList(const QJsonValue &value)
{
    // Lets a definition write one line as a plain string and several as an array. A missing value
    // or one of another type gives an empty list, and an array item that is not a string gives an
    // empty line.
    QStringList list;
    if (value.isString()) {
        list << value.toString();
        return list;
    }
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

// Every {?name} of a query must be a parameter of its body, so that a typo
// fails when the report opens instead of binding nothing.
void checkQueryParameters(const QString &filePath, const BodyDef &body)
{
    // Captures what stands between "{?" and the next "}", so "{?From}" yields "From". The name is
    // then looked up in this body's own parameters only: a subreport's query cannot use a
    // parameter declared by the main report alone.
    static const QRegularExpression parameterRef(QStringLiteral("\\{\\?([^}]+)\\}"));
    for (const auto &[name, text] : body.queries) {
        auto it = parameterRef.globalMatch(text);
        while (it.hasNext()) {
            const QString parameter = it.next().captured(1).trimmed();
            if (body.parameterIndex(parameter) < 0)
                fail(filePath, QStringLiteral("query \"%1\" uses the unknown parameter \"%2\"").arg(name, parameter));
        }
    }
}

void checkQueryExists(const QString &filePath, const BodyDef &body, const QString &query)
{
    // An empty name passes here, since a form may do without a query; tables refuse it separately.
    if (query.isEmpty())
        return;
    for (const auto &entry : body.queries) {
        if (entry.first.compare(query, Qt::CaseInsensitive) == 0)
            return;
    }
    fail(filePath, QStringLiteral("no query named \"%1\"").arg(query));
}

BodyDef readBody(const QString &filePath, const QJsonObject &object)
{
    BodyDef body;
    body.name = object.value(u"name").toString();
    body.title = object.value(u"title").toString();

    // The array's order is kept, because callers give parameter values by position. Reordering the
    // entries in a definition would shift those values to other parameters.
    for (const QJsonValue &value : object.value(u"parameters").toArray()) {
        ParameterDef parameter;
        if (value.isString()) {
            parameter.name = value.toString();
        } else {
            const QJsonObject p = value.toObject();
            parameter.name = p.value(u"name").toString();
            parameter.type = parameterType(filePath, p.value(u"type").toString());
        }
        if (parameter.name.isEmpty())
            fail(filePath, QStringLiteral("a parameter without a name"));
        body.parameters << parameter;
    }

    const QJsonValue queries = object.value(u"queries");
    if (queries.isObject()) {
        // JSON objects do not keep their order; queries run by name anyway.
        const QJsonObject q = queries.toObject();
        for (auto it = q.begin(); it != q.end(); ++it)
            body.queries.append({it.key(), stringList(it.value()).join(u'\n')});
    }
    // The short form "query" is stored under the name "main" and put first. It thereby becomes the
    // default for sections that name no query, and wins over a "main" listed under "queries".
    if (object.contains(u"query"))
        body.queries.prepend({QStringLiteral("main"), stringList(object.value(u"query")).join(u'\n')});

    if (object.contains(u"header"))
        body.header = stringList(object.value(u"header"));

    // Without a "query" entry the first one is the first by key, as QJsonObject iterates in sorted
    // order: of "rows" and "head", "head" is the default however the file lists them.
    const auto defaultQuery = [&body]() { return body.queries.isEmpty() ? QString() : body.queries.first().first; };

    for (const QJsonValue &value : object.value(u"body").toArray()) {
        const QJsonObject s = value.toObject();
        SectionDef section;
        // The keys are tried in the order table, form, text, and the first present decides; the
        // others in the same section are ignored.
        if (s.contains(u"table")) {
            section.kind = SectionDef::Kind::Table;
            const QJsonObject t = s.value(u"table").toObject();
            TableDef &table = section.table;
            // The default stands in only when the value is missing or not a string. An explicit ""
            // stays empty and is refused below.
            table.query = t.value(u"query").toString(defaultQuery());
            table.title = t.value(u"title").toString();
            for (const QJsonValue &c : t.value(u"columns").toArray()) {
                const QJsonObject co = c.toObject();
                ColumnDef column;
                column.field = co.value(u"field").toString();
                column.caption = co.value(u"caption").toString(column.field);
                column.width = co.value(u"width").toDouble(1);
                column.format = co.value(u"format").toString();
                column.align = co.value(u"align").toString();
                if (column.field.isEmpty())
                    fail(filePath, QStringLiteral("a column without a field"));
                // A width of zero or less falls back to the same 1 that a missing width gets, so
                // each column keeps a positive share.
                if (column.width <= 0)
                    column.width = 1;
                table.columns << column;
            }
            if (table.columns.isEmpty())
                fail(filePath, QStringLiteral("a table without columns"));
            for (const QJsonValue &g : t.value(u"groups").toArray()) {
                GroupDef group;
                if (g.isString()) {
                    group.field = g.toString();
                } else {
                    group.field = g.toObject().value(u"field").toString();
                    group.caption = g.toObject().value(u"caption").toString();
                }
                // A group without a caption shows its field's value through a placeholder: the
                // field "Ward" gives "{Ward}".
                if (group.caption.isEmpty())
                    group.caption = QStringLiteral("{%1}").arg(group.field);
                table.groups << group;
            }
            table.totals = stringList(t.value(u"totals"));
            table.countCaption = t.value(u"count").toString();
            table.emptyText = t.value(u"empty").toString();
            table.omitEmpty = t.value(u"omitEmpty").toBool(false);
            checkQueryExists(filePath, body, table.query);
            // Needed besides the check above, which lets an empty name through. It catches a table
            // in a body that has no queries at all.
            if (table.query.isEmpty())
                fail(filePath, QStringLiteral("a table without a query"));
        } else if (s.contains(u"form")) {
            section.kind = SectionDef::Kind::Form;
            const QJsonObject f = s.value(u"form").toObject();
            FormDef &form = section.form;
            form.query = f.value(u"query").toString(defaultQuery());
            form.title = f.value(u"title").toString();
            // At least one column, whatever the file says; 2 when it says nothing.
            form.columns = std::max(1, f.value(u"columns").toInt(2));
            form.perRow = f.value(u"perRow").toBool(false);
            for (const QJsonValue &v : f.value(u"fields").toArray()) {
                const QJsonObject fo = v.toObject();
                form.fields << FormFieldDef{fo.value(u"label").toString(), fo.value(u"field").toString(),
                                            fo.value(u"format").toString()};
            }
            form.paragraphs = stringList(f.value(u"paragraphs"));
            form.signatures = stringList(f.value(u"signatures"));
            checkQueryExists(filePath, body, form.query);
        } else if (s.contains(u"text")) {
            section.kind = SectionDef::Kind::Text;
            section.text = stringList(s.value(u"text")).join(u'\n');
        } else {
            fail(filePath, QStringLiteral("a body section that is neither table, form nor text"));
        }
        body.sections << section;
    }
    // Runs once both parameters and queries are complete, so it covers every query of the body,
    // including those no section uses.
    checkQueryParameters(filePath, body);
    return body;
}

} // namespace

namespace {

// Declared ahead because loadDefinition calls it before its body appears.
ReportDefinition parseDefinition(const QString &filePath, const QByteArray &text);

/// A reports folder's definitions by name (lower case), as last listed.
struct FolderListing
{
    QDateTime modified;
    QHash<QString, QString> files;
};

/// The definitions of a folder, listed again when the folder has changed
/// since: a batch of twenty printouts listed the folder twenty times.
const QHash<QString, QString> &listing(const QString &folder, bool again)
{
    // The returned reference leads into this hash. Take what is needed from it before asking for
    // another folder, as a new entry may move the stored ones.
    static QHash<QString, FolderListing> listings;
    const QDateTime modified = QFileInfo(folder).lastModified();
    FolderListing &known = listings[folder];
    // A folder without a valid modification time is listed on every call, since a change in it
    // could not be noticed.
    if (again || known.modified != modified || !modified.isValid()) {
        known.modified = modified;
        known.files.clear();
        // Listing the folder, not building a path from the name, keeps the
        // lookup inside the reports folder whatever the name holds. The
        // first of names that differ only in case counts, as listed.
        for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            const QString name = file.completeBaseName().toLower();
            if (!known.files.contains(name))
                known.files.insert(name, file.absoluteFilePath());
        }
    }
    return known.files;
}

} // namespace

QString locateDefinition(const QString &requestedPath)
{
    // Lower case on both sides makes the lookup ignore case: a request for "VISIT.RPT" finds
    // "Visit.json". An empty name can match nothing useful and ends the search at once.
    const QString wanted = requestedBaseName(requestedPath).toLower();
    if (wanted.isEmpty())
        return {};
    for (const QString &folder : definitionFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        QString found = listing(folder, false).value(wanted);
        // A file gone since the listing, or one added within the same
        // moment, is looked for again.
        if (found.isEmpty() || !QFileInfo::exists(found))
            found = listing(folder, true).value(wanted);
        // An earlier folder hides a definition of the same name in a later one. When no folder has
        // it, the result is an empty path, which the caller must test for.
        if (!found.isEmpty())
            return found;
    }
    return {};
}

ReportDefinition loadDefinition(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot open the report definition %1.").arg(filePath), filePath);
    // A definition is read once and kept while its file says the same.
    static QHash<QString, std::pair<QByteArray, ReportDefinition>> known;
    // The file is read on every call and its bytes are compared, so an edited definition takes
    // effect at the next load; what a match saves is the parsing.
    const QByteArray text = file.readAll();
    const auto it = known.constFind(filePath);
    if (it != known.constEnd() && it->first == text)
        return it->second;
    // Parsing comes before the insert: when it throws, nothing is stored for the faulty text, and
    // the next load tries again and reports the error again.
    ReportDefinition definition = parseDefinition(filePath, text);
    known.insert(filePath, {text, definition});
    return definition;
}

namespace {

ReportDefinition parseDefinition(const QString &filePath, const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        fail(filePath, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        fail(filePath, QStringLiteral("the file does not hold an object"));
    const QJsonObject root = document.object();

    ReportDefinition definition;
    // Fills only the part that the main report shares with subreports, name and header included.
    // It has to come before the defaults below, which fill in what it left out.
    static_cast<BodyDef &>(definition) = readBody(filePath, root);
    definition.filePath = filePath;
    if (definition.name.isEmpty())
        definition.name = QFileInfo(filePath).completeBaseName();
    definition.landscape = root.value(u"orientation").toString().compare(u"landscape", Qt::CaseInsensitive) == 0;
    // Tests whether the key is there, not whether it has lines: "header": [] prints no default
    // heading. Subreports get no default header.
    if (!root.contains(u"header"))
        definition.header = {QStringLiteral("{@CompanyName}"), QStringLiteral("{@CompanyAddress}"), QStringLiteral("{@Title}")};

    for (const QJsonValue &value : root.value(u"subreports").toArray()) {
        BodyDef sub = readBody(filePath, value.toObject());
        // A subreport is found by its name alone, so it must have one; the main report can fall
        // back on its file name.
        if (sub.name.isEmpty())
            fail(filePath, QStringLiteral("a subreport without a name"));
        definition.subreports << sub;
    }
    return definition;
}

} // namespace

} // namespace report
