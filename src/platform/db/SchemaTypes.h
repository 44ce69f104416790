#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

/// What the translator knows of the type of a value: from the stand-in
/// schema for a column, from the form of a literal, from a function's result.
enum class SqlType {
    Unknown,  ///< decided at run time (a bound value, a column the schema lacks)
    Integer,  ///< int, bigint, bit ... (INTEGER columns, 12)
    Real,     ///< float, money, decimal (REAL columns, 1.5)
    Text,     ///< varchar and the like (TEXT columns, 'a')
    DateTime, ///< datetime (DATETIME columns, getdate())
};

/// One table of the stand-in schema (db/standin/schema): its columns in
/// order, with their types.
struct SchemaTable
{
    QString name;       ///< as SQLite knows it: "PATIENT_DATA.tbPatient"
    QStringList columns; ///< in the order of the CREATE TABLE
    QHash<QString, SqlType> types; ///< by lower-case column name

    /// Declared lengths of char(n) and varchar(n) columns, by lower-case name.
    QHash<QString, int> lengths;
    /// The char(n) / nchar(n) columns among them: blank-padded to n.
    QSet<QString> padded;
    /// The date columns that are no datetime, by lower-case name, with their
    /// type ("date", "smalldatetime", "datetime2", "time"): a value written
    /// there keeps that type's precision, not the datetime's 1/300 second.
    QHash<QString, QString> dateTypes;

    /// The type of a column (any letter case); Unknown for one the table lacks.
    SqlType type(const QString &column) const { return types.value(column.toLower(), SqlType::Unknown); }
    bool hasColumn(const QString &column) const { return types.contains(column.toLower()); }
    /// Adds a column as the table's declaration gives it ("DATETIME", "char(5)", "money").
    void addColumn(const QString &column, const QString &declaration);

    bool operator==(const SchemaTable &other) const = default;
};

/// What the stand-in knows of a column from its declared type: T-SQL's
/// types (int, bit, money, decimal(p, s), char(n), varchar(n), datetime,
/// smalldatetime, date ...) and SQLite's (INTEGER, REAL, TEXT, DATETIME).
struct DeclaredType
{
    SqlType type = SqlType::Unknown;
    int length = -1;     ///< char(n) / varchar(n): n
    bool padded = false; ///< char(n) / nchar(n)
    QString dateType;    ///< a date type other than datetime: "date", "smalldatetime", "datetime2", "time"
};
DeclaredType declaredType(const QString &declaration);

/// Where the translator reads the declarations of the tables a statement
/// names: the database itself, so that a table created at run time types
/// its columns as one of the shipped schema does.
class TableDeclarations
{
public:
    virtual ~TableDeclarations() = default;
    /// The table as the database declares it; nullptr for one it lacks.
    /// Answers the shipped schemaTable() itself when the two agree.
    virtual const SchemaTable *table(const QString &name) = 0;
    /// Changes whenever a declaration of the database may have changed (a
    /// table created, altered or dropped); never 0.
    virtual quint64 generation() = 0;
};

/// The stand-in table of that name ("PATIENT_DATA.tbPatient", any letter
/// case), read once from the schema files the program carries; nullptr for a
/// table the schema lacks.
const SchemaTable *schemaTable(const QString &name);

} // namespace db
