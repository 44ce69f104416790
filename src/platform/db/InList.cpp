#include "platform/db/InList.h"

namespace db {

Recordset queryInSlices(Connection &connection, const QString &text, const QVariantList &values,
                        const QVariantList &before, const QVariantList &after)
{
    QStringList fieldNames;
    QVector<QVector<QVariant>> rows;
    QString marks;
    for (qsizetype first = 0; first < values.size(); first += kInListSlice) {
        const QVariantList slice = values.mid(first, kInListSlice);
        // A full slice reuses the text (and its prepared statement); only the
        // last, shorter one has a text of its own.
        if (marks.isEmpty() || slice.size() != kInListSlice) {
            QStringList list;
            list.reserve(slice.size());
            for (qsizetype i = 0; i < slice.size(); ++i)
                list << QStringLiteral("?");
            marks = list.join(QStringLiteral(", "));
        }
        QString sliced = text;
        sliced.replace(QLatin1String("{in}"), marks);
        const Recordset part = connection.query(sliced, before + slice + after);
        if (fieldNames.isEmpty())
            fieldNames = part.fieldNames();
        rows += part.rows();
    }
    return Recordset(std::move(fieldNames), std::move(rows));
}

} // namespace db
