// Images placed in the picture control of a dialog.
#include <gtest/gtest.h>

#include "CWnd.h"
#include "QELGUIImage.h"
#include "support/UiTestSupport.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

QImage keyedStrip() {
    // Two 10-pixel frames: the first red with a magenta (key) column at x 0.
    QImage strip(20, 10, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 10; ++y) {
        strip.setPixel(0, y, qRgb(255, 0, 255));
        for (int x = 10; x < 20; ++x) strip.setPixel(x, y, qRgb(0, 0, 255));
    }
    return strip;
}

struct Dialog {
    QWidget widget;
    QLabel* picture = new QLabel(&widget);
    CWnd wnd;
    Dialog() {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        widget.setPalette(palette);
        wnd.Attach(&widget);
        wnd.AddControl(picture, 1001, 0);
    }
    QImage shown() const { return picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(PlaceTransparentBitmapTest, ShowsTheFirstSquareFrameOnTheDialogFace) {
    uitest::EnsureApplication();
    Dialog dlg;
    EXPECT_EQ(PlaceTransparentBitmap(keyedStrip(), &dlg.wnd, 1001, 0), 1);
    const QImage shown = dlg.shown();
    ASSERT_EQ(shown.size(), QSize(10, 10));
    EXPECT_EQ(shown.pixel(0, 5), qRgb(10, 20, 30));  // the key shows the face colour
    EXPECT_EQ(shown.pixel(9, 5), qRgb(255, 0, 0));
}

TEST(PlaceTransparentBitmapTest, WithoutAnImageOrControlNothingChanges) {
    uitest::EnsureApplication();
    Dialog dlg;
    EXPECT_EQ(PlaceTransparentBitmap(999999, &dlg.wnd, 1001, 0), 1);  // no such resource
    EXPECT_TRUE(dlg.picture->pixmap().isNull());
    EXPECT_EQ(PlaceTransparentBitmap(keyedStrip(), &dlg.wnd, 2002, 0), 1);  // no such control
    EXPECT_EQ(PlaceTransparentBitmap(keyedStrip(), nullptr, 1001, 0), 1);
    EXPECT_TRUE(dlg.picture->pixmap().isNull());
    EXPECT_EQ(PlaceTransparentBitmap(129, &dlg.wnd, 1001, 0), 1);  // the library's default image
    EXPECT_EQ(dlg.shown().size(), QSize(45, 45));
}

} // namespace
