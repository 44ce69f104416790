#pragma once

#include <QString>
#include <QVariant>

#include <ostream>

// Readable Qt values in GoogleTest's failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    if (value.isNull())
        *out << "NULL";
    else
        *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}
