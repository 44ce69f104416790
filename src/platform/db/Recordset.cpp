#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fieldNames(std::move(fieldNames)), m_rows(std::move(rows))
{
}

void Recordset::moveNext()
{
    if (m_position < m_rows.size())
        ++m_position;
}

void Recordset::movePrevious()
{
    if (m_position >= 0)
        --m_position;
}

int Recordset::absolutePosition() const
{
    if (bof() || eof())
        return -1;
    return m_position + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    m_position = position - 1;
}

namespace {

// A column name as the index files it. Names are plain ASCII as a rule:
// those are lowered here, as Qt's full case folding of every lookup cost
// more than the search it spares; any other name is folded in full.
QString foldedName(const QString &name)
{
    bool upper = false;
    for (const QChar c : name) {
        if (c.unicode() > 0x7F)
            return name.toCaseFolded();
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    if (!upper)
        return name;
    QString lowered = name;
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

} // namespace

int Recordset::fieldIndex(const QString &name) const
{
    // A few columns are searched in turn. A wide row is read by name column
    // after column (the settings rows hold a hundred flags, read at every
    // opening of a patient): it is searched through its index.
    constexpr int kIndexedFrom = 16;
    if (m_fieldNames.size() < kIndexedFrom) {
        for (int i = 0; i < m_fieldNames.size(); ++i) {
            if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    if (!m_columnIndex) {
        auto index = std::make_shared<QHash<QString, int>>();
        index->reserve(m_fieldNames.size());
        // Backwards: a name given twice keeps its first column, as the
        // search in turn finds it.
        for (int i = int(m_fieldNames.size()) - 1; i >= 0; --i)
            index->insert(foldedName(m_fieldNames.at(i)), i);
        m_columnIndex = std::move(index);
    }
    return m_columnIndex->value(foldedName(name), -1);
}

int Recordset::checkedColumn(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: %1").arg(name));
    return index;
}

void Recordset::checkCurrentRow() const
{
    if (bof() || eof())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
}

QVariant Recordset::field(const QString &name) const
{
    const int column = checkedColumn(name);
    checkCurrentRow();
    return m_rows.at(m_position).at(column);
}

QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: %1").arg(index));
    checkCurrentRow();
    return m_rows.at(m_position).at(index);
}

QVariant Recordset::value(int row, const QString &name) const
{
    return value(row, checkedColumn(name));
}

Recordset rowsOf(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    return Recordset(std::move(names), std::move(rows));
}

} // namespace db
