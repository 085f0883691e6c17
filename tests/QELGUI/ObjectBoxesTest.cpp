// Boxes of objects and object types: add, find, select and delete with each
// id copy freed exactly once, loading from links, the texts shown (names,
// an attribute, descriptions, class names), the compare rule, and a choice
// made in a box still empty.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <QWidget>

#include "ListTestSupport.h"
#include "QELObjCB.h"
#include "QELObjLB.h"
#include "QELObjTypeCB.h"
#include "QELObjTypeLB.h"
#include "QELTreeObj.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

constexpr uint32_t kDesc = 5;

// Files an object in the test application's store.
struct Store : ListTestApp {
    static bool insert(QELTreeObj* o)
    {
        bool (QELApp::*ins)(QELTreeObj*) = &Store::insertObj;
        return (App().*ins)(o);
    }
};

struct Boxes : testing::Test {
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
        parent.reset(new QWidget);
        for (int i = 1; i <= 3; ++i) {
            auto* o = new QELTreeObj(("host" + std::to_string(i)).c_str(), ObjType(), ObjID(uint32_t(100 + i), 7));
            auto* f = new QELVField(kDesc, QELVariant(("desc" + std::to_string(i)).c_str()));
            o->insertAttribute(f);
            Store::insert(o);
            objs.push_back(o);
        }
    }
    void TearDown() override
    {
        for (QELTreeObj* o : objs) App().purgeObj(o);
    }
    std::vector<QString> texts(QELObjCB& box) const
    {
        std::vector<QString> out;
        for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.Combo()->itemText(i));
        return out;
    }
    std::unique_ptr<QWidget> parent;
    std::vector<QELTreeObj*> objs;
};

TEST_F(Boxes, EachIdCopyIsFreedExactlyOnce)
{
    DeleteWatch watch;
    std::vector<const void*> copies;
    {
        QELObjCB box;
        ASSERT_TRUE(box.Create(parent.get(), 10));
        EXPECT_EQ(box.FindItem(*objs[0]), -1);  // empty box
        for (QELTreeObj* o : objs) EXPECT_TRUE(box.AddItem(*o));
        for (int i = 0; i < 3; ++i) {
            copies.push_back(reinterpret_cast<const void*>(box.GetItemData(i)));
            watch.watch(copies.back());
        }
        EXPECT_EQ(box.FindItem(*objs[2]), 2);
        EXPECT_TRUE(box.SelectItem(*objs[1]));
        QELAbstractObj* cur = nullptr;
        EXPECT_TRUE(box.GetCurItem(cur));
        EXPECT_EQ(cur, objs[1]);

        EXPECT_TRUE(box.DeleteItem(*objs[0]));
        EXPECT_EQ(watch.deletions(copies[0]), 1);
        EXPECT_FALSE(box.DeleteItem(*objs[0]));  // gone already
        EXPECT_EQ(box.GetCount(), 2);
    }
    // The box's end freed the rest, each once.
    EXPECT_EQ(watch.deletions(copies[0]), 1);
    EXPECT_EQ(watch.deletions(copies[1]), 1);
    EXPECT_EQ(watch.deletions(copies[2]), 1);
}

TEST_F(Boxes, TextsFollowTheBoxIdAndAnObjectNotFoundIsEmpty)
{
    QELObjCB box;
    box.Create(parent.get(), 11);
    for (QELTreeObj* o : objs) box.AddItem(*o);
    EXPECT_EQ(texts(box), (std::vector<QString>{"host1", "host2", "host3"}));  // no id: names
    box.SetQELID(kDesc);
    EXPECT_EQ(box.GetDrawText(box.GetItemData(1)), "desc2");
    box.SetQELID(0);
    EXPECT_EQ(box.GetDrawText(box.GetItemData(1)), "host2");

    // Two different items with the same text never compare equal.
    QELObjLB list;
    list.Create(parent.get(), 12);
    list.AddItem(*objs[0]);
    list.AddItem(*objs[0]);
    EXPECT_EQ(list.DoCompareItem(list.GetItemData(0), list.GetItemData(1)), 1);
    EXPECT_EQ(list.DoCompareItem(list.GetItemData(0), list.GetItemData(0)), 0);
    EXPECT_EQ(list.DoCompareItem(list.GetItemData(0), box.GetItemData(2)), -1);

    App().purgeObj(objs[2]);
    objs.pop_back();
    EXPECT_EQ(box.GetDrawText(box.GetItemData(2)), "");
    QELAbstractObj* none = nullptr;
    EXPECT_FALSE(box.GetItem(2, none));
}

TEST_F(Boxes, LoadingFromLinksFillsTheBoxAndKeepsAnEarlierIdForMinusOne)
{
    for (int i = 1; i < 3; ++i) App().createLink("contains", objs[0]->objID(), objs[i]->objID(), 0);
    QELObjCB box;
    box.Create(parent.get(), 13);
    box.AddItem(*objs[0]);
    EXPECT_TRUE(box.Load("contains", kDesc));
    EXPECT_EQ(box.GetQELID(), kDesc);
    std::vector<QString> shown = texts(box);  // in the order the store gives the links
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<QString>{"desc2", "desc3"}));
    EXPECT_TRUE(box.Load("contains", 0xFFFFFFFFul));
    EXPECT_EQ(box.GetQELID(), kDesc);
    EXPECT_EQ(box.GetCount(), 2);
}

// A box whose objects have not come yet keeps the object chosen in it and
// answers it as its choice; the load that fills it chooses it, and the box
// forgets it then, whether the fill had it or not.
TEST_F(Boxes, AChoiceMadeInAnEmptyBoxIsChosenByTheLoadThatFillsIt)
{
    for (int i = 1; i < 3; ++i) App().createLink("contains", objs[0]->objID(), objs[i]->objID(), 0);
    struct Case {
        const char* what;
        int chosen;  // the object chosen while the box is empty
        bool filled;  // the fill has it
    } const cases[] = {{"in the fill", 2, true}, {"not in the fill", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjID id = objs[size_t(c.chosen)]->objID();
        QELObjCB box;
        ASSERT_TRUE(box.Create(parent.get(), 14));
        EXPECT_FALSE(box.SelectID(id));
        EXPECT_EQ(box.GetCurID(), id);
        EXPECT_EQ(box.GetCurSel(), -1);
        ASSERT_TRUE(box.Load("contains", 0));
        ASSERT_EQ(box.GetCount(), 2);
        QELAbstractObj* cur = nullptr;
        EXPECT_EQ(box.GetCurItem(cur) && cur == objs[size_t(c.chosen)], c.filled);
        EXPECT_EQ(box.GetCurID() == id, c.filled);
        // Filled, the box answers what it shows: emptied again, nothing.
        box.ResetContent();
        EXPECT_TRUE(box.GetCurID().isNull());
    }
    // In a filled box an id it does not list leaves the choice as it is.
    QELObjCB box;
    ASSERT_TRUE(box.Create(parent.get(), 15));
    box.AddItem(*objs[1]);
    box.SetCurSel(0);
    EXPECT_FALSE(box.SelectID(objs[2]->objID()));
    EXPECT_EQ(box.GetCurID(), objs[1]->objID());
    EXPECT_TRUE(box.SelectID(objs[1]->objID()));
}

TEST_F(Boxes, TypeBoxesShowDescriptionsOrClassNamesAndOwnNothing)
{
    ObjType host(ObjTypeID("HOST", "Host computer")), odd(ObjTypeID("ZZZZ", "Something else"));
    QELObjTypeCB combo;
    combo.Create(parent.get(), 14);
    QELObjTypeLB list;
    list.Create(parent.get(), 15);
    for (const ObjType* t : {&host, &odd}) {
        EXPECT_TRUE(combo.AddItem(*t));
        EXPECT_TRUE(list.AddItem(*t));
    }
    EXPECT_EQ(combo.GetDrawText(combo.GetItemData(0)), "Host computer");
    const ObjClassRow* cls = App().objClass("HOST");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(list.GetDrawText(list.GetItemData(0)), cls->name);
    EXPECT_EQ(list.GetDrawText(list.GetItemData(1)), "Something else");  // no class: the description
    EXPECT_EQ(combo.FindItem(odd), 1);
    EXPECT_TRUE(combo.SelectItem(odd));
    const ObjType* cur = nullptr;
    EXPECT_TRUE(combo.GetCurItem(cur));
    EXPECT_EQ(cur, &odd);
    EXPECT_TRUE(combo.DeleteItem(host));
    EXPECT_EQ(combo.GetCount(), 1);
}

}  // namespace
