#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace testsupport {

/// A value read back from the database as text for an assertion: a date and
/// time as the server writes it out ("2026-12-12 09:45:30", ".zzz" added
/// when there are milliseconds), a date alone as "2026-12-12", any other
/// value as its text (NULL as ""). A datetime column reads back as a date,
/// on the server and the stand-in alike; this keeps the expected texts of a
/// table of rows readable.
inline QString storedText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        return when.toString(when.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

} // namespace testsupport
