#include "platform/ui/Convert.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace ui {

namespace {

constexpr double TwipsPerInch = 1440.0;

double dpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

int twipsToPixelsX(int twips)
{
    return int(std::lround(twips * dpiX() / TwipsPerInch));
}

int twipsToPixelsY(int twips)
{
    return int(std::lround(twips * dpiY() / TwipsPerInch));
}

int pixelsToTwipsX(int pixels)
{
    return int(std::lround(pixels * TwipsPerInch / dpiX()));
}

int pixelsToTwipsY(int pixels)
{
    return int(std::lround(pixels * TwipsPerInch / dpiY()));
}

QColor colorFromNumber(qint64 number)
{
    if (number & 0x80000000LL) {
        const QPalette palette = QApplication::palette();
        switch (number & 0xFF) {
        case 0x00: return palette.color(QPalette::Button);
        case 0x01: return palette.color(QPalette::Window);
        case 0x02: return palette.color(QPalette::Highlight);
        case 0x04: return palette.color(QPalette::Window);
        case 0x05: return palette.color(QPalette::Base);
        case 0x06: return palette.color(QPalette::Shadow);
        case 0x07: return palette.color(QPalette::WindowText);
        case 0x08: return palette.color(QPalette::Text);
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);
        case 0x10: return palette.color(QPalette::Dark);
        case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x17: return palette.color(QPalette::ToolTipText);
        case 0x18: return palette.color(QPalette::ToolTipBase);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 colorToNumber(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

QString formatNumber(double value, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString decimals = point < 0 ? QString() : pattern.mid(point + 1);
    const int required = int(decimals.count(QLatin1Char('0')));
    const int places = int(decimals.count(QLatin1Char('0')) + decimals.count(QLatin1Char('#')));
    const int wholeRequired = int(whole.count(QLatin1Char('0')));
    const bool grouped = whole.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, places);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', places);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = places > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    while (fraction.size() > required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (intPart == QStringLiteral("0"))
        intPart.clear();
    while (intPart.size() < wholeRequired)
        intPart.prepend(QLatin1Char('0'));
    if (grouped) {
        for (qsizetype at = intPart.size() - 3; at > 0; at -= 3)
            intPart.insert(at, QLatin1Char(','));
    }
    const bool negative = value < 0 && (rounded != 0);
    QString text = (negative ? QStringLiteral("-") : QString()) + intPart;
    if (point >= 0)
        text += QLatin1Char('.') + fraction;
    return text;
}

} // namespace ui
