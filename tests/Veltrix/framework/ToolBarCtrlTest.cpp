// The toolbar cut from one bitmap: the number of buttons, their commands
// along the parent's route, and the tool tips cut to what their buffer holds.
#include <QAction>
#include <QImage>
#include <QToolBar>

#include "CQELToolBarCtrl.h"
#include "ImageResources.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"
#include <gtest/gtest.h>

namespace {

enum : UINT { IDB_TEST_STRIP = 9960, IDB_TEST_EMPTY = 9961, ID_FIRST = 9970 };

const ImageResources::Entries s_images{{IDB_TEST_STRIP, [] {
                                            QImage img(70, 16, QImage::Format_RGB32);
                                            img.fill(Qt::gray);
                                            return img;
                                        }}};

TEST(ToolBarCtrlTest, ButtonsAreCutFromTheBitmapAndRunTheirCommandsOnTheParentsRoute)
{
    uitest::EnsureApplication();
    StringTable::Add(ID_FIRST + 1, "Second button\nSecond");
    StringTable::Add(ID_FIRST + 2, std::string(100, 'x').c_str());
    CWnd parent;
    parent.Attach(new QWidget, true);
    std::vector<UINT> ran;
    parent.AddCommandRange(ID_FIRST, ID_FIRST + 9, [&](UINT id) { ran.push_back(id); });

    CQELToolBarCtrl bar(ID_FIRST, ID_FIRST + 3, 16);
    ASSERT_TRUE(bar.Create(0, QRect(), &parent, IDB_TEST_STRIP));
    // 70 pixels of 16-pixel buttons: four, the last 6 pixels belong to none.
    EXPECT_EQ(bar.GetButtonCount(), 4);
    const QList<QAction*> actions = bar.GetToolBar()->actions();
    ASSERT_EQ(actions.size(), 4);
    actions[3]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(ran, (std::vector<UINT>{ID_FIRST + 3, ID_FIRST}));
    struct Case {
        int button;
        std::string tip;
    } cases[] = {{0, ""}, {1, "Second button\nSecond"}, {2, std::string(79, 'x')}};
    for (const Case& c : cases)
        EXPECT_EQ(actions[c.button]->toolTip().toStdString(), c.tip) << c.button;

    // No such bitmap: no buttons, and the creation says so.
    CQELToolBarCtrl none(ID_FIRST, ID_FIRST, 16);
    EXPECT_FALSE(none.Create(0, QRect(), &parent, IDB_TEST_EMPTY));
    EXPECT_EQ(none.GetButtonCount(), 0);
}

}  // namespace
