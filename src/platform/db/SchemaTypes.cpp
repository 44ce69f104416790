#include "platform/db/SchemaTypes.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/StandInFiles.h"

#include <QDir>
#include <QFile>

namespace db {

DeclaredType declaredType(const QString &declaration)
{
    DeclaredType result;
    const QString type = declaration.trimmed().toLower();
    const qsizetype open = type.indexOf(u'(');
    const QString base = (open < 0 ? type : type.left(open)).trimmed();
    if (base.contains(QLatin1String("date")) || base.contains(QLatin1String("time"))) {
        // The stand-in holds dates as text (SQLite would read DATETIME as a number).
        result.type = SqlType::DateTime;
        if (base == QLatin1String("date") || base == QLatin1String("smalldatetime") || base == QLatin1String("datetime2")
            || base == QLatin1String("time"))
            result.dateType = base;
    } else if (base.contains(QLatin1String("int")) || base == QLatin1String("bit")) {
        result.type = SqlType::Integer;
    } else if (base.contains(QLatin1String("char")) || base.contains(QLatin1String("clob")) || base.contains(QLatin1String("text"))
               || base == QLatin1String("sysname")) {
        result.type = SqlType::Text;
        bool ok = false;
        const int length = open < 0 ? -1 : type.mid(open + 1).section(u')', 0, 0).trimmed().toInt(&ok);
        const bool fixed = base == QLatin1String("char") || base == QLatin1String("nchar") || base == QLatin1String("character");
        if (ok && length > 0)
            result.length = length;
        else if (fixed && open < 0)
            result.length = 1; // char alone is char(1)
        result.padded = fixed && result.length > 0;
    } else if (base.contains(QLatin1String("real")) || base.contains(QLatin1String("floa")) || base.contains(QLatin1String("doub"))
               || base.contains(QLatin1String("money")) || base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        result.type = SqlType::Real;
    }
    return result;
}

void SchemaTable::addColumn(const QString &column, const QString &declaration)
{
    const QString key = column.toLower();
    const DeclaredType declared = declaredType(declaration);
    columns << column;
    types.insert(key, declared.type);
    if (declared.length > 0)
        lengths.insert(key, declared.length);
    if (declared.padded)
        padded.insert(key);
    if (!declared.dateType.isEmpty())
        dateTypes.insert(key, declared.dateType);
}

namespace {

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
            if (!column.isEmpty())
                table.addColumn(column, declared);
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
                declared = token.text; // the declared type, with its length: char(5)
                if (at + 1 < tokens.size() && tokens[at + 1].isSymbol("(")) {
                    for (qsizetype k = at + 1; k < tokens.size(); ++k) {
                        declared += tokens[k].text;
                        if (tokens[k].isSymbol(")"))
                            break;
                    }
                }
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
