#include "records/SupervisorSheet.h"

#include <QStringList>

namespace SupervisorSheet {

QString pack(const QList<ActivityCounts> &rows)
{
    QString value;
    for (const ActivityCounts &row : rows) {
        if (row.activity.trimmed().isEmpty())
            continue;
        value += row.activity + u':' + row.counts[0] + u':' + row.counts[1] + u':' + row.counts[2] + QStringLiteral(":|");
    }
    return value;
}

QList<ActivityCounts> unpack(const QString &value)
{
    QList<ActivityCounts> rows;
    const QStringList parts = value.split(u'|');
    if (parts.size() < 2)
        return rows;
    // What follows the last "|" is no row.
    for (qsizetype p = 0; p + 1 < parts.size(); ++p) {
        ActivityCounts row;
        const QStringList fields = parts.at(p).split(u':');
        // The field after the last ":" belongs to no column.
        for (qsizetype f = 0; f + 1 < fields.size() && f < 4; ++f) {
            if (f == 0)
                row.activity = fields.at(f);
            else
                row.counts[f - 1] = fields.at(f);
        }
        rows << row;
    }
    return rows;
}

double countValue(const QString &count)
{
    // The longest leading number: digits with at most one point.
    const QString text = count.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < text.size() && (text.at(end).isDigit() || (text.at(end) == u'.' && !point))) {
        point = point || text.at(end) == u'.';
        ++end;
    }
    return text.left(end).toDouble();
}

QString totalText(const std::array<QString, 3> &counts)
{
    return QString::number(countValue(counts[0]) + countValue(counts[1]) + countValue(counts[2]), 'g', 15);
}

} // namespace SupervisorSheet
