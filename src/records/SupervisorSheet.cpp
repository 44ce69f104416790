#include "records/SupervisorSheet.h"

#include <QRegularExpression>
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

std::optional<double> countValue(const QString &count)
{
    const QString text = count.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Digits with at most one point, as the printed sheet adds them: a
    // count stored by another program may be larger or finer than the box
    // takes and is still added as it stands; "1,5" or "3x" is no count.
    static const QRegularExpression plain(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!plain.match(text).hasMatch() || !text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return std::nullopt;
    return text.toDouble();
}

QString totalText(const std::array<QString, 3> &counts)
{
    double total = 0;
    for (const QString &count : counts) {
        const std::optional<double> value = countValue(count);
        if (!value)
            return QString();
        total += *value;
    }
    return QString::number(total, 'g', 15);
}

} // namespace SupervisorSheet
