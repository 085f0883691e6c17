// The object record of drag and drop: its layout, the record of a model
// object, and a reader that takes only whole records.
#include <QMimeData>
#include <cstring>
#include <functional>

#include "COleDataObject.h"
#include "ClipboardFormats.h"
#include "ObjClipData.h"
#include "../ViewTestSupport.h"

namespace {

// Copies the four bytes in the machine's own byte order, whatever the alignment. The offset is not
// checked, so four bytes must exist from there on.
uint32_t At(const QByteArray& b, int offset)
{
    uint32_t v = 0;
    std::memcpy(&v, b.constData() + offset, 4);
    return v;
}

void Put(QByteArray& b, int offset, uint32_t v) { std::memcpy(b.data() + offset, &v, 4); }

TEST(ObjClipDataTest, LayoutOfTheRecord)
{
    // Name of 1 character, type id of 3, class name of 5, ObjID text of 12.
    const QByteArray b = ObjClipData::Make("A", "LOB", "Class", "0000002a0003", 0);
    // 44 bytes of header, then 2, 4 and 6 for the three texts with their terminators, and 12 for
    // the ObjID text, which has none.
    ASSERT_EQ(b.size(), 68);
    EXPECT_EQ(At(b, 0), 44u);
    for (int pointer : {4, 8, 12, 16}) EXPECT_EQ(At(b, pointer), 0u);
    EXPECT_EQ(At(b, 20), 12u);
    // Each offset is the one before plus the length of its text and terminator: 44, 44 + 2 = 46,
    // 46 + 4 = 50, 50 + 6 = 56.
    EXPECT_EQ(At(b, 24), 44u);
    EXPECT_EQ(At(b, 28), 46u);
    EXPECT_EQ(At(b, 32), 50u);
    EXPECT_EQ(At(b, 36), 56u);
    EXPECT_EQ(At(b, 40), 0u);
    // The literal is split because "\0" followed directly by the digits would be read as a longer
    // octal escape. The explicit length keeps the zero bytes inside.
    EXPECT_EQ(QByteArray(b.constData() + 44, 24), QByteArray("A\0LOB\0Class\0" "0000002a0003", 24));

    std::unique_ptr<ObjClipData> r = ObjClipData::Read(b);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "A");
    EXPECT_STREQ(r->typeId, "LOB");
    EXPECT_STREQ(r->className, "Class");
    // The text has no terminator, so its length must go with it.
    EXPECT_EQ(std::string(r->objID, r->objIDLength), "0000002a0003");
    // The last four hex digits are the second number and those before them the first: 0000002a and
    // 0003.
    EXPECT_EQ(r->GetObjID(), ObjID(0x2a, 3));
}

TEST(ObjClipDataTest, ARecordFromElsewhereIsReadThroughItsOffsets)
{
    // Another writer: real addresses in the pointer places, texts in another order.
    QByteArray b(44, '\0');
    b.append("0000070003", 10);
    // The ObjID text fills bytes 44 to 53, so these start at 54, 59 and 64. The length of 22 takes
    // in the literal's own terminator as well.
    b.append("SYSA\0MVSS\0MVS System\0", 22);
    Put(b, 0, 44);
    // The reader must ignore these values; following one would read memory that is not the
    // record's.
    for (int pointer : {4, 8, 12, 16}) Put(b, pointer, 0x7FF01234u);
    Put(b, 20, 10);
    Put(b, 24, 54);
    Put(b, 28, 59);
    Put(b, 32, 64);
    Put(b, 36, 44);
    std::unique_ptr<ObjClipData> r = ObjClipData::Read(b);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "SYSA");
    EXPECT_STREQ(r->typeId, "MVSS");
    EXPECT_STREQ(r->className, "MVS System");
    EXPECT_EQ(r->GetObjID(), ObjID(7, 3));
}

TEST(ObjClipDataTest, OnlyWholeRecordsAreTaken)
{
    // 75 bytes long, with the ObjID text in the last ten, from 65. A length of 11 therefore
    // already runs one byte past the end.
    const QByteArray good = ObjClipData::Make("SYSA", "MVSS", "MVS System", "0000070003");
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> spoil;
    };
    const Case cases[] = {
        {"header size other than 44", [](QByteArray& b) { Put(b, 0, 40); }},
        {"shorter than a header", [](QByteArray& b) { b.truncate(43); }},
        {"ObjID text past the end", [](QByteArray& b) { Put(b, 20, 11); }},
        {"ObjID offset past the end", [](QByteArray& b) { Put(b, 36, 0xFFFFFFF0u); }},
        {"name offset inside the header", [](QByteArray& b) { Put(b, 24, 8); }},
        {"class name offset past the end", [](QByteArray& b) { Put(b, 32, 500); }},
        {"type id without terminator", [](QByteArray& b) {
             // Offset 73 points at the last two digits of the ObjID text, with no zero byte after
             // them inside the record. The search for a terminator has to stop at the record's
             // size.
             Put(b, 28, static_cast<uint32_t>(b.size() - 2));
         }},
    };
    // The unspoiled record must be accepted first, or the refusals below would prove nothing.
    ASSERT_NE(ObjClipData::Read(good), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put writes through data(), which detaches this copy, so the good record stays intact for
        // the next case.
        QByteArray b = good;
        c.spoil(b);
        EXPECT_EQ(ObjClipData::Read(b), nullptr);
    }
}

class ObjClipDataAppTest : public viewtest::ConsoleFixture {};

TEST_F(ObjClipDataAppTest, RecordOfAModelObjectTravelsInItsFormat)
{
    viewtest::ConsoleModel model(*app->GetModel());
    ASSERT_TRUE(model.ready());
    QELLOBObj* sysa = model.Make("MVSS", 7, "SYSA");
    EXPECT_TRUE(app->CreateObjectClipData(nullptr).isNull());
    const QByteArray block = app->CreateObjectClipData(sysa);
    ASSERT_FALSE(block.isNull());

    QMimeData mime;
    // The application looks the record up by its registered format, so the block must be stored
    // under the MIME type made from that same name.
    mime.setData(ClipboardFormatMimeType(RegisterClipboardFormat("VeltrixQELLOBObj")), block);
    COleDataObject data(&mime);
    std::unique_ptr<ObjClipData> r = app->GetObjectClipData(&data);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "SYSA");
    EXPECT_STREQ(r->typeId, "MVSS");
    EXPECT_STREQ(r->className, "MVS System");
    EXPECT_EQ(r->GetObjID(), sysa->objID());
    EXPECT_EQ(r->reserved, 0u);
    // The format is one per name, whatever the case.
    EXPECT_EQ(app->GetObjectClipFormat(), RegisterClipboardFormat("veltrixqellobobj"));

    // Other data is no record.
    QMimeData other;
    // The text equals the object's name, but it is offered as plain text and not in the record's
    // format.
    other.setText("SYSA");
    COleDataObject otherData(&other);
    EXPECT_EQ(app->GetObjectClipData(&otherData), nullptr);
    EXPECT_EQ(app->GetObjectClipData(nullptr), nullptr);
}

}  // namespace
