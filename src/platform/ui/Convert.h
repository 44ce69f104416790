#pragma once

#include <QColor>
#include <QString>

namespace ui {

/// The line break of the texts the hospital's programs store and print.
inline const QString kCrLf = QStringLiteral("\r\n");

/// Twips are the unit of every size and position the hospital's forms were
/// laid out in: 1440 to the inch, 15 to a pixel on a 96-dpi screen. These
/// scale with the screen's logical dpi, so a layout keeps its proportions.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

/// A colour number as the hospital's programs store it: 0x00BBGGRR (blue,
/// green, red from the high byte down; 0x0000FF is red), or a system colour
/// 0x800000nn (0x8000000F button face, 0x80000004 menu, 0x80000008 window
/// text, ...) taken from the application's palette.
QColor colorFromNumber(qint64 number);
/// The colour number of a colour (always the plain BGR form).
qint64 colorToNumber(const QColor &color);

// The plain colours the forms name.
enum BasicColor : qint64 {
    vbBlack = 0x000000,
    vbRed = 0x0000FF,
    vbGreen = 0x00FF00,
    vbYellow = 0x00FFFF,
    vbBlue = 0xFF0000,
    vbMagenta = 0xFF00FF,
    vbCyan = 0xFFFF00,
    vbWhite = 0xFFFFFF,
};

// The system colours the forms name.
enum SystemColor : qint64 {
    vbScrollBars = 0x80000000,
    vbDesktop = 0x80000001,
    vbActiveTitleBar = 0x80000002,
    vbMenuBar = 0x80000004,
    vbWindowBackground = 0x80000005,
    vbWindowFrame = 0x80000006,
    vbMenuText = 0x80000007,
    vbWindowText = 0x80000008,
    vbHighlight = 0x8000000D,
    vbHighlightText = 0x8000000E,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbGrayText = 0x80000011,
    vbButtonText = 0x80000012,
    vbInfoText = 0x80000017,
    vbInfoBackground = 0x80000018,
};

/// A number in one of the display patterns of the hospital's forms: "#" an
/// optional digit, "0" a required one, "," groups thousands, and the point
/// is always shown ("####.##": 0 -> ".", 12.5 -> "12.5", 12 -> "12.";
/// "####.00": 0 -> ".00", 12.5 -> "12.50"; "###0.00": 0 -> "0.00";
/// "###,###,##0.00": 1234.5 -> "1,234.50"). Rounds half away from zero.
QString formatNumber(double value, const QString &pattern);

} // namespace ui
