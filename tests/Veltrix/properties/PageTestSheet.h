#pragma once
// A property sheet on one object for the tests of single pages: it keeps the
// objects its pages ask to be shown; Open shows it with the page loaded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CQELPropertyPage.h"
#include "CQELPropertySheet.h"
#include "ObjID.h"
#include "QELLOBObj.h"
#include "support/UiTestSupport.h"

namespace pagetest {

class PageSheet : public CQELPropertySheet {
public:
    explicit PageSheet(const RPQELLOBObj& obj) : CQELPropertySheet("Properties", nullptr), m_obj(obj)
    {
        AddMessageHandler(RegisterWindowMessage("QELM_REQUESTOBJCHANGE"), [this](WPARAM w, LPARAM) -> LRESULT {
            std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
            if (id) requested.push_back(*id);
            return 0;
        });
    }
    QELLOBObj* GetObj() override { return m_obj.get(); }
    ObjType* GetObjType() override { return m_obj ? const_cast<ObjType*>(m_obj->objType()) : nullptr; }
    std::vector<ObjID> requested;

private:
    RPQELLOBObj m_obj;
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

}  // namespace pagetest
