// The demo's first start for the operator, who may not open views with File
// Open: the user settings the demo starts from (data/demo-user.reg) bring a
// workspace that opens the three lines of business, each listing its
// entries, and the console keeps that workspace as a file afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "../lob/LobLiveFixture.h"
#include "CDocTemplate.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "QELRegKey.h"

namespace {

class DemoWorkspaceTest : public lobtest::LobLiveFixture {
protected:
    void BeforeConsole() override
    {
        const std::filesystem::path hive = std::filesystem::path(apptest::UseTestRegistry()) / "user.reg";
        saved = std::filesystem::exists(hive);
        if (saved) std::filesystem::copy_file(hive, data / "user.reg.saved");
        std::filesystem::copy_file(std::filesystem::path(VELTRIX_SOURCE_DIR) / "data" / "demo-user.reg", hive,
                                   std::filesystem::copy_options::overwrite_existing);
        setenv("XDG_DATA_HOME", (data / "xdg").c_str(), 1);
    }
    void BeforeStop() override
    {
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        LobLiveFixture::TearDown();
        const std::filesystem::path hive = std::filesystem::path(apptest::UseTestRegistry()) / "user.reg";
        if (saved) std::filesystem::copy_file(data / "user.reg.saved", hive, std::filesystem::copy_options::overwrite_existing);
        else std::filesystem::remove(hive);
    }
    bool saved = false;
};

TEST_F(DemoWorkspaceTest, TheOperatorsFirstStartShowsTheLinesOfBusiness)
{
    ASSERT_NE(app->GetModel()->getAuthorization("document_open"), 0) << "the operator cannot open views himself";
    std::set<QELString> titles;
    ASSERT_TRUE(uitest::ProcessUntil([&] { return app->GetViewTemplate(kViewLOBTree)->GetDocuments().size() == 3; },
                                     30000));
    for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments()) {
        titles.insert(d->GetTitle());
        auto* view = dynamic_cast<CVeltrixView*>(d->GetViews().front());
        ASSERT_NE(view, nullptr);
        CTreeCtrl& tree = view->GetTreeCtrl();
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        tree.Expand(root, TVE_EXPAND);
        uitest::ProcessEvents();
        EXPECT_NE(tree.GetChildItem(root), nullptr) << d->GetTitle() << " lists its entries";
    }
    EXPECT_EQ(titles, (std::set<QELString>{"Line of Business: Payroll", "Line of Business: Trading",
                                           "Line of Business: Online Banking"}));
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? "" : prompts.boxes[0].text);
    // From now on the workspace is a file of the operator's data folder.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data / "xdg") / "veltrix" / "Default.wsp"));
}

}  // namespace
