#include "records/PackedList.h"

namespace PackedList {

namespace {

const QString kSeparator = QStringLiteral(":;");
// The readers split at "~" as well as at the separator.
constexpr QChar kSplit = u'~';
// ESC, which no box takes from the keyboard, starts an escaped character:
// ESC "s" is ":;", ESC "t" is "~" and ESC "e" the escape character itself.
constexpr QChar kEscape = QChar(0x1B);

QString escaped(const QString &element)
{
    QString out;
    out.reserve(element.size());
    for (qsizetype i = 0; i < element.size(); ++i) {
        const QChar c = element.at(i);
        if (c == u':' && i + 1 < element.size() && element.at(i + 1) == u';') {
            out += kEscape;
            out += u's';
            ++i;
        } else if (c == kSplit) {
            out += kEscape;
            out += u't';
        } else if (c == kEscape) {
            out += kEscape;
            out += u'e';
        } else {
            out += c;
        }
    }
    return out;
}

QString unescaped(const QString &piece)
{
    if (!piece.contains(kEscape))
        return piece;
    QString out;
    out.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        const QChar next = i + 1 < piece.size() ? piece.at(i + 1) : QChar();
        if (c == kEscape && (next == u's' || next == u't' || next == u'e')) {
            out += next == u's' ? kSeparator : QString(next == u't' ? kSplit : kEscape);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString pack(const QStringList &elements)
{
    QString text;
    for (const QString &element : elements)
        text += kSeparator + escaped(element);
    return text;
}

QStringList unpack(const QString &text, int count)
{
    if (text.size() <= 1)
        return {};
    QStringList pieces = QString(text).replace(kSeparator, QString(kSplit)).split(kSplit);
    // The piece before the first separator is no element.
    pieces.removeFirst();
    if (pieces.size() > count)
        pieces.resize(count);
    for (QString &piece : pieces)
        piece = unescaped(piece);
    return pieces;
}

} // namespace PackedList
