#pragma once
// What the batch page tests share: a sheet on one object, shown with one
// page and closed before the page goes, the objects as the console holds
// them, and the two sample users.
#include <memory>
#include <vector>

#include "CQELPropertyPage.h"
#include "CQELPropertySheet.h"
#include "../InProcessConsole.h"

namespace batchtest {

// A sheet on an object, or on a new object of a type under a parent; it
// keeps the objects the pages ask it to turn to.
class PageSheet : public CQELPropertySheet {
public:
    explicit PageSheet(const RPQELLOBObj& obj, const RPQELLOBObj& parent = RPQELLOBObj(), ObjType* type = nullptr)
        : CQELPropertySheet("Properties", nullptr), m_obj(obj), m_parent(parent), m_type(type)
    {
        AddMessageHandler(RegisterWindowMessage("WM_QEL_SETNEWOBJECT"), [this](WPARAM w, LPARAM) -> LRESULT {
            std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
            if (id) newObjects.push_back(*id);
            return 0;
        });
    }
    QELLOBObj* GetObj() override { return m_obj.get(); }
    ObjType* GetObjType() override
    {
        return m_type ? m_type : m_obj ? const_cast<ObjType*>(m_obj->objType()) : nullptr;
    }
    QELLOBObj* GetParentObj() override { return m_parent.get(); }
    std::vector<ObjID> newObjects;

private:
    RPQELLOBObj m_obj, m_parent;
    ObjType* m_type;
};

// A modeless sheet deletes itself when its window goes; it goes before the page.
struct CloseSheet {
    void operator()(PageSheet* sheet) const
    {
        sheet->DestroyWindow();
        uitest::ProcessEvents();
    }
};
using Sheet = std::unique_ptr<PageSheet, CloseSheet>;

// A shown sheet with the page loaded.
inline Sheet Open(CQELPropertyPage& page, const RPQELLOBObj& obj)
{
    Sheet sheet(new PageSheet(obj));
    sheet->AddPage(&page);
    EXPECT_TRUE(sheet->Create(nullptr));
    EXPECT_TRUE(uitest::ProcessUntil([&] { return page.IsLoaded(); }));
    return sheet;
}

// A shown sheet that creates an object of the type under the parent.
inline Sheet OpenNew(CQELPropertyPage& page, const RPQELLOBObj& parent, ObjType* type)
{
    Sheet sheet(new PageSheet(RPQELLOBObj(), parent, type));
    sheet->AddPage(&page);
    EXPECT_TRUE(sheet->Create(nullptr));
    EXPECT_TRUE(uitest::ProcessUntil([&] { return page.IsLoaded(); }));
    return sheet;
}

inline RPQELLOBObj Obj(viewtest::InProcessConsole& console, int16_t cls, int no)
{
    auto* obj = dynamic_cast<QELLOBObj*>(console.app->GetModel()->findObj(ObjID(uint32_t(no), uint16_t(cls))));
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

inline viewtest::InProcessConsole::Setup SampleUsers()
{
    viewtest::InProcessConsole::Setup setup;
    setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
    return setup;
}

}  // namespace batchtest
