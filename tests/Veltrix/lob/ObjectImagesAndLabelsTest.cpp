// The pictures and labels of LOB tree objects: records shared by a class,
// deleted objects' own records, pictures of one object that leave the
// class's alone, the spread of a strip over the four states, and labels
// with and without type names.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <map>
#include <memory>
#include <sstream>

#include "QELLog.h"

#include "CImageList.h"
#include "ObjectImageRecords.h"
#include "QELLOBAppLock.h"
#include "QELVField.h"
#include "TreeItemLabels.h"
#include "LobTestModel.h"
#include "support/UiTestSupport.h"

namespace {

using lobtest::LobTestModel;

// The colour of the one-image pictures of the test: an object's own picture
// is named by its "LargeIconName" ("#RRGGBB"); a class's picture is grey,
// its deleted picture black.
QColor ColourOf(const QELLOBObj& obj, bool& fromType)
{
    const QELVField* own = obj.findAttribute(LobTestModel::kLargeIcon);
    if (own && !own->asString().empty()) {
        fromType = false;
        return QColor(QString::fromStdString(own->asString()));
    }
    fromType = true;
    return obj.isInstanceDeleted() ? QColor(Qt::black) : QColor(Qt::gray);
}

class ObjectImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        QELLog::SetStream(&log);
        g_theQELAbstractApp = &app;
        ASSERT_TRUE(model.ready());
        ASSERT_TRUE(list.Create(45, 45));
        records.SetImageList(&list);
    }
    void TearDown() override
    {
        g_theQELAbstractApp = nullptr;
        QELLog::SetStream(nullptr);
    }

    QColor Shown(const TreeImageIndexes* r) const
    {
        return r ? QColor(list.GetImage(r->closed).toImage().pixel(20, 20)) : QColor();
    }

    QELLogCapture log;
    QELLOBApp app;
    LobTestModel model{app};
    CImageList list;
    int asked = 0;
    int width = 1;  // images per picture
    ObjectImageRecords records{[this](const QELLOBObj& obj, bool& fromType) {
        ++asked;
        QImage picture(45 * width, 45, QImage::Format_RGB32);
        picture.fill(ColourOf(obj, fromType));
        return picture;
    }};
};

TEST_F(ObjectImagesTest, ObjectsOfAClassShareOneRecordAndOnePicture)
{
    QELLOBAppLock lock;
    QELLOBObj* busc = model.Make("BUSC", 1, "Enterprise");
    QELLOBObj* sysa = model.Make("MVSS", 1, "SYSA", busc);
    QELLOBObj* sysb = model.Make("MVSS", 2, "SYSB", busc);
    const TreeImageIndexes* a = records.Find(*sysa, false);
    const TreeImageIndexes* b = records.Find(*sysb, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.GetImageCount(), 1);
    EXPECT_EQ(Shown(a), QColor(Qt::gray));
    EXPECT_EQ(records.Find(*sysa, false), a);
    EXPECT_EQ(asked, 1);
}

TEST_F(ObjectImagesTest, ADeletedObjectHasARecordOfItsOwnWithTheDeletedPicture)
{
    QELLOBAppLock lock;
    QELLOBObj* lobc = model.Make("LOBC", 1, "Lines of Business");
    QELLOBObj* payroll = model.Make("LOB", 1, "Payroll", lobc);
    QELLOBObj* busc = model.Make("BUSC", 1, "Enterprise");
    QELLOBObj* sysa = model.Make("MVSS", 1, "SYSA", busc);
    QELLOBObj* live = model.Entry(10, "SYSA", payroll, sysa);
    QELLOBObj* gone = model.DeletedEntry(11, "SYSZ", payroll, "MVSS");
    ASSERT_TRUE(gone->isInstanceDeleted());
    const TreeImageIndexes* a = records.Find(*live, false);
    const TreeImageIndexes* d = records.Find(*gone, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(a, d);
    EXPECT_NE(a->closed, d->closed);
    EXPECT_EQ(Shown(a), QColor(Qt::gray));
    EXPECT_EQ(Shown(d), QColor(Qt::black));
    // Both stand for class MVSS: the live entry shares the physical object's record.
    EXPECT_EQ(records.Find(*sysa, false), a);
}

TEST_F(ObjectImagesTest, APictureOfOneObjectNeverReplacesItsClasssPicture)
{
    QELLOBAppLock lock;
    QELLOBObj* busc = model.Make("BUSC", 1, "Enterprise");
    QELLOBObj* sysa = model.Make("MVSS", 1, "SYSA", busc);
    QELLOBObj* sysb = model.Make("MVSS", 2, "SYSB", busc);
    QELLOBObj* sysc = model.Make("MVSS", 3, "SYSC", busc, {QELVField(LobTestModel::kLargeIcon, QELVariant("#ff0000"))});
    const TreeImageIndexes* shared = records.Find(*sysa, false);
    // An object with a picture of its own has its own record from the start.
    const TreeImageIndexes* own = records.Find(*sysc, false);
    EXPECT_NE(own, shared);
    EXPECT_EQ(Shown(own), QColor(Qt::red));
    // SYSB gets a picture of its own later; refreshing it leaves the class's.
    sysb->instance()->insertAttribute(new QELVField(LobTestModel::kLargeIcon, QELVariant("#00ff00")));
    const TreeImageIndexes* b = records.Find(*sysb, true);
    EXPECT_NE(b, shared);
    EXPECT_EQ(Shown(b), QColor(Qt::green));
    EXPECT_EQ(Shown(shared), QColor(Qt::gray));
    EXPECT_EQ(records.Find(*sysa, false), shared);
    // A second change of SYSB's picture is drawn over its own images.
    const int images = list.GetImageCount();
    (*sysb->findAttribute(LobTestModel::kLargeIcon)) = QELVariant("#0000ff");
    EXPECT_EQ(records.Find(*sysb, true), b);
    EXPECT_EQ(list.GetImageCount(), images);
    EXPECT_EQ(Shown(b), QColor(Qt::blue));
    EXPECT_EQ(Shown(shared), QColor(Qt::gray));
}

TEST_F(ObjectImagesTest, AStripSpreadsItsImagesOverTheFourStates)
{
    struct Case {
        int count;
        TreeImageIndexes expected;  // closed, open, selected, open selected
    };
    const Case cases[] = {
        {1, {1, 10, 10, 10, 10, 10, 1}}, {2, {1, 10, 10, 11, 11, 10, 2}}, {3, {1, 10, 12, 11, 11, 10, 3}},
        {4, {1, 10, 12, 11, 13, 10, 4}}, {5, {1, 10, 10, 10, 10, 10, 5}},
    };
    for (const Case& c : cases) {
        const TreeImageIndexes r = ObjectImageRecords::Spread(10, c.count);
        EXPECT_EQ(r.closed, c.expected.closed) << c.count;
        EXPECT_EQ(r.open, c.expected.open) << c.count;
        EXPECT_EQ(r.selected, c.expected.selected) << c.count;
        EXPECT_EQ(r.openSelected, c.expected.openSelected) << c.count;
    }
    // A picture four images wide, added once, gives four indexes.
    width = 4;
    QELLOBAppLock lock;
    const TreeImageIndexes* r = records.Find(*model.Make("BUSC", 1, "Enterprise"), false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(list.GetImageCount(), 4);
    EXPECT_EQ(r->openSelected, r->closed + 3);
}

TEST(TreeItemLabelsTest, LabelsFollowTypeNamesSystemNamesAndDeletion)
{
    QELLogCapture log;
    QELLog::SetStream(&log);
    QELLOBApp app;
    g_theQELAbstractApp = &app;
    LobTestModel model(app);
    ASSERT_TRUE(model.ready());
    QELLOBAppLock lock;
    QELLOBObj* lobc = model.Make("LOBC", 1, "Lines of Business");
    QELLOBObj* payroll = model.Make("LOB", 1, "Payroll", lobc);
    QELLOBObj* busc = model.Make("BUSC", 1, "Enterprise");
    QELLOBObj* sysa = model.Make("MVSS", 1, "SYSA", busc);
    QELLOBObj* same = model.Entry(10, "SYSA", payroll, sysa);
    QELLOBObj* renamed = model.Entry(11, "Payroll host", payroll, sysa);
    QELLOBObj* gone = model.DeletedEntry(12, "", payroll, "MVSS");
    struct Case {
        QELLOBObj* obj;
        bool typeNames;
        const char* label;
    };
    const Case cases[] = {
        {sysa, true, "MVS System: SYSA"},
        {sysa, false, "SYSA"},
        {same, true, "MVS System: SYSA"},
        {renamed, true, "MVS System: Payroll host (SYSA)"},
        {renamed, false, "Payroll host (SYSA)"},
        {payroll, true, "Line of Business: Payroll"},
        {gone, false, "Deleted MVS System"},
        {gone, true, "Deleted MVS System: "},
    };
    for (const Case& c : cases) EXPECT_EQ(TreeItemLabels::Make(*c.obj, c.typeNames), c.label);

    // Two views keep their own labels of one object; the model object's
    // display name is not touched.
    TreeItemLabels withTypes, without;
    withTypes.Update(*renamed, true);
    without.Update(*renamed, false);
    EXPECT_EQ(*withTypes.Find(renamed->objID()), "MVS System: Payroll host (SYSA)");
    EXPECT_EQ(*without.Find(renamed->objID()), "Payroll host (SYSA)");
    EXPECT_EQ(renamed->GetDisplayName(), "");
    g_theQELAbstractApp = nullptr;
    QELLog::SetStream(nullptr);
}

}  // namespace
