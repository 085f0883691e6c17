// The owner-data method-result list: each row's object made once and on
// demand, remade after the cache purged it, kept in display order after a
// sort, the hooks called per made row, and a new result forgetting every
// object without purge callbacks.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTableView>

#include "CQELVMethodListCtrl.h"
#include "ListTestSupport.h"
#include "QELAttributeContainerEx.h"
#include "QELRegistryUpdater.h"
#include "QELVField.h"
#include "RPQELLOBObj.h"
#include "TestRegistryDir.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

// Each test loads a CQELVMethodListCtrl and compares the number of objects made with the rows it
// asked for. AttributeContainer(row) returns the row's object and makes it if there is none yet,
// while findObj(row) only looks and stays empty for an unmade row. The maker installed by the
// fixture counts in made, and Target records the rows its hooks were called for. This global's
// constructor runs before main, so the registry variable is already set when a test opens a key.
TestRegistryDir g_registry;

constexpr unsigned long kName = 3, kSize = 13;

// Counts the objects made and the hooks called.
class Target : public CCmdTarget {
public:
    void pre(int row, QELVFieldV&) { preRows.push_back(row); }
    void post(int row, QELAttributeContainer*) { postRows.push_back(row); }
    // With two overloads &Target::post has no single type; the static_cast to PostRowHook in load
    // selects the one whose signature fits.
    void post(int row, RPQELLOBObj&) { postRows.push_back(row); }
    std::vector<int> preRows, postRows;
};

class VMethodListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt requires an application object before the first QWidget is constructed, so this must
        // precede the parent's widget below.
        uitest::EnsureApplication();
        App();
        parent.Attach(new QWidget, true);
        // Each call builds a container holding its own copies of the fields it is given, and
        // counts itself in made.
        CQELVMethodListCtrl::SetVirtualRowObjectMaker([this](QELVFieldV& attrs) -> QELAttributeContainer* {
            ++made;
            auto* c = new QELAttributeContainerEx();
            for (const QELVField& f : attrs) c->insert(new QELVField(f));
            return c;
        });
    }
    // The maker is static and its lambda captures this fixture, so leaving it installed would let
    // a later list call into a destroyed object.
    void TearDown() override { CQELVMethodListCtrl::SetVirtualRowObjectMaker(nullptr); }

    // Rows e f g h i with sizes 50 40 30 20 10.
    void load(CQELVMethodListCtrl& list, Target* target = nullptr)
    {
        list.Create(0, &parent, 400);
        list.InitEx(0, {{"Name", 80, kName, 0, QELV_NONE, 0, nullptr, nullptr},
                        {"Size", 40, kSize, 0, QELV_NONE, 1, nullptr, nullptr},
                        {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
        // Sizes fall while names rise, so an ascending sort by size exactly reverses the rows.
        list.LoadMethod(MakeHostResult({{1, "HOST", "e", 50}, {2, "HOST", "f", 40}, {3, "HOST", "g", 30},
                                        {4, "HOST", "h", 20}, {5, "HOST", "i", 10}}),
                        target, target ? static_cast<CQELMethodListCtrl::PreRowHook>(&Target::pre) : nullptr,
                        target ? static_cast<CQELMethodListCtrl::PostRowHook>(&Target::post) : nullptr);
    }
    // A missing container or attribute gives "-", so a failed lookup shows up as a mismatch
    // instead of a null dereference.
    static QELString nameOf(const QELAttributeContainer* c)
    {
        const QELVField* f = c ? c->findAttribute(uint32_t(kName)) : nullptr;
        return f ? f->asString() : QELString("-");
    }

    CWnd parent;
    int made = 0;
};

TEST_F(VMethodListTest, LoadingMakesNoObjectAndEachRowIsMadeOnce)
{
    Target target;
    CQELVMethodListCtrl list;
    load(list, &target);
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(made, 0);
    // Looking must not make the object, or the counts below would be off.
    EXPECT_FALSE(list.findObj(2));

    QELAttributeContainer* first = list.AttributeContainer(2);
    EXPECT_EQ(nameOf(first), "g");
    // The second request returns the same pointer; made and both hook lists stay at one entry.
    EXPECT_EQ(list.AttributeContainer(2), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(target.preRows, std::vector<int>{2});
    EXPECT_EQ(target.postRows, std::vector<int>{2});
    EXPECT_EQ(list.findObj(2).get(), first);
    ContainerRef probe = list.findObj(2);
    EXPECT_EQ(list.findObj(probe), 2);

    EXPECT_EQ(list.AttributeContainer(-1), nullptr);  // no focused row
    EXPECT_FALSE(list.findObj(-1));
    // Five rows are numbered 0 to 4, so 5 is the first position past the end.
    EXPECT_EQ(list.AttributeContainer(5), nullptr);
}

TEST_F(VMethodListTest, APurgedRowIsMadeAgainWithItsHooks)
{
    // A list that follows the registry: at most 3 objects.
    QELRegKey settings(HKEY_CURRENT_USER, "Software\\VeltrixTest\\VList", 1);
    // The limit has to be in the registry before the list is constructed, because the list's cache
    // is expected to report 3 straight away.
    ASSERT_TRUE(QELRegKey(settings, "Settings\\MRU", 1).SetValue("MaxEntries", 3ul));
    QELRegistryUpdater* updater = new QELRegistryUpdater(settings, 3600000);
    {
        // The inner scope destroys the list before the updater it was given is released.
        Target target;
        CQELVMethodListCtrl list(updater);
        EXPECT_EQ(list.ObjectCache().maxEntries(), 3u);
        load(list, &target);
        for (int p = 0; p < 5; ++p) list.AttributeContainer(p);
        EXPECT_EQ(made, 5);

        // Five objects against a limit of 3 leave two to drop; the loop above used the rows in the
        // order 0 to 4.
        EXPECT_EQ(list.ObjectCache().purgePass(), 2u);  // rows 0 and 1 were used least recently
        EXPECT_FALSE(list.findObj(0));
        EXPECT_FALSE(list.findObj(1));
        EXPECT_TRUE(list.findObj(2));

        target.preRows.clear();
        target.postRows.clear();
        EXPECT_EQ(nameOf(list.AttributeContainer(0)), "e");
        // Five objects from the loop plus the remade row 0 make six.
        EXPECT_EQ(made, 6);
        EXPECT_EQ(target.preRows, std::vector<int>{0});
        EXPECT_EQ(target.postRows, std::vector<int>{0});
    }
    updater->Release();
}

TEST_F(VMethodListTest, LookupsFollowTheDisplayOrderAfterASort)
{
    CQELVMethodListCtrl list;
    load(list);
    QELAttributeContainer* g = list.AttributeContainer(2);
    // The argument is the column index, and column 1 is Size: 10 20 30 40 50 puts i first and e
    // last.
    list.SortByColumn(1);  // size ascending: i h g f e
    EXPECT_EQ(nameOf(list.AttributeContainer(0)), "i");
    EXPECT_EQ(list.findObj(2).get(), g) << "row g stays at the middle";
    ContainerRef probe = list.findObj(2);
    EXPECT_EQ(list.findObj(probe), 2);
    QELAttributeContainer* e = list.AttributeContainer(4);
    EXPECT_EQ(nameOf(e), "e");
    // Only g, i and e were asked for; the sort itself makes no object.
    EXPECT_EQ(made, 3);
}

TEST_F(VMethodListTest, ANewResultForgetsEveryObjectWithoutPurgeCallbacks)
{
    CQELVMethodListCtrl list;
    load(list);
    int purges = 0;
    // The unary plus turns the captureless lambda into a plain function pointer. The counter's
    // address travels as the callback's word, so purges must outlive the registration's use.
    list.ObjectCache().addCallback(QELMRUCacheBase::purgeObjCallback,
                                   +[](unsigned long w, void*, QELCallbackObj*) { ++*reinterpret_cast<int*>(w); },
                                   reinterpret_cast<unsigned long>(&purges));
    for (int p = 0; p < 5; ++p) list.AttributeContainer(p);
    EXPECT_EQ(list.ObjectCache().entries(), 5u);
    // The same list is loaded again, and its five objects must go although the new result has
    // identical rows.
    load(list);
    EXPECT_EQ(list.ObjectCache().entries(), 0u);
    EXPECT_FALSE(list.findObj(0));
    EXPECT_EQ(purges, 0);

    EXPECT_EQ(list.LoadMethod(nullptr), 1);  // no result: an empty list, still 1
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.AttributeContainer(0), nullptr);
}

TEST_F(VMethodListTest, PaintingMakesOnlyTheVisibleRows)
{
    CQELVMethodListCtrl list;
    list.Create(0, &parent, 401);
    list.InitEx(0, {{"Name", 80, kName, 0, QELV_NONE, 0, nullptr, nullptr},
                    {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    for (int i = 0; i < 20000; ++i)
        b.row({QELVariant(int32_t(i)), QELVariant("HOST"), QELVariant("n"), QELVariant(int32_t(i))});
    list.LoadMethod(MakeResult(b));
    QTableView* view = list.GetView();
    view->resize(300, 200);
    // grab renders the widget into a pixmap, which paints the visible rows without showing the
    // window.
    EXPECT_FALSE(view->grab().toImage().isNull());
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);
    // Equality means that no row was made twice and nothing was purged during the paint.
    EXPECT_EQ(list.ObjectCache().entries(), static_cast<unsigned long>(made));
}

// At first show the list fits its columns to the texts of its first rows
// once the load's events are handled: it reads the rows nobody painted from
// the result, making no object for them and calling no hook, and measures
// them as their objects would show.
TEST_F(VMethodListTest, TheFitAtFirstShowMakesOnlyThePaintedRows)
{
    Target target;
    CQELVMethodListCtrl list;
    list.Create(0, &parent, 402);
    list.InitEx(0, {{"Name", 20, kName, 0, QELV_NONE, 0, nullptr, nullptr},
                    {"Size", 20, kSize, 0, QELV_NONE, 1, nullptr, nullptr},
                    {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    const QELString longest = "the one long name, far below the painted rows";
    // Row 150 of 300 lies far below what a view 200 pixels high can paint, so only reading the
    // result can reveal its text.
    const int longRow = 150;
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    for (int i = 0; i < 300; ++i)
        b.row({QELVariant(int32_t(i)), QELVariant("HOST"), QELVariant(i == longRow ? longest.c_str() : "n"),
               QELVariant(int32_t(i))});
    list.LoadMethod(MakeResult(b), &target, static_cast<CQELMethodListCtrl::PreRowHook>(&Target::pre),
                    static_cast<CQELMethodListCtrl::PostRowHook>(&Target::post));
    QTableView* view = list.GetView();
    view->resize(300, 200);
    view->show();
    EXPECT_FALSE(view->grab().toImage().isNull());
    // The fit waits for the event loop; without this call column 0 could still have its initial
    // width of 20.
    uitest::ProcessEvents();

    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);
    EXPECT_EQ(target.preRows.size(), static_cast<size_t>(made));
    EXPECT_EQ(target.postRows.size(), static_cast<size_t>(made));
    EXPECT_EQ(list.ObjectCache().entries(), static_cast<unsigned long>(made));
    // The long row has no object, yet the width checked below must already allow for its text.
    EXPECT_FALSE(list.findObj(longRow));
    const int fitted = list.GetColumnWidth(0);
    EXPECT_GT(fitted, QFontMetrics(list.GetListFont()).horizontalAdvance(QString::fromStdString(longest)));

    // Measured through the row's object, the long row asks no more room.
    ASSERT_NE(list.AttributeContainer(longRow), nullptr);
    // Row 150 now has an object, so this second fit measures it by the other path and must reach
    // the same width.
    list.FitColumnToContents(0);
    EXPECT_EQ(list.GetColumnWidth(0), fitted);
    // The object made for row 150 also went through the pre hook, so both counts grew by one.
    EXPECT_EQ(made, static_cast<int>(target.preRows.size()));
}

}  // namespace
