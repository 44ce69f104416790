#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class QSqlQuery;

namespace db {

/// The rows of one statement, fetched completely on the client, with a
/// cursor that moves over them as the hospital's programs expect: exact
/// record count, EOF/BOF, fields by name (without regard to letter case) or
/// by index. SQL NULL stays a null QVariant. A Recordset is a value: it
/// keeps its rows after the connection has moved on.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    /// True when the cursor stands after the last row (always for no rows).
    bool eof() const { return m_position >= m_rows.size() || m_rows.isEmpty(); }
    /// True when the cursor stands before the first row (always for no rows).
    bool bof() const { return m_position < 0 || m_rows.isEmpty(); }

    void moveFirst() { m_position = 0; }
    void moveLast() { m_position = int(m_rows.size()) - 1; }
    void moveNext();
    void movePrevious();
    /// One-based position of the current row; -1 when at BOF or EOF.
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    int fieldCount() const { return int(m_fieldNames.size()); }
    QString fieldName(int index) const { return m_fieldNames.value(index); }
    const QStringList &fieldNames() const { return m_fieldNames; }
    /// Renames a field (a column the server leaves unnamed gets the empty
    /// name).
    void setFieldName(int index, const QString &name)
    {
        if (index >= 0 && index < m_fieldNames.size()) {
            m_fieldNames[index] = name;
            m_columnIndex.reset();
        }
    }
    /// Index of a field by name, compared without regard to case; -1 if none.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    /// Value of a field of the current row. An unknown field or a cursor at
    /// BOF/EOF raises DbError, as the original library did.
    QVariant field(const QString &name) const;
    QVariant field(int index) const;
    QVariant operator[](const QString &name) const { return field(name); }
    QVariant operator[](int index) const { return field(index); }

    /// Text of a field of the current row; null becomes "" (the usual
    /// `& ""` idiom of the hospital's programs).
    QString text(const QString &name) const { return field(name).toString(); }

    /// Direct access to any row without moving the cursor (0-based).
    QVariant value(int row, int column) const { return m_rows.value(row).value(column); }
    QVariant value(int row, const QString &name) const;
    const QVector<QVector<QVariant>> &rows() const { return m_rows; }

private:
    int checkedColumn(const QString &name) const;
    void checkCurrentRow() const;

    QStringList m_fieldNames;
    /// A wide row's column names, case-folded, to their first index: made at
    /// its first lookup by name and shared by its copies.
    mutable std::shared_ptr<const QHash<QString, int>> m_columnIndex;
    QVector<QVector<QVariant>> m_rows;
    int m_position = 0;
};

/// The rows a Qt query has answered, read to their end, with its column
/// names (also when it found no row).
Recordset rowsOf(QSqlQuery &query);

} // namespace db
