// Images of object types and icon names: bitmap resources, the program's
// resources before the library's, BLOB failures, the type-to-resource rule
// and drawing one frame of a strip.
#include <gtest/gtest.h>

#include "ObjType.h"
#include "QELApp.h"
#include "QELException.h"
#include "QELGUIImage.h"
#include "QELMetaRows.h"
#include "QELString.h"
#include "QELVField.h"

#include <map>
#include <string>

namespace {

// Knows the image attribute names and the BLOB class; holds no objects.
class ImageApp : public QELApp {
public:
    // Only the class row for BLOB is filled in, so the "42" case below gets as far as looking for
    // an object and fails there.
    ImageApp() {
        m_blob.cid = "BLOB";
        m_blob.cno = 30;
    }
    // The tests put these numbers on their attributes directly: 501 on a type is its
    // LargeIconName, 503 its LargeDeletedIconName. A null or unlisted name gives 0.
    uint32_t stringToId(const char* name) const override {
        static const std::map<std::string, uint32_t> ids = {
            {"LargeIconName", 501}, {"SmallIconName", 502}, {"LargeDeletedIconName", 503},
            {"SmallDeletedIconName", 504}, {"Data", 505}};
        auto it = name ? ids.find(name) : ids.end();
        return it == ids.end() ? 0 : it->second;
    }
    const ObjClassRow* objClass(const char* cid) const override {
        return cid && std::string(cid) == "BLOB" ? &m_blob : nullptr;
    }

private:
    ObjClassRow m_blob;
};

// A 90 by 45 strip of two frames: red with a magenta corner, then blue;
// and a 20-pixel image that is too narrow for a frame.
QImage programBitmaps(unsigned int id) {
    // 90 pixels make two frames at width 45 and one at width 90.
    if (id == 700) {
        QImage strip(90, 45, QImage::Format_RGB32);
        strip.fill(qRgb(255, 0, 0));
        for (int x = 45; x < 90; ++x)
            for (int y = 0; y < 45; ++y) strip.setPixel(x, y, qRgb(0, 0, 255));
        // The key colour sits at the strip's origin, so frame 0 has one key pixel and frame 1 has
        // none. The overlay test reads both back.
        strip.setPixel(0, 0, qRgb(255, 0, 255));
        return strip;
    }
    if (id == 701) {
        QImage narrow(20, 45, QImage::Format_RGB32);
        narrow.fill(Qt::green);
        return narrow;
    }
    // A colour that neither frame of the strip uses, so a test can tell that the default image was
    // the one taken.
    if (id == 311) {
        QImage fallback(45, 45, QImage::Format_RGB32);
        fallback.fill(qRgb(1, 2, 3));
        return fallback;
    }
    // A null image means the program has no such bitmap. 129 still loads because the library has
    // it; 999 is found nowhere.
    return QImage();
}

class ObjectImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static pointer is set once, so a repeated run of the suite reuses the same app.
        static ImageApp* app = new ImageApp();
        g_theQELAbstractApp = app;
        QELSetProgramBitmaps(programBitmaps);
    }
    static ObjType typeWith(std::initializer_list<std::pair<uint32_t, const char*>> values) {
        ObjType type;
        for (const auto& [id, text] : values) type.insertAttribute(new QELVField(id, QELVariant(text)));
        return type;
    }
};

TEST_F(ObjectImageTest, LoadImageCountsFramesAndAlwaysHandsOverABitmap) {
    struct Case { int id; int frameWidth; int frames; };
    // The count is the image width over the frame width, rounded down: 90/45 = 2, 90/90 = 1, 20/45
    // = 0. An image that is not found and a frame width of 0 also count 0.
    const Case cases[] = {{700, 45, 2}, {700, 90, 1}, {701, 45, 0}, {129, 45, 1}, {999, 45, 0}, {700, 0, 0}};
    for (const Case& c : cases) {
        // Null at first, so the check below shows that LoadImageA set it even when the count is 0.
        // The caller owns the bitmap and deletes it.
        QImage* bitmap = nullptr;
        EXPECT_EQ(LoadImageA(c.id, bitmap, c.frameWidth), c.frames) << c.id << "/" << c.frameWidth;
        ASSERT_NE(bitmap, nullptr);
        delete bitmap;
    }
}

TEST_F(ObjectImageTest, IconNamesGiveResourcesOrFailWithTheirText) {
    // An empty name is no error: it gives null without an exception, unlike the bad names below.
    EXPECT_EQ(ResourceIDToBitmap(QELString()), nullptr);
    std::unique_ptr<QImage> strip(ResourceIDToBitmap("#700"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width(), 90);

    struct Case { const char* name; const char* text; };
    // "#" has no number and "#0" has a zero one. "#701" exists, but its 20 pixels hold no 45-pixel
    // frame. Without the "#", "42" is taken as a BLOB.
    const Case failures[] = {
        {"#", "Could not load image from resources for resource ID: #"},
        {"#0", "Could not load image from resources for resource ID: #0"},
        {"#701", "Could not load image from resources for resource ID: #701"},
        {"42", "Could not load BLOB 42"},
    };
    for (const Case& c : failures) {
        try {
            // The delete matters only if the call does not throw: the bitmap is freed before the
            // failure is reported.
            delete ResourceIDToBitmap(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const QELException& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

TEST_F(ObjectImageTest, TypeImagesSetTheFlagAndFallBackToTheDefault) {
    // Starts true, so the false below must have been written by the call.
    bool fromType = true;
    const ObjType none;
    // A type with no icon name gives no image at all; the default image is for a name whose
    // resource cannot be loaded.
    EXPECT_FALSE(ObjectToBitmap(none, true, &fromType));
    EXPECT_FALSE(fromType);

    const ObjType type = typeWith({{501, "#700"}, {502, "#999"}});
    auto large = ObjectToBitmap(type, true, &fromType);
    ASSERT_TRUE(large);
    EXPECT_TRUE(fromType);
    // x 50 lies in the second frame (45 to 89), so the result is the whole strip and not its first
    // frame.
    EXPECT_EQ(large->pixel(50, 10), qRgb(0, 0, 255));

    auto small = ObjectToBitmap(type, false, nullptr);  // missing resource: the default image
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixel(5, 5), qRgb(1, 2, 3));
}

TEST_F(ObjectImageTest, TypeResourceIdsTakeOnlyNonZeroResourceNumbers) {
    struct Case { const char* large; const char* deleted; int deletedArg; unsigned int id; };
    // A deleted type goes by its own icon name only: with "#185" as the large name and no deleted
    // name it gets 129, not 185. A name without "#", a zero number and a missing name give 129
    // too.
    const Case cases[] = {
        {"#185", "#186", 0, 185}, {"#185", "#186", 1, 186}, {"17", nullptr, 0, 129},
        {"#0", nullptr, 0, 129}, {nullptr, nullptr, 0, 129}, {"#185", nullptr, 1, 129},
    };
    for (const Case& c : cases) {
        ObjType type;
        // A null leaves the attribute out of the type instead of storing an empty text.
        if (c.large) type.insertAttribute(new QELVField(501, QELVariant(c.large)));
        if (c.deleted) type.insertAttribute(new QELVField(503, QELVariant(c.deleted)));
        EXPECT_EQ(QELObjTypeToResource(type, c.deletedArg), c.id) << (c.large ? c.large : "-");
    }
}

TEST_F(ObjectImageTest, OverlayDrawsOneFrameLeavingTheKeyOut) {
    QImage dc(100, 50, QImage::Format_RGB32);
    dc.fill(Qt::white);
    // Two frames in 90 pixels are 45 each, so frame 0 covers x 10 to 54 of the target, and x 56
    // below stays white.
    EXPECT_EQ(OverlayBitmap(dc, 700, QPoint(10, 2), 0, 2, kQELColourKey), QSize(45, 45));
    EXPECT_EQ(dc.pixel(10, 2), qRgb(255, 255, 255));  // the key pixel is left out
    EXPECT_EQ(dc.pixel(11, 2), qRgb(255, 0, 0));
    EXPECT_EQ(dc.pixel(56, 2), qRgb(255, 255, 255));  // beyond the frame

    // Frame 1 starts at x 45 of the strip, so the target's corner gets blue.
    EXPECT_EQ(OverlayBitmap(dc, 700, QPoint(0, 0), 1, 2, kQELColourKey), QSize(45, 45));
    EXPECT_EQ(dc.pixel(0, 0), qRgb(0, 0, 255));
    // A frame count of 0 and an image that is not found both give the invalid default QSize.
    EXPECT_EQ(OverlayBitmap(dc, 700, QPoint(0, 0), 0, 0, kQELColourKey), QSize());
    EXPECT_EQ(OverlayBitmap(dc, 999, QPoint(0, 0), 0, 1, kQELColourKey), QSize());
}

} // namespace
