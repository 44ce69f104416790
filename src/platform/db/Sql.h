#pragma once

#include <QString>
#include <QVariantList>

namespace db {

/// A statement text with its bound values. Where the hospital's programs
/// built SQL by pasting values into the text, the text keeps its shape with
/// a `?` in place of each value and the value goes into the list:
///
///     db::Sql sql("select * from STATION..tbNurseLogBook where IDNum = ?", {idNum});
///     if (!dept.isEmpty())
///         sql.add(" and RevenueID = ?", {dept});
class Sql
{
public:
    Sql() = default;
    Sql(QString text, QVariantList values = {}) : m_text(std::move(text)), m_values(std::move(values)) {}
    Sql(const char *text) : m_text(QString::fromUtf8(text)) {}

    /// Appends a fragment of text and the values of its placeholders.
    Sql &add(const QString &fragment, const QVariantList &values = {})
    {
        m_text += fragment;
        m_values += values;
        return *this;
    }

    const QString &text() const { return m_text; }
    const QVariantList &values() const { return m_values; }

private:
    QString m_text;
    QVariantList m_values;
};

} // namespace db
