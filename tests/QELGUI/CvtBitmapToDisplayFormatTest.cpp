// Preparing images for display: colour key, first frame of a strip, state
// overlay at the top right, transparent drawing.
#include "QELGUIBitmaps.h"
#include "QELGUIImage.h"
#include "TestRegistryDir.h"

#include <gtest/gtest.h>

namespace {

const TestRegistryDir registry;  // GetOverlayIndex reads the user hive

const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kMagenta = qRgb(255, 0, 255);

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The grey 45 by 45 image with the overlay drawn at its top right by hand.
QImage expectedWithOverlay(unsigned int overlayId, const QImage& base) {
    QImage expected = base;
    const QImage overlay = QELGUIBitmap(overlayId);
    // Aligns the overlay's right edge with the base's. Its magenta pixels are skipped whatever
    // their alpha, because only the low 24 bits are compared.
    const int left = base.width() - overlay.width();
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            if ((overlay.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) expected.setPixel(left + x, y, overlay.pixel(x, y));
    return expected;
}

TEST(CvtBitmapToDisplayFormat, ColourKeyBecomesTheBackground) {
    QImage image = filled(4, 2, kGrey);
    image.setPixel(1, 0, kMagenta);
    image.setPixel(3, 1, kMagenta);
    image.setPixel(2, 1, qRgb(255, 0, 254));  // near the key: kept

    // Runs on a copy, so the magenta pixels are still in image for the second call, which does
    // replace them.
    QImage kept = image;
    ASSERT_TRUE(CvtBitmapToDisplayFormat(&kept, 0, false, 0xFF00FF, 0xFFFFFF, false, 45, 45));
    EXPECT_EQ(kept, image) << "without the replace flag nothing changes";

    // The background is a COLORREF: 0x0000FF is red.
    ASSERT_TRUE(CvtBitmapToDisplayFormat(&image, 0, false, 0xFF00FF, 0x0000FF, true, 45, 45));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 0, 254));
    EXPECT_EQ(image.pixel(0, 0), kGrey);
}

// A strip is recognised by its width alone, exactly four times the frame width: 4 * 45 = 180.
// Images 90 or 181 wide pass through whole, while a strip only 30 high is still cut and brought to
// the full 45 by 45.
TEST(CvtBitmapToDisplayFormat, FourFrameStripIsCutToItsFirstFrame) {
    struct Case {
        const char* what;
        int width, height;
        QSize expectedSize;
        bool cut;
    } cases[] = {
        {"180 by 45 strip", 180, 45, {45, 45}, true},
        {"90 wide: not four frames", 90, 45, {90, 45}, false},
        {"181 wide: not four frames", 181, 45, {181, 45}, false},
        {"strip lower than the frame", 180, 30, {45, 45}, true},
    };
    for (const auto& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        // Red tells the frames apart (0, 60, 120, 180) and green holds the row, so a cut taken
        // from the wrong frame or shifted by a row shows up. No pixel is magenta, so the key
        // replacement changes nothing.
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y) image.setPixel(x, y, qRgb(x / 45 * 60, y, 7));
        const QImage before = image;
        ASSERT_TRUE(CvtBitmapToDisplayFormat(&image, 0, false, 0xFF00FF, 0xFFFFFF, true, 45, 45)) << c.what;
        EXPECT_EQ(image.size(), c.expectedSize) << c.what;
        if (!c.cut) {
            EXPECT_EQ(image, before) << c.what;
            continue;
        }
        // Compares just the rows the strip had; for the 30-high strip the rows below are filled
        // with black, which pixel (10, 44) samples.
        EXPECT_EQ(image.copy(0, 0, 45, c.height), before.copy(0, 0, 45, c.height)) << c.what;
        if (c.height < 45) {
            EXPECT_EQ(image.pixel(10, 44), qRgb(0, 0, 0)) << c.what << ": rows past the strip";
        }
    }
}

// States 2 and 3 get their overlay here without being owned, while state 1 needs the owned flag.
// States 0 and 9 leave the image as it was even when owned.
TEST(CvtBitmapToDisplayFormat, StateOverlayIsDrawnAtTheTopRight) {
    struct Case {
        const char* what;
        unsigned long state;
        bool owned;
        unsigned int overlay;  // 0: none
    } cases[] = {
        {"state 3", 3, false, 113},
        {"state 2", 2, false, 114},
        {"state 1 owned", 1, true, 229},
        {"state 1", 1, false, 0},
        {"state 0", 0, true, 0},
        {"unknown state", 9, true, 0},
    };
    for (const auto& c : cases) {
        const QImage base = filled(45, 45, kGrey);
        QImage image = base;
        ASSERT_TRUE(CvtBitmapToDisplayFormat(&image, c.state, c.owned, 0xFF00FF, 0xFFFFFF, true, 45, 45)) << c.what;
        EXPECT_EQ(image, c.overlay ? expectedWithOverlay(c.overlay, base) : base) << c.what;
    }
    // The overlay goes onto the cut frame, after the key was replaced.
    QImage strip = filled(180, 45, kMagenta);
    // The key turns into 0x808080, which reads the same in COLORREF and QRgb byte order and so
    // equals kGrey. The expected image is therefore a plain grey frame with overlay 113 on it.
    ASSERT_TRUE(CvtBitmapToDisplayFormat(&strip, 3, false, 0xFF00FF, 0x808080, true, 45, 45));
    EXPECT_EQ(strip, expectedWithOverlay(113, filled(45, 45, kGrey)));
}

// A null pointer is refused, but an image without pixels counts as success and stays null,
// although state 3 would ask for an overlay.
TEST(CvtBitmapToDisplayFormat, NothingToPrepare) {
    EXPECT_FALSE(CvtBitmapToDisplayFormat(nullptr, 3, false, 0xFF00FF, 0xFFFFFF, true, 45, 45));
    QImage empty;
    EXPECT_TRUE(CvtBitmapToDisplayFormat(&empty, 3, false, 0xFF00FF, 0xFFFFFF, true, 45, 45));
    EXPECT_TRUE(empty.isNull());
}

// The key pixel sits in the middle of the source, so drawing it whole paints eight of nine pixels.
// At (-2, -2) only source pixel (2, 2) lands inside, on (0, 0). The part starting at (1, 1) is
// clipped from 10 by 10 to the 2 by 2 that exist, and its first pixel is the key, which leaves
// three painted.
TEST(DrawTransparent, KeyPixelsAreLeftOutAndTheDrawingIsClipped) {
    QImage source = filled(3, 3, qRgb(10, 20, 30));
    source.setPixel(1, 1, kMagenta);
    const QImage sourceBefore = source;
    struct Case {
        const char* what;
        QPoint at;
        QRect from;
        std::vector<QPoint> painted;  // destination pixels that take the source colour
    } cases[] = {
        {"whole source inside", {1, 1}, {0, 0, 3, 3},
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"hanging over the top left", {-2, -2}, {0, 0, 3, 3}, {{0, 0}}},
        {"hanging over the bottom right", {4, 4}, {0, 0, 3, 3}, {{4, 4}}},
        {"part larger than the source", {0, 0}, {1, 1, 10, 10}, {{1, 0}, {0, 1}, {1, 1}}},
        {"part outside the source", {0, 0}, {5, 5, 2, 2}, {}},
    };
    for (const auto& c : cases) {
        // A fresh destination for each case keeps earlier drawings out of the comparison; the
        // source is checked too, since drawing must not alter it.
        QImage dst = filled(5, 5, kGrey);
        DrawTransparent(dst, c.at, source, c.from, 0xFF00FF);
        QImage expected = filled(5, 5, kGrey);
        for (const auto& p : c.painted) expected.setPixel(p, qRgb(10, 20, 30));
        EXPECT_EQ(dst, expected) << c.what;
        EXPECT_EQ(source, sourceBefore) << c.what;
    }
}

}  // namespace
