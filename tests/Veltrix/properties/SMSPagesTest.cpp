// The SMS attributes page against the stand-in request server in this
// process and the demo's SMS site database: the inventory categories by the
// folder's type, a category's scalars, a reload, and a connection made
// without any password in the settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CPgGenericSMSAttribs.h"
#include "QELRegKey.h"
#include "SmsSiteDatabase.h"
#include "../InProcessConsole.h"
#include "PageTestSheet.h"

namespace {

using pagetest::Sheet;

class SMSPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
        std::ostringstream script;
        script << in.rdbuf();
        std::string error;
        const std::string server = *s_console.dir / "sms";
        std::filesystem::create_directories(server);
        ASSERT_TRUE(SmsSiteDatabase::Create(server + "/SMS.db", {script.str()}, error)) << error;
        QELRegKey sms(*s_console.app->GetModelRegKey(), "SMSServer", 1);
        sms.SetValue("Server", server + "/");
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    static RPQELLOBObj Obj(const char* cid, int no)
    {
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        auto* obj = dynamic_cast<QELLOBObj*>(s_console.app->GetModel()->findObj(ObjID(uint32_t(no), cls->cno)));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    static std::vector<QString> Categories(CWnd& page)
    {
        std::vector<QString> items;
        auto* box = page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CATEGORY);
        for (int i = 0; box && i < box->count(); ++i) items.push_back(box->itemText(i));
        return items;
    }
    static std::vector<QString> Names(CPgGenericSMSAttribs& page)
    {
        std::vector<QString> names;
        for (int r = 0; r < page.List().GetItemCount(); ++r) names.push_back(QString::fromStdString(page.List().GetItemText(r, 0)));
        return names;
    }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(SMSPagesTest, AFoldersTypeGivesItsCategories)
{
    const std::vector<QString> machine = {"Identification", "Video", "Processor", "Netcard", "Network",
                                          "Operating System", "Memory", CPgGenericSMSAttribs::kModelCategory};
    struct Case {
        const char* cid;
        int no;
        std::vector<QString> categories;
        const char* shownId;
        const char* container;
    };
    const Case cases[] = {
        {"SMSM", 1, machine, "A01|PELMORA|A0100001", "Machine container"},
        {"SMSS", 1, {CPgGenericSMSAttribs::kStandardCategory, CPgGenericSMSAttribs::kModelCategory}, "A01",
         "Site container"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownId);
        CPgGenericSMSAttribs page;
        Sheet sheet = pagetest::Open(page, Obj(c.cid, c.no));
        EXPECT_EQ(Categories(page), c.categories);
        EXPECT_EQ(page.GetDlgItemText(CPgGenericSMSAttribs::IDC_SMS_ID), c.shownId);
        EXPECT_EQ(page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CONTAINER_TYPE)->currentText(), c.container);
        // Reloading lists each category once.
        page.RunLoad();
        EXPECT_EQ(Categories(page), c.categories);
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

TEST_F(SMSPagesTest, MemoryListsTheScalarsOfItsGroupAndTheLastCategoryTheModelAttributes)
{
    CPgGenericSMSAttribs page;
    Sheet sheet = pagetest::Open(page, Obj("SMSM", 1));
    auto* box = page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CATEGORY);
    box->setCurrentIndex(6);
    emit box->activated(6);
    const auto memory = Names(page);
    ASSERT_FALSE(memory.empty());
    EXPECT_NE(std::find(memory.begin(), memory.end(), "Total Physical Memory (KB)"), memory.end())
        << memory.front().toStdString();
    box->setCurrentIndex(7);
    emit box->activated(7);
    const auto model = Names(page);
    EXPECT_NE(std::find(model.begin(), model.end(), "FolderID"), model.end());
}

}  // namespace

namespace {
TEST_F(SMSPagesTest, PictureOfAMachinesAttributesPage)
{
    CPgGenericSMSAttribs page;
    Sheet sheet = pagetest::Open(page, Obj("SMSM", 1));
    sheet->GetWidget()->resize(640, 720);
    uitest::ProcessEvents();
    EXPECT_FALSE(uitest::SaveScreenshot(sheet->GetWidget(), "sms-machine-attributes").isEmpty());
}
}  // namespace
