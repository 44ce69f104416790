#pragma once

#include <QHash>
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

    /// The type of a column (any letter case); Unknown for one the table lacks.
    SqlType type(const QString &column) const { return types.value(column.toLower(), SqlType::Unknown); }
    bool hasColumn(const QString &column) const { return types.contains(column.toLower()); }
};

/// The stand-in table of that name ("PATIENT_DATA.tbPatient", any letter
/// case), read once from the schema files the program carries; nullptr for a
/// table the schema lacks.
const SchemaTable *schemaTable(const QString &name);

} // namespace db
