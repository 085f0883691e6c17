/*
 * Checks the flat transmit records that link vectors, field vectors, object records and tables are
 * sent as. Vectors and variants are converted with fromTargetToXmit and read back with
 * fromXmitToTarget, while nested records are put together by hand from QELXmit::alloc and
 * QELXmit::newText blocks. Because the blocks come from the same allocator, one QELXmit::release
 * on the outermost record frees the tree below it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "QELLinkV.h"
#include "QELVFieldV.h"
#include "QELXmitRecords.h"

TEST(XmitRecords, LinkVectorRoundTrip)
{
    QELLinkV links(8);
    EXPECT_TRUE(links.empty());
    links.emplace_back("LOBL", ObjID(1, 2), ObjID(3, 4), 0x10);
    // The second link takes the extremes: an empty type, the largest 32-bit and 16-bit id parts, a
    // default id and negative flags, so a lost width or sign would show in the comparison below.
    links.emplace_back("", ObjID(0xFFFFFFFFu, 0xFFFF), ObjID(), -1);
    tagLINKV x{};
    ASSERT_TRUE(links.fromTargetToXmit(&x));
    ASSERT_EQ(x.count, 2u);
    EXPECT_STREQ(x.links[0].linkType, "LOBL");
    EXPECT_EQ(x.links[0].dst.classNum, 4);
    EXPECT_EQ(x.links[1].flags, -1);
    QELLinkV back;
    ASSERT_TRUE(back.fromXmitToTarget(&x));
    EXPECT_EQ(back, links);
    // The record itself is on the stack, so freeXmit frees what it points to and clears the
    // pointer.
    QELLinkV::freeXmit(&x);
    EXPECT_EQ(x.links, nullptr);

    // A null link-type text reads as the empty type.
    tagLINK bare{};
    QELLink l;
    ASSERT_TRUE(l.fromXmitToTarget(&bare));
    EXPECT_EQ(l.linkType(), "");
    // The id text is six hex digits for the first number and four for the second: 0x2a and 3 give
    // 00002a0003.
    EXPECT_EQ(QELLink("T", ObjID(1, 2), ObjID(0x2a, 3)).asString(), "T 0000010002->00002a0003");
}

// Builds a full object record the way a receiving stub would, then releases
// it: under AddressSanitizer a leak or a double free fails the test.
TEST(XmitRecords, ReleaseFreesWholeObjectRecord)
{
    auto* lob = QELXmit::alloc<tagLOB>();
    lob->name = QELXmit::newText("CICS region");
    lob->id = {42, 7};
    lob->objTypeID = 0x43494353;
    lob->fields = QELXmit::alloc<tagQELVFIELDV>();
    QELVFieldV fields;
    fields.emplace_back(1, QELVariant("text"));
    fields.emplace_back(2, QELVariant::date(2026, 1, 2));
    fields.emplace_back(3, QELVariant::systemTime(tagQELSYSTEMTIME{2026, 1, 5, 2, 3, 4, 5, 6}));
    fields.fromTargetToXmit(lob->fields);
    lob->links = QELXmit::alloc<tagLINKV>();
    // An empty vector is converted too, so release also meets a link record with no elements.
    QELLinkV{}.fromTargetToXmit(lob->links);
    lob->parentLinks = QELXmit::alloc<tagLINKV>();
    QELLinkV parents;
    parents.emplace_back("LOBL", ObjID(1, 1), ObjID(42, 7));
    parents.fromTargetToXmit(lob->parentLinks);

    auto* notify = QELXmit::alloc<tagCREATEOBJNOTIFYV>();
    notify->count = 1;
    notify->items = QELXmit::alloc<tagCREATEOBJNOTIFY>();
    // From here the object record belongs to the notification and must not be released separately.
    notify->items[0].lob = lob;
    notify->items[0].context = QELXmit::alloc<tagNOTIFYCONTEXT>();
    notify->items[0].context->text = QELXmit::newText("ctx");
    QELXmit::release(notify);
}

TEST(XmitRecords, TableCopyIsDeepAndKeepsNullCells)
{
    auto* t = QELXmit::alloc<tagQELDBTABLE>();
    t->tableClass = 3;
    t->columns = QELXmit::alloc<tagQELCOLUMNDESCV>();
    t->columns->count = 2;
    t->columns->descs = QELXmit::alloc<tagQELCOLUMNDESC>(2);
    t->columns->descs[0] = {1, QELXmit::newText("id"), 56, 4};
    t->columns->descs[1] = {2, nullptr, 39, 0};
    t->rowCount = 1;
    t->rows = QELXmit::alloc<tagQELDBROW*>(1);
    t->rows[0] = QELXmit::alloc<tagQELDBROW>();
    t->rows[0]->count = 2;
    // Just the first of the two cells is filled below; the second relies on alloc handing out
    // cleared memory and stands for a null cell.
    t->rows[0]->values = QELXmit::alloc<tagQELVARIANT*>(2);
    t->rows[0]->values[0] = QELXmit::alloc<tagQELVARIANT>();
    QELVariant("abc").fromTargetToXmit(t->rows[0]->values[0]);

    tagQELDBTABLE* c = QELXmit::copy(t);
    // The source goes before the copy is looked at, so a pointer shared by the two would be read
    // after it was freed.
    QELXmit::release(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tableClass, 3);
    EXPECT_STREQ(c->columns->descs[0].name, "id");
    EXPECT_EQ(c->columns->descs[1].name, nullptr);
    QELVariant v;
    ASSERT_TRUE(v.fromXmitToTarget(c->rows[0]->values[0]));
    EXPECT_EQ(v.text(), "abc");
    EXPECT_EQ(c->rows[0]->values[1], nullptr);
    QELXmit::release(c);
    EXPECT_EQ(QELXmit::copy(static_cast<const tagQELDBTABLE*>(nullptr)), nullptr);
}
