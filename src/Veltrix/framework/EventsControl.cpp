#include "EventsControl.h"

#include "Bstr.h"

#include <set>
#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "CountedRef.h"
#include "ObjID.h"
#include "PhysicalTarget.h"
#include "PropertyDispatch.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkV.h"
#include "QELVField.h"

namespace {
constexpr const char* kProgId = "TARQHX5Events.ctlTARQHX5Events";
enum : DISPID { DISPID_HIDEALL = 1 };
const ControlHost::Registrar s_control(kProgId, [](QWidget* parent) { return new EventsControl(parent); });
const bool s_allowed = (CActiveXCtl::AllowBuiltIn(kProgId), true);

QString Text(const QELLOBObj& obj, const char* attr)
{
    const QELVField* f = obj.findAttribute(attr);
    return f && !f->isNull() ? QString::fromStdString(f->asString()) : QString();
}

// The exceptions and messages of the object: "kind: name  text" each, the
// closed ones (no alert state) only when asked for.
QStringList EventsOf(const ObjID& id, bool openOnly)
{
    QStringList lines;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model || id.isNull()) return lines;
    // Looked up before the lock: a failed lookup is told in a box.
    const RPQELLOBObj target = PhysicalTarget(HeldObj(*model, id).get());
    QELLOBAppLock lock;
    QELLinkV links;
    if (!target || !model->findLinks("ATRC", target->objID().asString().c_str(), nullptr, links)) return lines;
    const struct {
        const char* cid;
        const char* name;
        const char* text;
    } kinds[] = {{"EXCP", "EXCP_NAME", "EXCP_CD"}, {"MESG", "MESSAGE", "REASON_CD"}};
    std::set<ObjID> listed;  // a link the model holds twice lists its event once
    for (const auto& kind : kinds) {
        const ObjClassRow* cls = model->objClass(kind.cid);
        if (!cls) continue;
        for (const QELLink& link : links) {
            if (link.dst().classNum() != cls->cno || !listed.insert(link.dst()).second) continue;
            auto* event = dynamic_cast<QELLOBObj*>(model->findObj(link.dst()));
            if (!event) continue;
            const QELVField* state = event->findAttribute("AlertState");
            const bool open = state && !state->isNull() && state->asULong() != 0;
            if (openOnly && !open) continue;
            lines << QString::fromStdString(cls->label) + ": " + (Text(*event, kind.name) + "  " + Text(*event, kind.text)).trimmed();
        }
    }
    return lines;
}
}  // namespace

const char* EventsControl::ProgId() { return kProgId; }

EventsControl::EventsControl(QWidget* parent) : QListWidget(parent)
{
    (void)s_allowed;
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             if (v.vt != VT_DISPATCH && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
             TakeObject(v);
             Refill();
             return S_OK;
         },
         nullptr},
        {"HideAll", DISPID_HIDEALL,
         [this](const VARIANT& v) -> HRESULT {
             VARIANT n;
             VariantInit(&n);
             if (VariantChangeType(&n, const_cast<VARIANT*>(&v), 0, VT_I4) != S_OK) return DISP_E_TYPEMISMATCH;
             m_hideAll = n.lVal != 0;
             Refill();
             return S_OK;
         },
         nullptr},
    });
}

EventsControl::~EventsControl() { m_dispatch->Release(); }

IDispatch* EventsControl::ControlDispatch()
{
    m_dispatch->AddRef();
    return m_dispatch;
}

void EventsControl::TakeObject(const VARIANT& object)
{
    m_objectName.clear();
    m_objectId = ObjID();
    if (object.vt != VT_DISPATCH || !object.pdispVal) return;
    VARIANT name;
    VariantInit(&name);
    if (GetDefaultProperty(object.pdispVal, &name) == S_OK && name.vt == VT_BSTR)
        m_objectName = QString::fromStdString(BstrToAnsi(name.bstrVal));
    VariantClear(&name);
    if (QELLOBObj* obj = CActiveXCtl::ObjectOfDispatch(object)) m_objectId = obj->objID();
}

void EventsControl::Refill()
{
    clear();
    if (m_objectName.isEmpty()) return;
    const QStringList events = EventsOf(m_objectId, m_hideAll);
    if (!events.isEmpty()) {
        addItems(events);
        return;
    }
    addItem(m_hideAll ? QString("No open events for %1").arg(m_objectName)
                      : QString("No current events for %1").arg(m_objectName));
}
