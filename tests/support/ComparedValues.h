#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace testsupport {

/// For each placeholder of a T-SQL text, in order: whether the value bound
/// there is compared by the server (beside a comparison, in LIKE, IN (...),
/// BETWEEN, WHEN, GROUP BY, or a row of a derived VALUES table that a set
/// operation compares) rather than stored, assigned or handed to a
/// procedure.
QList<bool> comparedPlaceholders(const QString &tsql);

/// Whether Qt's ODBC plug-in binds `value` as a long type, which the
/// server's driver declares text, ntext or image, none of which the server
/// compares: a text of 127 characters or more (its bytes with the closing
/// NUL above 254, as the driver manager's trace shows) or any byte array.
bool bindsAsLongType(const QVariant &value);

/// Whether `value` is a date with milliseconds: the plug-in binds a date
/// as a timestamp, which the server's driver declares datetime2, and a
/// stored datetime compared with it differs for two of every three
/// millisecond values (compatibility level 130 and above).
bool isStampWithMilliseconds(const QVariant &value);

/// The fault of a request that compares a value the server would compare
/// otherwise than as stored (bound as a long type, or a date with
/// milliseconds), in words naming the value's place; nothing when it
/// compares none. Cheap when no value is such: the text is read only then.
std::optional<QString> valueComparedOtherThanStored(const QString &tsql, const QVariantList &values);

/// Installs, for the whole test program, the rule that fails a test whose
/// program sends a request comparing a value the server would compare
/// otherwise than as stored.
void failValuesComparedOtherThanStored();

} // namespace testsupport
