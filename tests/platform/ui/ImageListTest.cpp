// Image lists: a strip cut into as many images as it holds, one image
// replaced in place, overlay numbers drawn over an image, and the narrow
// state images.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "CImageList.h"
#include "support/UiTestSupport.h"

namespace {

// A strip of frames of the given width, frame i filled with colours[i];
// the top-left pixel of every frame is the transparent key.
QPixmap Strip(int width, int height, const std::vector<QColor>& colours)
{
    // Four colours at width 45 give a strip 180 pixels wide, with frame 2 starting at x = 90. The
    // format has no alpha, so the key pixel is plain magenta until the list makes it transparent.
    QImage image(width * static_cast<int>(colours.size()), height, QImage::Format_RGB32);
    for (size_t i = 0; i < colours.size(); ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(static_cast<int>(i) * width + x, y,
                               x == 0 && y == 0 ? qRgb(255, 0, 255) : colours[i].rgb());
    return QPixmap::fromImage(image);
}

// The result keeps the alpha channel, which the transparency check needs. Each call converts the
// whole pixmap.
QRgb At(const QPixmap& p, int x, int y) { return p.toImage().pixel(x, y); }

TEST(ImageListTest, StripsAreCutIntoImagesAndOneImageIsReplacedInPlace)
{
    uitest::EnsureApplication();
    CImageList list;
    ASSERT_TRUE(list.Create(45, 45, ILC_COLOR24 | ILC_MASK, 6, 5));
    // Add returns the index of the first image it appended: 0 for the strip of four, then 4 for
    // the single one after it.
    EXPECT_EQ(list.Add(Strip(45, 45, {Qt::red, Qt::green, Qt::blue, Qt::yellow}), kTransparentKey), 0);
    EXPECT_EQ(list.Add(Strip(45, 45, {Qt::cyan}), kTransparentKey), 4);
    ASSERT_EQ(list.GetImageCount(), 5);
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(list.GetImage(i), 10, 10), expected[i].rgb()) << i;
        EXPECT_EQ(qAlpha(At(list.GetImage(i), 0, 0)), 0) << "the key is transparent in image " << i;
    }
    // The strip holds two frames, but just the first is taken: image 2 turns magenta, image 3
    // stays yellow and the count stays 5.
    ASSERT_TRUE(list.Replace(2, Strip(45, 45, {Qt::darkMagenta, Qt::black}), kTransparentKey));
    EXPECT_EQ(list.GetImageCount(), 5);
    EXPECT_EQ(At(list.GetImage(2), 10, 10), QColor(Qt::darkMagenta).rgb());
    EXPECT_EQ(At(list.GetImage(3), 10, 10), QColor(Qt::yellow).rgb());
    // With five images the last index is 4, so 5 is the first one refused.
    EXPECT_FALSE(list.Replace(5, Strip(45, 45, {Qt::black}), kTransparentKey));
    EXPECT_FALSE(list.Replace(-1, Strip(45, 45, {Qt::black}), kTransparentKey));
}

TEST(ImageListTest, OverlayNumbersDrawTheirImageOverAnother)
{
    uitest::EnsureApplication();
    CImageList list;
    ASSERT_TRUE(list.Create(45, 45));
    // The overlay is all key colour except a red square of 10 by 10 in the top right corner, x 35
    // to 44 and y 0 to 9.
    QImage overlay(45, 45, QImage::Format_RGB32);
    overlay.fill(QColor(255, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 35; x < 45; ++x) overlay.setPixel(x, y, qRgb(255, 0, 0));
    list.Add(Strip(45, 45, {Qt::blue}), kTransparentKey);
    list.Add(QPixmap::fromImage(overlay), kTransparentKey);
    // Overlay numbers run from 1 to 15, so 0 and 16 are refused. Image 7 is refused because the
    // list holds two images.
    EXPECT_FALSE(list.SetOverlayImage(1, 0));
    EXPECT_FALSE(list.SetOverlayImage(1, 16));
    EXPECT_FALSE(list.SetOverlayImage(7, 2));
    ASSERT_TRUE(list.SetOverlayImage(1, 2));
    EXPECT_EQ(list.GetOverlayImage(2), 1);
    EXPECT_EQ(list.GetOverlayImage(3), -1);
    QImage canvas(45, 45, QImage::Format_RGB32);
    // 0 asks for no overlay and 3 was never assigned; both must still draw the base image.
    for (UINT overlayNumber : {0u, 2u, 3u}) {
        canvas.fill(Qt::white);
        QPainter dc(&canvas);
        ASSERT_TRUE(list.Draw(dc, 0, QPoint(0, 0), INDEXTOOVERLAYMASK(overlayNumber)));
        dc.end();
        // The point (40, 5) lies in the red square. The point (10, 30) lies under the overlay's
        // key colour, so the blue shows through.
        EXPECT_EQ(canvas.pixel(40, 5), overlayNumber == 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << overlayNumber;
        EXPECT_EQ(canvas.pixel(10, 30), qRgb(0, 0, 255));
    }
}

// The strip is 30 pixels wide and is cut by the width given to Create, not into squares of its
// height, so it yields two images.
TEST(ImageListTest, StateImagesAreFifteenByFortyFive)
{
    uitest::EnsureApplication();
    CImageList states;
    ASSERT_TRUE(states.Create(15, 45, ILC_MASK, 2, 1));
    EXPECT_EQ(states.Add(Strip(15, 45, {Qt::white, Qt::gray}), kTransparentKey), 0);
    ASSERT_EQ(states.GetImageCount(), 2);
    EXPECT_EQ(states.GetImage(1).size(), QSize(15, 45));
    EXPECT_EQ(At(states.GetImage(1), 7, 20), QColor(Qt::gray).rgb());
}

}  // namespace
