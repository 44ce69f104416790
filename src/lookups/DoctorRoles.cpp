#include "lookups/DoctorRoles.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <cmath>

namespace lookups {

namespace {

double radixNumber(const QString &digits, int radix)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                                                      : -1;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFLL)
            break;
    }
    // Up to eight hexadecimal digits make a 32-bit pattern: &HFFFFFFFF is -1.
    if (value > 0x7FFFFFFFLL && value <= 0xFFFFFFFFLL)
        value -= 0x100000000LL;
    return double(value);
}

} // namespace

double leadingNumber(const QString &text)
{
    QString s;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return radixNumber(s.mid(2), 16);
    if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return radixNumber(s.mid(2), 8);

    // The longest start that reads as [sign]digits[.digits][E[sign]digits].
    int i = 0;
    const int n = int(s.size());
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && s[i].isDigit()) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit())
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    number.replace(u'D', u'E').replace(u'd', u'E');
    return number.toDouble();
}

qint32 roleColor(const QString &role)
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("Select RoleColor From STATION..tbPHICDxRole Where Role = ?"), {role});
    if (rows.eof())
        return 0;
    const QVariant color = rows.field(QStringLiteral("RoleColor"));
    if (color.isNull())
        throw db::DbError(QStringLiteral("Invalid use of Null"));
    return toLong(QVariant(leadingNumber(color.toString())));
}

} // namespace lookups
