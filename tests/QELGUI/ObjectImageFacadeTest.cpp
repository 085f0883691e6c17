// Images of model objects as the console holds them (facades): the
// object's own icon name before its type's, the flag that tells a type's
// image, the deleted-instance names of an entry whose object was deleted,
// and BLOB objects that hold the picture as a BMP file.
#include <gtest/gtest.h>

#include "../QELModelC/facade/FacadeFixture.h"
#include "BmpBuilder.h"
#include "QELGUIImage.h"

namespace {

// Checks which picture ObjectToBitmap and ResourceIDToBitmap choose for a model object. The
// fixture installs programBitmaps as the source for names such as "#700" and adds the icon
// attributes and a BLOB class to the metadata. Each test then puts icon names on objects, or on
// their types through typeIcon, and tells the chosen image by its pixels. Names without "#", such
// as "42", lead to BLOB objects instead.
enum : uint32_t { kLargeIcon = 60, kSmallIcon = 61, kLargeDeleted = 62, kSmallDeleted = 63, kData = 64 };
constexpr uint16_t kBLOB = 9;

// Resource 700 is red, 701 green, 702 blue, 311 (the default) grey; all
// 45 by 45.
QImage programBitmaps(unsigned int id)
{
    QColor colour;
    switch (id) {
    case 700: colour = QColor(255, 0, 0); break;
    case 701: colour = QColor(0, 255, 0); break;
    case 702: colour = QColor(0, 0, 255); break;
    case 311: colour = QColor(9, 9, 9); break;
    // A null image means no such resource; the "#999" case relies on this to reach the default,
    // 311.
    default: return QImage();
    }
    QImage image(45, 45, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class ObjectImageFacadeTest : public FacadeFixture {
protected:
    void SetUp() override
    {
        FacadeFixture::SetUp();
        QELSetProgramBitmaps(programBitmaps);
    }
    void TearDown() override
    {
        // The function was set through a free function, not on the fixture, so it would outlast
        // this test if it were not cleared here.
        QELSetProgramBitmaps(nullptr);
        FacadeFixture::TearDown();
    }
    void addMeta(std::vector<metatables::Rows>& t) override
    {
        using V = QELVariant;
        t[MD::ObjClass].push_back({V("BLOB"), V(kBLOB), V("BLOB"), V(""), V(""), V(1), V("BLOB"), V(0)});
        t[MD::ObjLink].push_back({V("CONT"), V("ROOT"), V("BLOB"), V(uint16_t(0)), V(uint16_t(0)), V(0), V(3)});
        auto attr = [](const char* cid, int32_t id, const char* name) {
            return std::vector<V>{V(cid), V(id), V(name), V(2), V(0), V(""), V(name), V(""), V(""), V(0)};
        };
        // The first element spells out std::pair so that the list's type can be deduced; the
        // braced ones after it convert to that type.
        for (auto [id, name] : {std::pair{kLargeIcon, "LargeIconName"}, {kSmallIcon, "SmallIconName"},
                                {kLargeDeleted, "LargeDeletedIconName"}, {kSmallDeleted, "SmallDeletedIconName"}})
            t[MD::ObjAttr].push_back(attr("ROOT", int32_t(id), name));
        t[MD::ObjAttr].push_back(attr("BLOB", kData, "Data"));
    }
    // The type's value of an icon attribute.
    void typeIcon(const char* cid, uint32_t attr, const char* name)
    {
        // type() gives a const reference, hence the cast. The value goes on the type itself, so it
        // serves every object of that type which has no name of its own.
        const_cast<ObjType&>(type(cid)).insertAttribute(new QELVField(attr, QELVariant(name)));
    }
    // qRgb sets alpha to 255, so no real colour equals 0 and 0 can stand for "no image". Pixel (1,
    // 1) needs at least two rows and columns, so the 2 by 1 BLOB picture is checked directly
    // instead.
    static QRgb colourOf(const QELAutoDeleteObj<QImage>& image) { return image ? image->pixel(1, 1) : 0; }
};

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kDefault = qRgb(9, 9, 9);

TEST_F(ObjectImageFacadeTest, TheObjectsOwnNameComesBeforeItsTypes)
{
    typeIcon("MVSS", kLargeIcon, "#701");
    typeIcon("MVSS", kSmallIcon, "#702");
    QELLOBObj* own = make(nullptr, "MVSS", ObjID(1, kMVSS), {text(kLargeIcon, "#700")});
    QELLOBObj* empty = make(nullptr, "MVSS", ObjID(2, kMVSS), {text(kLargeIcon, "")});
    QELLOBObj* missing = make(nullptr, "MVSS", ObjID(3, kMVSS), {text(kLargeIcon, "#999")});
    QELLOBObj* bare = make(nullptr, "CICS", ObjID(4, kCICS));

    struct Case {
        const char* what;
        QELLOBObj* obj;
        bool large;
        QRgb colour;  // 0: no image
        bool fromType;
    };
    // An empty own name counts as none and gives way to the type's green 701. A name that is set
    // but finds nothing does not: "#999" ends at the grey default with the flag false, although
    // the type has a usable image.
    const Case cases[] = {
        {"own value", own, true, kRed, false},
        {"empty own value: the type's", empty, true, kGreen, true},
        {"small: the type's", own, false, kBlue, true},
        {"own value naming no resource: the default", missing, true, kDefault, false},
        {"neither object nor type", bare, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the test.
        bool fromType = !c.fromType;
        auto image = ObjectToBitmap(*c.obj, c.large, &fromType);
        EXPECT_EQ(colourOf(image), c.colour);
        EXPECT_EQ(fromType, c.fromType);
    }
}

TEST_F(ObjectImageFacadeTest, AnEntryWhoseObjectWasDeletedShowsTheDeletedImages)
{
    typeIcon("CICS", kLargeIcon, "#700");
    typeIcon("CICS", kLargeDeleted, "#701");
    typeIcon("CICS", kSmallDeleted, "#702");
    QELLOBObj* live = make(nullptr, "CICS", ObjID(5, kCICS));
    // The entry names two classes, MVSS as linked and CICS as deleted. Only CICS has icon names
    // here, so green and blue show that the deleted class is the one consulted.
    QELLOBObj* gone = make(nullptr, "LOB", ObjID(20, kLOB),
                           {text(kLinkedCID, "MVSS"), number(kDeletedID, 4711), text(kDeletedCID, "CICS")});
    ASSERT_TRUE(gone->isInstanceDeleted());

    EXPECT_EQ(colourOf(ObjectToBitmap(*live, true, nullptr)), kRed);
    EXPECT_EQ(colourOf(ObjectToBitmap(*gone, true, nullptr)), kGreen);
    EXPECT_EQ(colourOf(ObjectToBitmap(*gone, false, nullptr)), kBlue);
}

TEST_F(ObjectImageFacadeTest, BlobObjectsHoldTheirPictureAsABmpFile)
{
    BmpSpec spec;
    // A row takes 2 * 3 = 6 bytes and BMP rows are padded to a multiple of four, hence the two
    // zeros that make 8.
    spec.width = 2, spec.height = 1, spec.bitCount = 24;
    spec.bits = {0x00, 0x80, 0xFF, 0x00, 0x80, 0xFF, 0, 0};  // two orange pixels (blue, green, red), padded
    const std::vector<uint8_t> bmp = buildBmp(spec);
    // The length is passed explicitly because the file contains zero bytes, which would end a
    // plain C string early.
    make(nullptr, "BLOB", ObjID(42, kBLOB),
         {QELVField(kData, QELVariant(QELString(reinterpret_cast<const char*>(bmp.data()), bmp.size())))});
    make(nullptr, "BLOB", ObjID(43, kBLOB), {QELVField(kData, QELVariant(QELString("not a bitmap")))});

    QELLOBObj* pictured = make(nullptr, "MVSS", ObjID(6, kMVSS), {text(kLargeIcon, "42")});
    auto image = ObjectToBitmap(*pictured, true, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(2, 1));
    EXPECT_EQ(image->pixel(1, 0), qRgb(255, 128, 0));
    // The result is a raw pointer that the caller must delete.
    std::unique_ptr<QImage> direct(ResourceIDToBitmap("42"));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->pixel(0, 0), qRgb(255, 128, 0));

    struct Case { const char* name; const char* text; };
    // No object 44 is ever made, while 43 exists but holds text, so the two stages of loading fail
    // separately.
    const Case failures[] = {
        {"44", "Could not load BLOB 44"},
        {"43", "Could not cvt memory to bitmap."},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        try {
            // Expected to throw; the delete only frees the image should the call return after all.
            delete ResourceIDToBitmap(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const QELException& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        // The object's image falls back to the default.
        QELLOBObj* o = make(nullptr, "MVSS", ObjID(100 + uint32_t(std::atoi(c.name)), kMVSS),
                            {text(kLargeIcon, c.name)});
        // The same names that made ResourceIDToBitmap throw must not throw here. Adding 100 gives
        // the objects ids 144 and 143, apart from the others in this test.
        EXPECT_EQ(colourOf(ObjectToBitmap(*o, true, nullptr)), kDefault);
    }
}

} // namespace
