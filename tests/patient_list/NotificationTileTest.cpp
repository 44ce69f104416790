// The notification tile as it is drawn: its colour, its caption or picture,
// its pressed shade, its caption's size, and that only a change of colour
// repaints it.

#include "patient_list/NotificationTile.h"
#include "support/PaintCount.h"
#include "support/Settle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testsupport::PaintCount;
using testsupport::settle;

namespace {

/// The pixels of the tile's face that are not its ground.
int facePixels(const QImage &image, const QColor &ground)
{
    int count = 0;
    // A comparison counts as 0 or 1, so the sum is the number of pixels that differ from the
    // ground at all, smoothed edges of letters included. The ground must be an opaque colour, as
    // the pixel is read without its alpha.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) != ground;
    return count;
}

} // namespace

TEST(NotificationTile, ShowsItsColourWithItsCaptionOrPictureAndAShadeWhenPressed)
{
    struct Case
    {
        const char *caption;
        QStyle::StandardPixmap picture;
    };
    // Both passes make the same checks. SP_CustomBase only fills the caption's row: the picture is
    // read just when the caption is null.
    for (const Case &c : {Case{"N", QStyle::SP_CustomBase}, Case{nullptr, QStyle::SP_DirHomeIcon}}) {
        SCOPED_TRACE(c.caption ? c.caption : "picture");
        NotificationTile tile;
        if (c.caption) {
            QFont font(QStringLiteral("Arial Black"));
            font.setPointSize(18);
            tile.setFont(font);
            tile.setText(QString::fromLatin1(c.caption));
        } else {
            tile.setIcon(QApplication::style()->standardIcon(c.picture));
            tile.setIconSize(QSize(24, 24));
        }
        // With 37 by 33 the last pixel is (36, 32), so (1, 1) and (35, 31) below lie one pixel in
        // from opposite corners, clear of a centred face.
        tile.setFixedSize(37, 33);
        const QColor green(0x80, 0xFF, 0x80);
        tile.setBackColor(green);
        EXPECT_EQ(tile.backColor(), green);

        QImage drawn = tile.grab().toImage();
        EXPECT_EQ(QColor(drawn.pixel(1, 1)), green);
        EXPECT_EQ(QColor(drawn.pixel(35, 31)), green);
        // The face covers part of the tile, not none and not all of it.
        const int face = facePixels(drawn, green);
        // Half the area is 37 * 33 / 2 = 610 in whole numbers, so a face of 11 to 609 pixels
        // passes.
        EXPECT_GT(face, 10);
        EXPECT_LT(face, 37 * 33 / 2);

        const QColor red(0xFF, 0x40, 0x40);
        tile.setBackColor(red);
        drawn = tile.grab().toImage();
        EXPECT_EQ(QColor(drawn.pixel(1, 1)), red);
        // The same count on another ground means that the recolouring left the face's shape alone.
        EXPECT_EQ(facePixels(drawn, red), face);

        tile.setDown(true);
        drawn = tile.grab().toImage();
        // darker(120) divides the brightness by 1.2, taking 255 to about 212. The comparison is
        // between 8-bit values, since QColor keeps finer components that a pixel read back from an
        // image has lost.
        EXPECT_EQ(drawn.pixel(1, 1), red.darker(120).rgb());
    }
}

TEST(NotificationTile, DrawsItsCaptionInItsOwnFont)
{
    const QColor ground(0x80, 0xC0, 0xFF);
    // A new tile for each size, so nothing kept from the first drawing can reach the second.
    const auto drawnAt = [&](int points) {
        NotificationTile tile;
        QFont font(QStringLiteral("Arial Black"));
        font.setPointSize(points);
        font.setBold(true);
        tile.setFont(font);
        tile.setText(QStringLiteral("AMS"));
        tile.setFixedSize(41, 33);
        tile.setBackColor(ground);
        return facePixels(tile.grab().toImage(), ground);
    };
    // The bound is loose on purpose of measure: 100 pixels at 7 points ask for more than 150 at
    // 12, while the area of the letters grows nearly threefold.
    EXPECT_GT(drawnAt(12), drawnAt(7) * 3 / 2);
}

TEST(NotificationTile, DrawsItsCaptionAtTheCaptionSizeKeepingItsFont)
{
    const QColor ground(0x80, 0xC0, 0xFF);
    NotificationTile tile;
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    tile.setFont(font);
    tile.setText(QStringLiteral("AMS"));
    tile.setFixedSize(41, 33);
    tile.setBackColor(ground);
    // One tile serves all the calls, unlike in the test above. The first set must report a change
    // and the repeated one none, so two calls in a row need different sizes: 8, 12, then 8 again.
    const auto drawnAt = [&](qreal points) {
        EXPECT_TRUE(tile.setCaptionPointSize(points));
        EXPECT_FALSE(tile.setCaptionPointSize(points)) << "unchanged";
        return facePixels(tile.grab().toImage(), ground);
    };
    const int small = drawnAt(8);
    const int large = drawnAt(12);
    EXPECT_GT(large, small * 3 / 2);
    EXPECT_EQ(drawnAt(8), small) << "a size drawn before looks the same again";
    EXPECT_EQ(tile.font(), font) << "the button's font, and so its strip's layout, stay";
}

TEST(NotificationTile, RepaintsOnlyWhenItsColourChanges)
{
    NotificationTile tile;
    tile.setText(QStringLiteral("R"));
    tile.setFixedSize(37, 33);
    tile.setBackColor(QColor(0, 255, 255));
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    // The paints that come with showing the window have to be over before the counter is made, or
    // they would be counted as well.
    settle();
    PaintCount counted(tile);
    tile.setBackColor(QColor(0, 255, 255));
    settle();
    EXPECT_EQ(counted.paints, 0);
    tile.setBackColor(QColor(128, 255, 255));
    // A repaint may be queued rather than done at once, so the count is read only after settling.
    // It is a running total: 0 from the equal colour and 1 from the new one.
    settle();
    EXPECT_EQ(counted.paints, 1);
}

TEST(NotificationTile, StaysOpaqueWhateverStylePolishesIt)
{
    // A pulse step repaints the tile alone: were the window to fill the
    // ground under it first, every step would paint each changed tile twice.
    NotificationTile tile;
    tile.setText(QStringLiteral("N"));
    tile.setFixedSize(37, 33);
    tile.setBackColor(QColor(0x80, 0xFF, 0x80));
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    EXPECT_TRUE(tile.testAttribute(Qt::WA_OpaquePaintEvent)) << "polished by the application's style";
    // A widget does not take ownership of the style it is given, so the test holds it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    tile.setStyle(fusion.get());
    EXPECT_TRUE(tile.testAttribute(Qt::WA_OpaquePaintEvent)) << "given a style of its own";
    const QImage drawn = tile.grab().toImage();
    // An opaque widget has to fill all of its pixels itself. The outermost corners are looked at
    // because a style that rounds or insets its frame would leave them unfilled.
    EXPECT_EQ(QColor(drawn.pixel(0, 0)), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(QColor(drawn.pixel(36, 32)), QColor(0x80, 0xFF, 0x80));
    // The style is declared after the tile and so destroyed before it. Without this line the tile
    // would be left pointing at a deleted style while it is torn down.
    tile.setStyle(nullptr);
}
