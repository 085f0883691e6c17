// The meta-data, state and event-type controls on a model held in memory:
// the meta-data combo's kinds, texts, loads, look-ups and the records it
// frees; the current- and desired-state combos' choice of state objects by
// their "Flags"; the event list's pictures of event types and its rows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "../../QELGUI/ListTestSupport.h"
#include "../../QELModelC/facade/FacadeFixture.h"
#include "CNTEventViewerCtrl.h"
#include "CScheduledTasksListCtrl.h"
#include "CQELMetaDataCB.h"
#include "CurrentStateCB.h"
#include "DesiredStateCB.h"
#include "ImageResources.h"
#include "QELException.h"
#include "support/UiTestSupport.h"

namespace {

// Runs the combos and the event list on small tables built in memory, so that an expected text,
// count or pixel can be worked out from the data in the test. The state fixture puts its rows into
// the model's tables through addMeta; the tests fetch rows back from the meta-data, load them into
// boxes and read the boxes again. The event-list fixture needs no model: it draws single cells
// into images and compares them with the base list's drawing or with the bitmap itself. Both
// ensure the application before their first widget is made.
enum : uint32_t { kFlags = 80 };
constexpr uint16_t kJOBA = 20, kJOBB = 21, kJOBC = 22, kJOBD = 23;

class StateControlsTest : public FacadeFixture {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override
    {
        FacadeFixture::SetUp();
        parent = std::make_unique<QWidget>();
    }
    // Rows for the attribute, class, chain and enumeration tables are appended, so whatever is
    // already there stays. EnumValue and Method are assigned instead, which drops earlier rows and
    // leaves just those given here.
    void addMeta(std::vector<metatables::Rows>& t) override
    {
        using V = QELVariant;
        // The objects built in the tests carry their flags under the same id, 80, and
        // DesiredStateCB::FlagsId() must come back with it, so this row and kFlags have to agree.
        t[MD::ObjAttr].push_back({V("ROOT"), V(int32_t(kFlags)), V("Flags"), V(1), V(0), V(""), V("Flags"), V(""),
                                  V(""), V(0)});
        // Batch job classes below "MJOB": flags 0x100 only, 0x2, 0x102, and
        // one without a description; "ZZZZ" has no class.
        auto cls = [](const char* cid, uint16_t cno, const char* descr, int32_t flags) {
            return std::vector<V>{V(cid), V(cno), V(cid), V(descr), V(""), V(1), V(cid), V(flags)};
        };
        t[MD::ObjClass].push_back(cls("JOBA", kJOBA, "Job A", 0x100));
        t[MD::ObjClass].push_back(cls("JOBB", kJOBB, "Job B", 0x2));
        t[MD::ObjClass].push_back(cls("JOBC", kJOBC, "Job C", 0x102));
        t[MD::ObjClass].push_back(cls("JOBD", kJOBD, "", 0x2));
        for (const char* cid : {"JOBA", "JOBB", "JOBC", "JOBD", "ZZZZ"})
            t[MD::IsAChain].push_back({V(cid), V(int16_t(1)), V("MJOB"), V("MJOB")});
        t[MD::IsAChain].push_back({V("CICS"), V(int16_t(1)), V("MVSS"), V("XXXX")});
        // Enumeration 5 "AlertState": three values, one without a description.
        t[MD::Enumeration].push_back({V(5), V("AlertState"), V("Alert state"), V(""), V(""), V(0)});
        t[MD::Enumeration].push_back({V(6), V("Empty"), V(""), V(""), V(""), V(0)});
        // Ties each value to enumeration 5, so enumeration 6 has none: loading it succeeds with an
        // empty box, whereas a null enumeration is refused. The number v is also what enumValue(5,
        // 3) looks for.
        auto value = [](int32_t v, const char* name, const char* descr) {
            return std::vector<V>{V(5), V(name), V(v), V(descr), V(v), V(""), V(""), V(""), V(0)};
        };
        t[MD::EnumValue] = {value(1, "GREEN", "Normal"), value(2, "YELLOW", ""), value(3, "RED", "Critical")};
        t[MD::Method] = {{V(40), V("GetDescendents"), V(""), V(""), V(0)},
                         {V(41), V("GetFiles"), V("Files of a host"), V(""), V(0)}};
    }
    std::vector<std::string> texts(const CQELMetaDataCB& box) const
    {
        std::vector<std::string> out;
        // The item data leads to the item's record, and the text is asked of that record, so loads
        // are compared by what the box would draw.
        for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetDrawText(box.GetItemData(i)));
        return out;
    }
    const QELMetaDatabase& meta() { return app->metaDatabase(); }
    // Owned by the fixture, while the boxes are locals of the test bodies: a box is gone before
    // its parent widget is.
    std::unique_ptr<QWidget> parent;
};

TEST_F(StateControlsTest, EnumerationValuesShowTheirDescriptionOrElseTheirName)
{
    CQELMetaDataCB box;
    ASSERT_TRUE(box.Create(parent.get(), 100));
    EXPECT_TRUE(box.LoadEnumValues(meta().enumeration("AlertState"), TRUE));
    EXPECT_EQ(texts(box), (std::vector<std::string>{"Normal", "YELLOW", "Critical"}));
    // Without bReset the values come again; with it, the box starts afresh.
    EXPECT_TRUE(box.LoadEnumValues(meta().enumeration("AlertState"), FALSE));
    EXPECT_EQ(box.GetCount(), 6);
    EXPECT_TRUE(box.LoadEnumValues(meta().enumeration("Empty"), TRUE));
    EXPECT_EQ(box.GetCount(), 0);
    // Filled again because the load before left the box empty; otherwise the count of 0 below
    // would not show that the refused load had cleared it.
    box.LoadEnumValues(meta().enumeration("AlertState"), TRUE);
    EXPECT_FALSE(box.LoadEnumValues(nullptr, TRUE));  // emptied, then refused
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_FALSE(box.LoadEnumValues(nullptr, FALSE));
}

TEST_F(StateControlsTest, ObjectTypesComeFromTheChainWhenTheirClassExistsAndSharesAFlagWithTheMask)
{
    CQELMetaDataCB box;
    ASSERT_TRUE(box.Create(parent.get(), 101));
    // A class is listed when its flags and the mask share a bit. -257 is 0xFFFFFEFF, all bits but
    // 0x100: JOBA (0x100) gives 0 and drops out, while JOBC (0x102) still gives 0x2 and stays. A
    // mask of 0 shares a bit with nothing, so the load succeeds with an empty box.
    struct Case {
        DWORD mask;
        std::vector<std::string> texts;
    };
    // JOBD has no description and ZZZZ no class: never listed.
    const Case cases[] = {{static_cast<DWORD>(-257), {"Job B", "Job C"}},
                          {0x100, {"Job A", "Job C"}},
                          {0xFFFFFFFF, {"Job A", "Job B", "Job C"}},
                          {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Each case asks for an iterator of its own, so none depends on where the previous load
        // left the chain.
        auto chain = meta().isAChainIterator("", "", "MJOB");
        EXPECT_TRUE(box.LoadObjTypes(chain, TRUE, c.mask));
        EXPECT_EQ(texts(box), c.texts);
    }
    const IsAChainRow* row = nullptr;
    auto chain = meta().isAChainIterator("", "", "MJOB");
    // Positions count the accepted classes, not the chain's rows. With 0x2, JOBA is passed over,
    // JOBB becomes item 0 and JOBC item 1; JOBD has the bit but no description.
    box.LoadObjTypes(chain, TRUE, 0x2);
    ASSERT_TRUE(box.GetItem(1, row));
    EXPECT_EQ(row->cid, "JOBC");
}

TEST_F(StateControlsTest, ItemsAreFoundAndSelectedByTheirRowAndAnUnknownRowKeepsTheSelection)
{
    CQELMetaDataCB box;
    ASSERT_TRUE(box.Create(parent.get(), 102));
    box.LoadEnumValues(meta().enumeration("AlertState"), TRUE);
    // The 3 is the value's number, not its position: RED was loaded third and so sits at index 2.
    const EnumValueRow* red = meta().enumValue(5, 3);
    const MethodRow* files = meta().method("GetFiles");
    const MethodRow* noDescr = meta().method("GetDescendents");
    ASSERT_TRUE(red && files && noDescr);
    // The methods go behind the three values, to 3 and 4, so one box now holds rows of two kinds.
    EXPECT_TRUE(box.AddItem(*files));
    EXPECT_TRUE(box.AddItem(*noDescr));
    EXPECT_EQ(texts(box).back(), "GetDescendents");
    EXPECT_EQ(box.GetDrawText(box.GetItemData(3)), "Files of a host");

    const EnumValueRow* cur = nullptr;
    EXPECT_FALSE(box.GetCurItem(cur));  // nothing selected
    EXPECT_EQ(box.SelectItem(*red), 2);
    EXPECT_TRUE(box.GetCurItem(cur));
    // The pointer read back is the model's own row, not a copy, so the rows must live as long as
    // the box's items are read.
    EXPECT_EQ(cur, red);
    EXPECT_EQ(box.FindItem(*files), 3);

    EnumValueRow stranger;
    stranger.name = "BLUE";
    EXPECT_EQ(box.FindItem(stranger), -1);
    EXPECT_EQ(box.SelectItem(stranger), -1);
    // Had the failed look-up's -1 been passed on as a selection, RED would no longer be selected
    // here.
    EXPECT_EQ(box.GetCurSel(), 2);

    // The typed reads do not check the kind of the item.
    const MethodRow* asMethod = nullptr;
    // Item 0 is an enumeration value read as a method. The read succeeds with a pointer of the
    // wrong type, so a caller must know the item's kind before following it; here its address
    // alone is compared.
    EXPECT_TRUE(box.GetItem(0, asMethod));
    EXPECT_EQ(static_cast<const void*>(asMethod), static_cast<const void*>(meta().enumValue(5, 1)));
    const void* any = nullptr;
    EXPECT_FALSE(box.GetItem(9, any));
    EXPECT_FALSE(box.GetItem(-1, any));

    // Empty texts are refused: a value without name or description, a row
    // of an unknown kind, no row.
    EnumValueRow blank;
    EXPECT_FALSE(box.AddItem(blank));
    EXPECT_FALSE(box.AddItem(99, red));
    EXPECT_FALSE(box.AddItem(CQELMetaDataCB::kEnumValue, nullptr));
    // Three values and two methods: a refused row leaves no item behind.
    EXPECT_EQ(box.GetCount(), 5);
}

TEST_F(StateControlsTest, EveryRecordIsFreedOnceWhenItsItemGoesOrTheWindowEnds)
{
    // Declared outside the block so that it still counts after the box's destructor has run.
    listtest::DeleteWatch watch;
    std::vector<const void*> records;
    {
        CQELMetaDataCB box;
        ASSERT_TRUE(box.Create(parent.get(), 103));
        box.LoadEnumValues(meta().enumeration("AlertState"), TRUE);
        for (int i = 0; i < 3; ++i) {
            // Kept as addresses because positions move: once DeleteString(0) has run, records[1]
            // belongs to item 0. The addresses are only looked up in the watch, not followed, as
            // their records are freed along the way.
            records.push_back(reinterpret_cast<const void*>(box.GetItemData(i)));
            watch.watch(records.back());
        }
        box.DeleteString(0);
        EXPECT_EQ(watch.deletions(records[0]), 1);
        EXPECT_EQ(watch.deletions(records[1]), 0);
        // Ending the window frees the two records still listed. The box object lives on without
        // items, so its destructor must find nothing left to free.
        box.DestroyWindow();
        EXPECT_EQ(box.GetCount(), 0);
        EXPECT_EQ(watch.deletions(records[1]), 1);
        EXPECT_EQ(watch.deletions(records[2]), 1);
    }
    // The box's end freed nothing twice.
    for (const void* r : records) EXPECT_EQ(watch.deletions(r), 1);
}

TEST_F(StateControlsTest, StateBoxesTakeTheObjectsWhoseFlagsFitTheirKind)
{
    std::map<int, QELLOBObj*> byFlags;
    // Adding the flags to 100 gives each object an id of its own. The value 6 is there because it
    // has both bit 2 and bit 4.
    for (int f : {2, 4, 6, 1}) byFlags[f] = make(nullptr, "MVSS", ObjID(uint32_t(100 + f), kMVSS), {number(kFlags, f)});
    // The expected sets follow from single bits: the current box takes bit 2, the desired box bit
    // 1, and including filter states adds bit 4 to either. So 6 (2 + 4) enters the current box at
    // once but the desired box only with filter states, and 4 needs them in both.
    struct Case {
        const char* box;
        bool include;
        std::vector<int> taken;
    };
    const Case cases[] = {{"current", false, {2, 6}}, {"current", true, {2, 4, 6}},
                          {"desired", false, {1}},            {"desired", true, {1, 4, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.include ? " with filter states" : ""));
        std::unique_ptr<QELObjCB> box;
        if (std::string(c.box) == "current") {
            auto b = std::make_unique<CurrentStateCB>();
            // The current box is given a number where the desired box takes a bool; the cases use
            // 7 for on and 0 for off.
            b->SetIncludeFilterStates(c.include ? 7 : 0);
            box = std::move(b);
        } else {
            auto b = std::make_unique<DesiredStateCB>();
            b->SetIncludeFilterStates(c.include);
            box = std::move(b);
        }
        ASSERT_TRUE(box->Create(parent.get(), 110));
        std::vector<int> taken;
        for (auto& [flags, obj] : byFlags) {
            const int added = box->AddItem(*obj);
            if (added) taken.push_back(flags);
            // The result and the list have to agree: an object that AddItem answers with 0 must
            // not be found in the box either.
            EXPECT_EQ(box->FindItem(*obj) >= 0, added != 0);
        }
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, c.taken);
    }
}

TEST_F(StateControlsTest, AnObjectWithoutFlagsRaisesTheModelsExceptionToTheCaller)
{
    // Made without attributes, so there is no "Flags" value to read. That is an error for the
    // caller, unlike flags that merely do not fit, which give 0.
    QELLOBObj* bare = make(nullptr, "MVSS", ObjID(300, kMVSS));
    CurrentStateCB current;
    DesiredStateCB desired;
    ASSERT_TRUE(current.Create(parent.get(), 120));
    EXPECT_THROW(current.AddItem(*bare), QELException);
    // This box was given no window, so the exception has to come from reading the object and not
    // from the list.
    EXPECT_THROW(desired.AddItem(*bare), QELException);
    EXPECT_EQ(current.GetCount(), 0);
}

TEST_F(StateControlsTest, TheFlagsIdIsTriedAgainUntilAnApplicationKnowsIt)
{
    // The first box is built while there is no application to ask for the id. Were that failure
    // remembered, the later box could not read the flags. The pointer is put back before anything
    // else uses the model.
    QELAbstractApp* held = g_theQELAbstractApp;
    g_theQELAbstractApp = nullptr;
    { DesiredStateCB early; }
    g_theQELAbstractApp = held;
    DesiredStateCB later;
    EXPECT_EQ(DesiredStateCB::FlagsId(), kFlags);
    ASSERT_TRUE(later.Create(parent.get(), 121));
    EXPECT_TRUE(later.AddItem(*make(nullptr, "MVSS", ObjID(301, kMVSS), {number(kFlags, 1)})));
}

// ---- the event list ----------------------------------------------------------

class EventViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        ASSERT_TRUE(list.Create(LVS_OWNERDRAWFIXED, nullptr, 200));
        // With kNoAttr no model attribute stands behind a column; the tests set the cell texts
        // themselves.
        list.Init(0, {{"Type", 40, CQELListCtrl::kNoAttr, 0}, {"Source", 120, CQELListCtrl::kNoAttr, 0}});
    }
    // Draws one cell on grey the way the list does, through the given drawing.
    template <class Draw> QImage Cell(Draw draw)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        // White differs from the grey background set on the painter, so a spot the drawing leaves
        // unpainted shows up.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setBackground(QColor(128, 128, 128));
        p.setPen(Qt::black);
        // The drawing gets the rectangle by reference and may change it, so it is made anew for
        // each cell.
        QRect rect(0, 0, 40, 20);
        draw(p, rect);
        return image;
    }
    std::unique_ptr<QWidget> parent;
    CNTEventViewerCtrl list;
};

// The task list's failure mark and the event list's error picture are one
// picture under one number: neither list shows the other's drawing.
TEST_F(EventViewerTest, TheTaskListsFailureMarkIsTheErrorPicture)
{
    CScheduledTasksListCtrl tasks;
    EXPECT_EQ(CScheduledTasksListCtrl::FailedMark(), UINT(CNTEventViewerCtrl::IDB_EVENT_ERROR));
    const QImage error = ImageResources::LoadBitmapImage(CNTEventViewerCtrl::IDB_EVENT_ERROR);
    ASSERT_EQ(error.size(), QSize(16, 16));
    // A red disc: its left edge is red, where a cross leaves the key.
    EXPECT_EQ(error.pixelColor(2, 7), QColor(210, 30, 30));
}

TEST_F(EventViewerTest, EventTypesShowTheirPictureAndOtherNumbersAreDrawnAsText)
{
    // A type has to match as a whole number: 3 is 1 + 2 and still shows no picture. Neither "abc"
    // nor the empty text holds a number at all.
    struct Case {
        const char* type;
        UINT bitmap;  // 0: drawn as text by the report list
    };
    const Case cases[] = {{"1", 319}, {"2", 318}, {"4", 317}, {"8", 320}, {"16", 321},
                          {"3", 0},   {"0", 0},   {"32", 0},  {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        list.DeleteAllItems();
        ASSERT_EQ(list.InsertItem(0, c.type, 0), 0);
        // Column 1 gets the same text, so it is the column and not the text that decides between
        // picture and text.
        list.SetItemText(0, 1, c.type);
        const QImage drawn = Cell([&](QPainter& p, QRect& r) { list.DrawListViewSubItem(p, 0, 0, r, nullptr); });
        // The qualified name calls the base class's drawing even though the list has its own; this
        // is the image a text cell must equal pixel for pixel.
        const QImage asText =
            Cell([&](QPainter& p, QRect& r) { list.CQELListCtrl::DrawListViewSubItem(p, 0, 0, r, nullptr); });
        // Other columns are always the report list's.
        const QImage second = Cell([&](QPainter& p, QRect& r) { list.DrawListViewSubItem(p, 0, 1, r, nullptr); });
        EXPECT_EQ(second, Cell([&](QPainter& p, QRect& r) { list.CQELListCtrl::DrawListViewSubItem(p, 0, 1, r, nullptr); }));
        if (!c.bitmap) {
            EXPECT_EQ(drawn, asText);
            continue;
        }
        EXPECT_EQ(CNTEventViewerCtrl::EventTypeBitmap(std::atol(c.type)), c.bitmap);
        // The picture at the cell's corner, its key left out: the cell's
        // background shows there, and all over the rest of the cell.
        const QImage picture = ImageResources::LoadBitmapImage(c.bitmap);
        ASSERT_EQ(picture.size(), QSize(16, 16));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // The picture covers x and y from 0 to 15 of a 40 by 20 cell. Pixel (20, 5) lies
                // to its right and must be grey, as must a magenta key pixel inside it.
                const bool inPicture = x < 16 && y < 16 && picture.pixelColor(x, y) != QColor(255, 0, 255);
                const QColor want = inPicture ? picture.pixelColor(x, y) : QColor(128, 128, 128);
                ASSERT_EQ(drawn.pixelColor(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(EventViewerTest, LowRowsAreRaisedToNineteenPixelsAndHigherOnesStay)
{
    // Row heights depend on the fonts at hand, so both outcomes are noted; without that, the loop
    // could pass having tried one side alone.
    bool raised = false, kept = false;
    for (int pixels : {6, 8, 12, 16, 20, 28}) {
        QFont font = list.GetListFont();
        font.setPixelSize(pixels);
        list.SetListFont(font);
        const int base = list.CQELListCtrl::MeasureItem();
        SCOPED_TRACE(base);
        // The limit is 17 but the raised height is 19: a base of 16 gives 19, while 17 stays 17.
        const int expected = base < 17 ? 19 : base;
        (base < 17 ? raised : kept) = true;
        EXPECT_EQ(list.MeasureItem(), expected);
        EXPECT_EQ(list.RowHeight(), expected);
        // The view's rows are at least that high (its header may ask for more).
        EXPECT_GE(list.GetView()->verticalHeader()->defaultSectionSize(), expected);
    }
    EXPECT_TRUE(raised && kept) << "the fonts did not give rows on both sides of 17 pixels";
}

}  // namespace
