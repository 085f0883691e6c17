/*
 * Holds one attribute's value for clients and carries writes through to the model object's field.
 * Reads answer from the stored copy; put_Value turns the value into text, has it parsed for the
 * field's type, writes it under the application lock and stores what the field then holds. AddRef
 * and Release report surviving counts to OwnerHold, which keeps the owner while a client holds
 * this object.
 */
#include "CLOBAttrX.h"

#include "AutomationApp.h"
#include "CLOBObjX.h"
#include "CvtAutomation.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVField.h"
#include "ReportAutomationError.h"

CLOBAttrX::CLOBAttrX(CLOBObjX* owner, uint32_t id, const VARIANT& value)
    : m_hold(static_cast<ILOBObjX*>(owner)), m_lock(QELModelCModule()), m_owner(owner), m_id(id), m_value(value)
{
}

CLOBAttrX::~CLOBAttrX()
{
    if (m_attached)
        m_attached->Release();
}

HRESULT CLOBAttrX::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ILOBAttrX, IDispatch>(this, riid, object);
}

ULONG CLOBAttrX::AddRef()
{
    ULONG n = ++m_refs;
    m_hold.Follow(n);
    return n;
}

ULONG CLOBAttrX::Release()
{
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    else
        m_hold.Follow(n);
    return n;
}

void CLOBAttrX::SetCacheHeld(bool held)
{
    // The mark changes what a count means, so the hold is told the same count again: a count of 1
    // is a client's without the mark and the cache's with it.
    m_hold.SetOwnersOwn(held);
    m_hold.Follow(m_refs);
}

void CLOBAttrX::ReleaseFromCache()
{
    // The mark goes before the reference. With the cache and one client the count falls from 2 to
    // 1, and that 1 must be read as the client's.
    m_hold.SetOwnersOwn(false);
    Release();
}

HRESULT CLOBAttrX::get_Value(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    return VariantCopy(value, &m_value);
}

HRESULT CLOBAttrX::put_Value(VARIANT value)
{
    QELVField* field = m_owner->model()->findAttribute(m_id);
    if (!field)
        return E_FAIL;
    ComVariant text;
    HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
    if (FAILED(hr))
        return hr;
    // The text up to its first zero, read by the field's own type.
    const std::string narrow = WideToAnsi(static_cast<LPCOLESTR>(text.bstrVal));
    bool kept = true;
    try {
        QELVariant assigned = QELVariant::fromText(field->type(), narrow);
        QELLOBAppLock lock;
        // The write's own answer decides (the model records the server's
        // reason); the field then holds the server's value.
        kept = QELCallResult::WriteHeld(*field, assigned);
        // Read back after a refused write too, so the stored copy matches the field in both cases.
        VARIANT stored = CvtQELVariantToVariant(field->value());
        m_value.clear();
        // Assigned through the base to take over the converted value without copying it; m_value
        // had to be cleared first, as this assignment frees nothing.
        static_cast<VARIANT&>(m_value) = stored;
    } catch (const QELVariantException&) {
        return DISP_E_TYPEMISMATCH;  // a text the field's type cannot read; nothing changed
    } catch (...) {
        return E_FAIL;
    }
    if (kept)
        return S_OK;
    // Only a refused write gets here. The report carries the attribute's name, or empty text if
    // the id has none, the object's key and the refused text.
    const QELString reason = QELCallResult::Take(QELString()).reason();
    QELLOBApp* app = AutomationApp();
    const char* name = app ? app->idToString(m_id) : nullptr;
    const QELString key = m_owner->model()->objID().asString();
    ReportAutomationErrorBecause(ILOBObjX::iid, reason.c_str(), kErrValueRefused, name ? name : "", key.c_str(),
                                 narrow.c_str());
    return kHrValueRefused;
}

HRESULT CLOBAttrX::get_Name(BSTR* name)
{
    // Nothing is stored while the name is unknown, so a later call asks again.
    if (!m_name.get()) {
        QELLOBApp* app = AutomationApp();
        if (const char* text = app ? app->idToString(m_id) : nullptr)
            m_name = ComBSTR::FromAnsi(text);
    }
    if (name)
        *name = m_name.copy();
    return S_OK;
}

HRESULT CLOBAttrX::get_ID(LONG* id)
{
    if (!id)
        return E_POINTER;
    *id = static_cast<LONG>(m_id);
    return S_OK;
}

HRESULT CLOBAttrX::get_Object(IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = static_cast<ILOBObjX*>(m_owner);
    (*object)->AddRef();
    return S_OK;
}

HRESULT CLOBAttrX::get_AttachedObject(IUnknown** object)
{
    // With nothing attached the call still succeeds and leaves the caller's pointer as it was.
    if (object && m_attached) {
        *object = m_attached;
        m_attached->AddRef();
    }
    return S_OK;
}

void CLOBAttrX::SetValue(const VARIANT& value)
{
    m_value = ComVariant(value);
}
