// The rights viewer: one row per right of the model, each row with the
// answers for its own right, for the demo users' levels as the request
// server grants them; the LOB column only where the meta data has the
// class; the main frame's menu item opens it.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <string>
#include <vector>

#include "CViewAuthorization.h"
#include "QELAuthDescr.h"
#include "QELAuthorization.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "ServerRights.h"
#include "../ViewTestSupport.h"

namespace {

// The rights in the model's order: code and description.
std::vector<QELAuthDescr> ModelRights()
{
    std::vector<QELAuthDescr> rights;
    // The loop has no upper bound of its own: describe returns false for the first index past the
    // last right, and that ends it.
    for (unsigned i = 0;; ++i) {
        QELAuthDescr d;
        if (!QELAuthorization::describe(i, d, nullptr)) break;
        rights.push_back(d);
    }
    return rights;
}

const char* YesNo(bool granted) { return granted ? "Yes" : "No"; }

std::vector<QELString> Captions(CQELListCtrl& list)
{
    std::vector<QELString> captions;
    for (int i = 0; i < list.GetColDescCount(); ++i) captions.push_back(list.GetColDesc(i)->caption);
    return captions;
}

// The item of the frame's menu bar, after its popup's update handlers ran.
QAction* MenuItem(CMainFrame& frame, const char* popupText, const char* itemText)
{
    for (QAction* a : frame.GetMainWindow()->menuBar()->actions()) {
        if (!a->menu() || a->text() != popupText) continue;
        // The menu is never really opened, so the signal Qt sends before showing a popup is
        // emitted by hand. The update handlers hang on it, and without it isEnabled could give a
        // stale answer.
        emit a->menu()->aboutToShow();
        for (QAction* item : a->menu()->actions())
            if (item->text() == itemText) return item;
    }
    // Reached when either text does not match exactly, the & of the shortcut included; callers
    // have to check for null.
    return nullptr;
}

class CViewAuthorizationTest : public viewtest::ConsoleFixture {
protected:
    static std::vector<SampleUser> DemoUsers()
    {
        // The path starts from the source folder fixed at build time, so the file is found
        // whatever the working directory is.
        return SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf");
    }
};

TEST_F(CViewAuthorizationTest, EachRowShowsItsOwnRightForTheDemoUsersLevels)
{
    // Gives the application's model its classes, LOB among them. The third column depends on that;
    // the test without this object sees only two.
    viewtest::ConsoleModel meta(*app->GetModel());
    ASSERT_TRUE(meta.ready());
    const std::vector<QELAuthDescr> rights = ModelRights();
    // The model and the server must know equally many rights, or the row by row comparison below
    // would miss some.
    ASSERT_EQ(rights.size(), ServerRights::opCodes().size());
    const std::vector<SampleUser> users = DemoUsers();
    ASSERT_EQ(users.size(), 2u);
    QELLOBObj* sysa = meta.Make("MVSS", 7, "SYSA");
    ASSERT_NE(sysa, nullptr);
    for (const SampleUser& user : users) {
        SCOPED_TRACE(user.name);
        // The level is set on the shared model before the viewers are created, and both viewers
        // are made anew for each user.
        app->GetModel()->authorization()->authorize(user.authority);
        int granted = 0;

        // Without an object the viewer shows the general rights in three columns. Given an object,
        // as further down, it shows a single Authorized column for that object.
        CViewAuthorization general(nullptr, nullptr);
        ASSERT_TRUE(general.Create(IDD_VIEW_AUTHORIZATION));
        CQELListCtrl& list = general.GetList();
        EXPECT_EQ(Captions(list), (std::vector<QELString>{"Description", "Physical", "Line Of Business"}));
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(rights.size()));
        for (size_t i = 0; i < rights.size(); ++i) {
            SCOPED_TRACE(rights[i].opCode());
            const int row = static_cast<int>(i);
            // The expected answer comes from the server's own rule, not from the model the viewer
            // reads, so a difference between the two shows up as a wrong cell.
            const bool server = ServerRights::grants(user.authority, rights[i].opCode());
            // Adds 1 for a granted right and 0 otherwise. The total must end strictly between 0
            // and the number of rows, since a list of equal answers could not reveal a mixed-up
            // row.
            granted += server;
            EXPECT_EQ(list.GetItemText(row, 0), rights[i].descr());
            EXPECT_EQ(list.GetItemText(row, 1), YesNo(server));
            EXPECT_EQ(list.GetItemText(row, 2), YesNo(server));
        }
        // The levels differ, so a row that took another right's answer shows.
        EXPECT_GT(granted, 0);
        EXPECT_LT(granted, static_cast<int>(rights.size()));

        CViewAuthorization one(nullptr, sysa);
        ASSERT_TRUE(one.Create(IDD_VIEW_AUTHORIZATION));
        EXPECT_EQ(Captions(one.GetList()), (std::vector<QELString>{"Description", "Authorized"}));
        ASSERT_EQ(one.GetList().GetItemCount(), static_cast<int>(rights.size()));
        for (size_t i = 0; i < rights.size(); ++i) {
            SCOPED_TRACE(rights[i].opCode());
            EXPECT_EQ(one.GetList().GetItemText(static_cast<int>(i), 0), rights[i].descr());
            EXPECT_EQ(one.GetList().GetItemText(static_cast<int>(i), 1),
                      YesNo(ServerRights::grants(user.authority, rights[i].opCode())));
        }
    }
}

TEST_F(CViewAuthorizationTest, WithoutALOBClassTheGeneralRightsAreShownAlone)
{
    // The model's meta data has no classes at all.
    ASSERT_EQ(app->GetModel()->objClass("LOB"), nullptr);
    app->GetModel()->authorization()->authorize(2);
    CViewAuthorization viewer(nullptr, nullptr);
    ASSERT_TRUE(viewer.Create(IDD_VIEW_AUTHORIZATION));
    EXPECT_EQ(Captions(viewer.GetList()), (std::vector<QELString>{"Description", "Physical"}));
    const std::vector<QELAuthDescr> rights = ModelRights();
    ASSERT_EQ(viewer.GetList().GetItemCount(), static_cast<int>(rights.size()));
    // Row 0 belongs to the first right in the model's order, so it is compared with the server's
    // answer for rights[0] at the same level 2.
    EXPECT_EQ(viewer.GetList().GetItemText(0, 1), YesNo(ServerRights::grants(2, rights[0].opCode())));
}

TEST_F(CViewAuthorizationTest, ViewMenuItemOpensTheViewerModal)
{
    viewtest::ConsoleModel meta(*app->GetModel());
    ASSERT_TRUE(meta.ready());
    app->GetModel()->authorization()->authorize(1);
    QAction* item = MenuItem(frame, "&View", "&Authorization...");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    QString title;
    QString path;
    int rows = 0;
    int columnsWidth = 0;
    int viewportWidth = 0;
    // The values are copied into locals, because the dialog can be examined only while it is open;
    // the expectations come after it has closed. The cast to CViewAuthorization relies on the menu
    // item opening that dialog and no other.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        title = d.GetWidget()->windowTitle();
        CQELListCtrl& list = static_cast<CViewAuthorization&>(d).GetList();
        rows = list.GetItemCount();
        // At its natural size every column shows, none scrolled off.
        uitest::ProcessEvents();
        // Read only after the pending events have been handled, since the layout settles then. The
        // header length is the sum of the column widths and must fit into the viewport.
        columnsWidth = list.GetView()->horizontalHeader()->length();
        viewportWidth = list.GetView()->viewport()->width();
        path = uitest::SaveScreenshot(d.GetWidget(), "authorization-viewer");
        // Ends the modal loop. Without this call trigger below would not return.
        d.EndDialog(IDOK);
    });
    // Runs the whole dialog, driver included, before it returns, so the locals are filled when
    // they are checked.
    item->trigger();
    EXPECT_EQ(title, "View Authorization");
    EXPECT_EQ(rows, static_cast<int>(ModelRights().size()));
    EXPECT_GT(columnsWidth, 0);
    EXPECT_LE(columnsWidth, viewportWidth);
    // QImage is null when the file is absent or unreadable, so this proves that the screenshot was
    // really written.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
