#pragma once
// Shared by the tests of the alert settings' pages: the stand-in request
// server (in this process) with the sample enterprise and an administrator
// and an operator, and sheets that show one page for an object type or an
// object, closed before the page goes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>
#include <vector>

#include "CQELPropertySheet.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELMetaRows.h"
#include "../InProcessConsole.h"

namespace alerttest {

// A sheet on an object type (or none), or on an object with its parent; it
// keeps the objects its pages ask to be shown.
class PageSheet : public CQELPropertySheet {
public:
    explicit PageSheet(ObjType* type) : CQELPropertySheet("Properties", nullptr), m_type(type) { Wire(); }
    PageSheet(const RPQELLOBObj& obj, const RPQELLOBObj& parent)
        : CQELPropertySheet("Properties", nullptr), m_obj(obj), m_parent(parent)
    {
        Wire();
    }
    QELLOBObj* GetObj() override { return m_obj.get(); }
    QELLOBObj* GetParentObj() override { return m_parent.get(); }
    ObjType* GetObjType() override
    {
        return m_obj ? const_cast<ObjType*>(m_obj->objType()) : m_type;
    }
    std::vector<ObjID> requested;

private:
    void Wire()
    {
        AddMessageHandler(RegisterWindowMessage("QELM_REQUESTOBJCHANGE"), [this](WPARAM w, LPARAM) -> LRESULT {
            std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
            if (id) requested.push_back(*id);
            return 0;
        });
    }
    ObjType* m_type = nullptr;
    RPQELLOBObj m_obj, m_parent;
};

class AlertPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    // A modeless sheet deletes itself when its window goes.
    struct CloseSheet {
        void operator()(PageSheet* sheet) const
        {
            sheet->DestroyWindow();
            uitest::ProcessEvents();
        }
    };
    using Sheet = std::unique_ptr<PageSheet, CloseSheet>;

    static ObjType* Type(const char* cid) { return s_console.app->GetModel()->findObjType(cid); }
    static RPQELLOBObj Obj(const char* cid, int no)
    {
        QELLOBApp* model = s_console.app->GetModel();
        const ObjClassRow* cls = model->metaDatabase().objClass(cid);
        auto* obj = cls ? dynamic_cast<QELLOBObj*>(model->findObj(ObjID(uint32_t(no), cls->cno))) : nullptr;
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    // Shows the page on the sheet and waits for its first load and the values its cells posted.
    static Sheet Show(CQELPropertyPage& page, PageSheet* made)
    {
        Sheet sheet(made);
        sheet->AddPage(&page);
        EXPECT_TRUE(sheet->Create(nullptr));
        EXPECT_TRUE(uitest::ProcessUntil([&] { return page.IsLoaded(); }));
        uitest::ProcessEvents();
        return sheet;
    }
    static Sheet Open(CQELPropertyPage& page, ObjType* type) { return Show(page, new PageSheet(type)); }
    static Sheet Open(CQELPropertyPage& page, const char* cid) { return Open(page, Type(cid)); }
    static Sheet Open(CQELPropertyPage& page, const RPQELLOBObj& obj, const RPQELLOBObj& parent = RPQELLOBObj())
    {
        return Show(page, new PageSheet(obj, parent));
    }
    static QComboBox* Box(CWnd& page, int id) { return page.GetDlgItemAs<QComboBox>(id); }
    // As the operator picks the item that shows the text.
    static void Choose(CWnd& page, int id, const char* text)
    {
        QComboBox* box = Box(page, id);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
        uitest::ProcessEvents();
    }
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        ASSERT_TRUE(s_console.Login(user, password));
    }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

}  // namespace alerttest
