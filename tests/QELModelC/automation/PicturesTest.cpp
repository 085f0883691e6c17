// Large icons as .bmp bytes: from a BLOB object's data or a bitmap
// resource, brought into display form by QELGUI (loaded by name at run
// time). Without QELGUI (builds without the GUI) no picture can be made.
#include <cstring>

#include "AutomationFixture.h"
#include "ILOBObjX.h"
#include "SafeArray.h"

using namespace automation_test;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 24-bit BMP file image of w x h pixels of one colour (0xRRGGBB), with a
// black pixel at the top left of each 45-pixel frame.
std::string bmp(int w, int h, uint32_t colour)
{
    const int stride = (w * 3 + 3) & ~3;
    std::string out(54 + stride * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = (y == 0 && x % 45 == 0) ? 0 : colour;
            const size_t at = 54 + static_cast<size_t>((h - 1 - y) * stride + 3 * x);
            out[at] = static_cast<char>(c & 0xFF);
            out[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            out[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
    return out;
}

// The picture's bytes, and its size and pixels when they are a 24-bit BMP.
struct Picture {
    explicit Picture(const VARIANT& v)
    {
        if (v.vt != (VT_ARRAY | VT_UI1))
            return;
        void* data = nullptr;
        SafeArrayAccessData(v.parray, &data);
        bytes.assign(static_cast<const char*>(data), SafeArrayElementCount(v.parray));
        SafeArrayUnaccessData(v.parray);
    }
    uint32_t u32(size_t at) const
    {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    int width() const { return static_cast<int>(u32(18)); }
    int height() const { return static_cast<int>(u32(22)); }
    uint32_t pixel(int x, int y) const
    {
        const int stride = (width() * 3 + 3) & ~3;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + u32(10) + (height() - 1 - y) * stride + 3 * x;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    std::string bytes;
};

class PicturesTest : public AutomationFixture {
protected:
    void SetUp() override
    {
        AutomationFixture::SetUp();
        // BLOB 205: a strip of four magenta frames.
        make(nullptr, "BLOB", ObjID(205, kBLOB), {QELVField(kData, QELVariant(QELString(bmp(180, 45, kMagenta))))});
        iconName("205");
    }
    void iconName(const char* large, const char* deleted = "205")
    {
        auto& t = const_cast<ObjType&>(type("MVSS"));
        t.insertAttribute(new QELVField(kLargeIcon, QELVariant(large)));
        t.insertAttribute(new QELVField(kLargeDeletedIcon, QELVariant(deleted)));
    }
    ComPtr<ILOBObjX> object(std::vector<QELVField> values, uint32_t number = 1)
    {
        ComPtr<IDispatch> d = wrap(make(nullptr, "MVSS", ObjID(number, kMVSS), values));
        ComPtr<ILOBObjX> x;
        d->QueryInterface(ILOBObjX::iid, x.putVoid());
        return x;
    }
};

#ifdef VELTRIX_HAVE_QELGUI

TEST_F(PicturesTest, ABlobIconComesInDisplayFormAsBmpBytes)
{
    ComPtr<ILOBObjX> x = object({});
    ComVariant keyed, filled;
    ASSERT_EQ(x->get_LargeIcon(-1, &keyed), S_OK);
    ASSERT_EQ(x->get_LargeIcon(kWhite, &filled), S_OK);
    const Picture a(keyed), b(filled);
    ASSERT_GE(a.bytes.size(), 54u);
    EXPECT_EQ(a.bytes.substr(0, 2), "BM");
    EXPECT_EQ(a.width(), 45);  // the first frame of the strip
    EXPECT_EQ(a.height(), 45);
    EXPECT_EQ(a.pixel(10, 10), kMagenta);  // background -1: the transparent colour stays
    EXPECT_EQ(b.pixel(10, 10), kWhite);
    EXPECT_EQ(a.pixel(0, 0), 0u);

    // Late bound, the picture is the member's result.
    ComVariant late;
    ASSERT_EQ(get(x.get(), "LargeIcon", &late, {ComVariant::Long(-1)}), S_OK);
    EXPECT_EQ(Picture(late).bytes, a.bytes);
}

TEST_F(PicturesTest, TheAlertStateAndNoteDrawAnOverlayOnTheIconOnly)
{
    ComVariant plain, alerted, deleted;
    ASSERT_EQ(object({})->get_LargeIcon(-1, &plain), S_OK);  // no state: state 1
    ComPtr<ILOBObjX> x = object({number(kAlertState, 3), number(kOwnershipNote, 1)}, 2);
    ASSERT_EQ(x->get_LargeIcon(-1, &alerted), S_OK);
    ASSERT_EQ(x->get_LargeDeletedIcon(-1, &deleted), S_OK);
    EXPECT_NE(Picture(alerted).bytes, Picture(plain).bytes);
    EXPECT_EQ(Picture(deleted).bytes, Picture(plain).bytes) << "the deleted icon ignores state and note";
}

TEST_F(PicturesTest, AResourceIconComesFromTheProgramsBitmaps)
{
    iconName("#129");  // the control library's default object image
    ComVariant picture;
    ASSERT_EQ(object({})->get_LargeIcon(-1, &picture), S_OK);
    const Picture p(picture);
    ASSERT_GE(p.bytes.size(), 54u);
    EXPECT_EQ(p.bytes.substr(0, 2), "BM");
    EXPECT_EQ(p.width(), 45);
}

#else

TEST_F(PicturesTest, WithoutTheControlLibraryNoPictureCanBeMade)
{
    for (const char* name : {"205", "#129"}) {
        iconName(name);
        ComVariant picture;
        EXPECT_EQ(object({}, name[0] == '#' ? 2 : 1)->get_LargeIcon(-1, &picture), E_FAIL) << name;
        EXPECT_EQ(picture.vt, VT_EMPTY);
    }
}

#endif

TEST_F(PicturesTest, IconsThatCannotBeHadFailWithoutWritingThePicture)
{
    ComPtr<ILOBObjX> x = object({});
    EXPECT_EQ(x->get_LargeIcon(-1, nullptr), E_INVALIDARG);
    for (const char* name : {"#0", "0", "abc", "", "206", "#999999"}) {
        iconName(name, name);
        ComVariant picture = ComVariant::Ansi("untouched");
        EXPECT_EQ(x->get_LargeIcon(-1, &picture), E_FAIL) << name;
        EXPECT_EQ(x->get_LargeDeletedIcon(-1, &picture), E_FAIL) << name;
        EXPECT_EQ(asText(picture), "untouched") << name;
    }
    // A type without the icon names.
    ComPtr<IDispatch> region = wrap(make(nullptr, "CICS", ObjID(1, kCICS)));
    ComPtr<ILOBObjX> r;
    region->QueryInterface(ILOBObjX::iid, r.putVoid());
    ComVariant picture;
    EXPECT_EQ(r->get_LargeIcon(-1, &picture), E_FAIL);
}

}  // namespace
