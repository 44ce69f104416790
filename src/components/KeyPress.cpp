#include "components/KeyPress.h"

#include <QChar>
#include <QString>

int KeyPress::AllUppers(int keyAscii) const
{
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return keyAscii;
    const QChar c(keyAscii);
    if (!c.isLower())
        return keyAscii;
    // Characters whose upper case is more than one character (the German
    // sharp s) stay as typed rather than becoming something else.
    const QString upper = QString(c).toUpper();
    return upper.size() == 1 ? upper.at(0).unicode() : keyAscii;
}

bool KeyPress::isNumber(int keyAscii) const
{
    return keyAscii >= '0' && keyAscii <= '9';
}
