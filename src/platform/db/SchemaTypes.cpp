#include "platform/db/SchemaTypes.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/StandIn.h"

#include <QDir>
#include <QFile>

namespace db {

namespace {

/// SQLite's rules for a declared type, with DATETIME (which SQLite would
/// read as a number) kept apart: the stand-in holds dates as text.
SqlType declaredType(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return SqlType::DateTime;
    if (type.contains(QLatin1String("INT")))
        return SqlType::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return SqlType::Text;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return SqlType::Real;
    return SqlType::Unknown;
}

/// The tables of one schema file: CREATE TABLE name ( column type ..., ... ).
void readSchema(const QString &text, QHash<QString, SchemaTable> &tables)
{
    const QList<SqlToken> tokens = significantTokens(text);
    for (qsizetype i = 0; i + 3 < tokens.size(); ++i) {
        if (!tokens[i].is("create") || !tokens[i + 1].is("table"))
            continue;
        qsizetype at = i + 2;
        if (tokens[at].is("if")) // IF NOT EXISTS
            at += 3;
        if (at + 1 >= tokens.size() || !tokens[at + 1].isSymbol("("))
            continue;
        SchemaTable table;
        table.name = tokens[at].nameValue();
        at += 2;
        // One column (or table constraint) per comma of the outer level.
        int depth = 0;
        bool startOfItem = true;
        QString column;
        QString declared;
        auto finishItem = [&] {
            if (!column.isEmpty()) {
                table.columns << column;
                table.types.insert(column.toLower(), declaredType(declared));
            }
            column.clear();
            declared.clear();
            startOfItem = true;
        };
        for (; at < tokens.size(); ++at) {
            const SqlToken &token = tokens[at];
            if (token.isSymbol("(")) {
                ++depth;
            } else if (token.isSymbol(")")) {
                if (depth-- == 0)
                    break;
            } else if (depth == 0 && token.isSymbol(",")) {
                finishItem();
                continue;
            }
            if (depth != 0)
                continue;
            if (startOfItem) {
                startOfItem = false;
                static const char *const constraints[] = {"primary", "unique", "check", "foreign", "constraint"};
                if (std::none_of(std::begin(constraints), std::end(constraints), [&](const char *w) { return token.is(w); }))
                    column = token.nameValue();
            } else if (!column.isEmpty() && token.kind == SqlToken::Word && declared.isEmpty()) {
                declared = token.text; // the first word of the declared type
            }
        }
        finishItem();
        tables.insert(table.name.toLower(), table);
        i = at;
    }
}

QHash<QString, SchemaTable> loadSchema()
{
    QHash<QString, SchemaTable> tables;
    const QDir folder(standInRoot() + QStringLiteral("/schema"));
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            readSchema(QString::fromUtf8(file.readAll()), tables);
    }
    return tables;
}

} // namespace

const SchemaTable *schemaTable(const QString &name)
{
    static const QHash<QString, SchemaTable> tables = loadSchema();
    const auto found = tables.constFind(name.toLower());
    return found == tables.constEnd() ? nullptr : &*found;
}

} // namespace db
