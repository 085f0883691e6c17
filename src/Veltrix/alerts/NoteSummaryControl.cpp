#include "NoteSummaryControl.h"

#include <QVBoxLayout>

#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "CountedRef.h"
#include "PropertyDispatch.h"
#include "QELLOBObj.h"

namespace {
constexpr const char* kProgId = "TARQNoteSummary.ctlTARQNoteSummary";
constexpr const char* kTitle = "Notes";
enum : DISPID { DISPID_TITLE = 2, DISPID_CURRENTOBJECT = 3 };
enum : UINT { kListId = 1000 };

}  // namespace

const char* NoteSummaryControl::ProgId() { return kProgId; }

void NoteSummaryControl::Register()
{
    ControlHost::Register(kProgId, [](QWidget* parent) { return new NoteSummaryControl(parent); });
    CActiveXCtl::AllowBuiltIn(kProgId);
}

NoteSummaryControl::NoteSummaryControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_list.Create(static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, nullptr,
                      kListId))
        layout->addWidget(m_list.GetWidget());
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             QELLOBObj* obj = CActiveXCtl::ObjectOfDispatch(v);
             if (!obj) return DISP_E_TYPEMISMATCH;
             m_obj = Counted(obj);
             m_list.ShowNotesOf(m_obj.get());
             return S_OK;
         },
         nullptr},
        {"Title", DISPID_TITLE, nullptr, [](VARIANT* result) { return PropertyDispatch::TextResult(result, kTitle); }},
        {"CurrentObject", DISPID_CURRENTOBJECT, nullptr,
         [this](VARIANT* result) { return PropertyDispatch::TextResult(result, CActiveXCtl::ObjectText(m_obj.get())); }},
    });
}

NoteSummaryControl::~NoteSummaryControl() { m_dispatch->Release(); }

IDispatch* NoteSummaryControl::ControlDispatch()
{
    m_dispatch->AddRef();
    return m_dispatch;
}
