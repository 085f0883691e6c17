/*
 * Presents one model object to clients: fixed members, the attributes and methods of its class by
 * name, and an event connection point. GetIDsOfNames asks the type library first and then the
 * model, marking the model's ids with a bit by which Invoke chooses the path. Attribute access
 * runs through attributeKey, which yields an id, and FetchAttribute, which makes a CLOBAttrX at
 * first use and files it in the cache. CreateDispatch adds no reference, so its caller must take
 * the first.
 */
#include "CLOBObjX.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "AutomationApp.h"
#include "CAttrCollectionX.h"
#include "CCollectionX.h"
#include "CLOBAppX.h"
#include "CLOBAttrX.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"
#include "QELModelCTypeLib.h"
#include "ReportAutomationError.h"
#include "SafeArray.h"
#include "TypeLibRegistry.h"

namespace {

// The wrapper is what QELLOBObj::toDispatch makes.
const bool s_factoryInstalled = (QELLOBObj::SetDispatchFactory(&CLOBObjX::CreateDispatch), true);

QELString firstMessage(const QELException& e) { return e.messages().empty() ? QELString() : e.messages().front().text; }

// A VARIANT read through one level of reference.
VARIANT readThrough(const VARIANT& v)
{
    // The inner VARIANT is returned as it stands, even if it is a reference itself; a null pointer
    // gives an empty one.
    if (v.vt == (VT_BYREF | VT_VARIANT))
        return v.pvarVal ? *v.pvarVal : VARIANT{};
    // A bitwise copy that borrows the source's string or object, so it must not be cleared and
    // must not outlive the source.
    VARIANT plain = v;
    if (!(v.vt & VT_BYREF))
        return plain;
    plain.vt = v.vt & ~VT_BYREF;
    switch (plain.vt) {
    case VT_I4: plain.lVal = *v.plVal; break;
    case VT_BSTR: plain.bstrVal = *v.pbstrVal; break;
    case VT_DISPATCH: plain.pdispVal = *v.ppdispVal; break;
    // Other referenced types become VT_ERROR, which attributeKey refuses with E_INVALIDARG.
    default: plain.vt = VT_ERROR; break;
    }
    return plain;
}

}  // namespace

IDispatch* CLOBObjX::CreateDispatch(QELLOBObj* object)
{
    (void)s_factoryInstalled;
    if (!object)
        return nullptr;
    auto* wrapper = new (std::nothrow) CLOBObjX(object);
    return wrapper ? static_cast<ILOBObjX*>(wrapper) : nullptr;
}

CLOBObjX::CLOBObjX(QELLOBObj* object) : m_lock(QELModelCModule()), m_obj(object), m_sinks(IID_ILOBObjXEvents)
{
    // Keeps the model object for as long as the wrapper lives; the destructor gives it back after
    // letting go of the cache.
    m_obj->AddRef();
    if (QELLOBApp* app = AutomationApp())
        m_classRow = app->objClass(m_obj->objID().classNum());
    m_cache = new CAttrCollectionX(this);
    m_cache->AddRef();
    // Asking for the attributes brings them into memory where the model loads them so.
    (void)m_obj->attributeIterator();
}

CLOBObjX::~CLOBObjX()
{
    m_cache->Release();
    m_obj->Release();
}

TypeInfoHolder& CLOBObjX::TypeInformation()
{
    static TypeInfoHolder holder(LIBID_QELModelC, 1, 0, ILOBObjX::iid);
    return holder;
}

HRESULT CLOBObjX::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<ILOBObjX, IDispatch, ISupportErrorInfo, IConnectionPointContainer, IProvideClassInfo,
                            IProvideClassInfo2>(this, riid, object);
}

ULONG CLOBObjX::AddRef() { return ++m_refs; }

ULONG CLOBObjX::Release()
{
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

// An object without a class row has an empty class name, which turns off the model lookup in
// GetIDsOfNames and the loading in get_Attributes.
QELString CLOBObjX::className() const { return m_classRow ? m_classRow->cid : QELString(); }

// ---- IDispatch ---------------------------------------------------------------------------

HRESULT CLOBObjX::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CLOBObjX::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info)
{
    return TypeInformation().GetTypeInfo(index, lcid, info);
}

// The type library answers first, so a fixed member wins over a model method or attribute of the
// same name, and a method wins over an attribute.
HRESULT CLOBObjX::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    HRESULT hr = TypeInformation().GetIDsOfNames(riid, names, count, ids);
    if (hr != DISP_E_UNKNOWNNAME)
        return hr;
    // Back to success: a name that the model does not know either sets the error again.
    hr = S_OK;
    QELLOBApp* app = AutomationApp();
    const QELString cls = className();
    for (UINT i = 0; i < count; ++i) {
        if (ids[i] != DISPID_UNKNOWN)
            continue;
        const std::string name = WideToAnsi(names[i]);
        if (app && !cls.empty()) {
            const MethodRow* method = app->method(name.c_str());
            if (method && app->objMethod(cls.c_str(), method->id)) {
                ids[i] = kMethodBit | method->id;
                continue;
            }
            if (app->objAttr(cls.c_str(), name.c_str())) {
                // The class has the attribute, but its id comes from the string table, where all
                // bits set means none. Id 7 goes out as kAttributeBit | 7, and Invoke takes the
                // bit off again.
                const uint32_t id = app->stringToId(name.c_str());
                if (id != 0xFFFFFFFFu)
                    ids[i] = static_cast<DISPID>(kAttributeBit | id);
            }
        }
        // The loop goes on after a miss, so the ids of the remaining names are still filled in.
        if (ids[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CLOBObjX::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excepInfo, UINT* argErr)
{
    // Negative ids such as DISPID_UNKNOWN (-1) have the high bits set as well; the test for id > 0
    // leaves them to the type library.
    if (id > 0 && (id & kMethodBit))
        return invokeMethodId(id, params, result);
    if (id > 0 && (id & kAttributeBit))
        return invokeAttribute(static_cast<uint32_t>(id & ~kAttributeBit), flags, params, result);
    return TypeInformation().Invoke(static_cast<ILOBObjX*>(this), id, riid, flags, params, result, excepInfo, argErr);
}

HRESULT CLOBObjX::invokeAttribute(uint32_t id, WORD flags, DISPPARAMS* params, VARIANT* result)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    const ComVariant key = ComVariant::Long(static_cast<LONG>(id));
    ComVariant local;
    // The flags are compared as a whole, so a combination not listed here ends in E_FAIL.
    switch (flags) {
    case DISPATCH_METHOD: {
        // Called as a method, an attribute delivers its value through a by-reference argument. COM
        // lists arguments in reverse, so rgvarg[0] is the last one the client wrote.
        if (params->cArgs < 1 || !(params->rgvarg[0].vt & VT_BYREF))
            return E_INVALIDARG;
        VARIANT* read = result ? result : &local;
        HRESULT hr = get_Attribute(key, read);
        if (FAILED(hr))
            return hr;
        ComVariant value;
        // get_Attribute answers an attribute object; the argument receives the plain value behind
        // it.
        if (read->vt == VT_DISPATCH) {
            HRESULT got = GetDefaultProperty(read->pdispVal, &value);
            if (FAILED(got))
                return got;
        } else {
            VariantCopy(&value, read);
        }
        CopyToByRefArgument(&params->rgvarg[0], &value);
        return hr;
    }
    case DISPATCH_PROPERTYGET:
    // A caller that cannot tell a method from a property passes both flags and gets a plain read.
    // The local takes the value when no result is wanted, because get_Attribute answers E_POINTER
    // for null.
    case DISPATCH_METHOD | DISPATCH_PROPERTYGET: return get_Attribute(key, result ? result : &local);
    case DISPATCH_PROPERTYPUT:
    case DISPATCH_PROPERTYPUTREF:
        if (params->cArgs < 1)
            return E_INVALIDARG;
        return put_Attribute(key, params->rgvarg[0]);
    default: return E_FAIL;
    }
}

// Moves the value into the storage that the target refers to, which leaves the value empty; a
// VARIANT held by reference gets a copy instead. If the conversion fails, the target keeps what it
// had.
HRESULT CopyToByRefArgument(VARIANT* target, VARIANT* value)
{
    if (!target || !value || !(target->vt & VT_BYREF) || !target->byref)
        return E_INVALIDARG;
    const VARTYPE type = target->vt & ~VT_BYREF;
    if (type == VT_VARIANT)
        return VariantCopy(target->pvarVal, value);  // a VARIANT held by reference takes the value as it is
    // For a VT_BYREF | VT_BSTR target, a VT_I4 of 5 becomes the string "5" here; the old string is
    // then freed and the new pointer stored.
    if (value->vt != type) {
        HRESULT hr = VariantChangeType(value, value, 0, type);
        if (FAILED(hr))
            return hr;
    }
    // The referenced storage takes over what the value owns; what it held goes.
    if (type == VT_BSTR)
        SysFreeString(*target->pbstrVal);
    else if ((type == VT_DISPATCH || type == VT_UNKNOWN) && *target->ppunkVal)
        (*target->ppunkVal)->Release();
    else if ((type & VT_ARRAY) && *target->pparray)
        SafeArrayDestroy(*target->pparray);
    // An array moves as one pointer whatever its element type, so VariantValueSize is asked only
    // for types without VT_ARRAY.
    std::memcpy(target->byref, &value->llVal, type & VT_ARRAY ? sizeof(SAFEARRAY*) : VariantValueSize(type));
    // Ownership moved with the bytes; clearing the value would free what the target now holds.
    VariantInit(value);
    return S_OK;
}

// ---- fixed members ---------------------------------------------------------------------------

HRESULT CLOBObjX::get_Name(BSTR* name)
{
    if (name)
        *name = AnsiToBstr(std::string_view(m_obj->name()));
    return S_OK;
}

HRESULT CLOBObjX::put_Name(BSTR name)
{
    const QELString current = m_obj->name();
    const QELString wanted = BstrToAnsi(name);
    if (current == wanted)
        return S_OK;
    // Read before the attempt, so that the error texts show the name from before the rename.
    const QELString key = m_obj->objID().asString();
    try {
        // Cleared so that a reason taken after a refusal cannot stem from an earlier call.
        QELCallResult::Clear();
        if (m_obj->renameObj(wanted.c_str()))
            return S_OK;
        // The server's reason, which the model recorded with the refusal.
        const QELString reason = QELCallResult::Take(QELString()).message();
        ReportAutomationErrorBecause(ILOBObjX::iid, reason.c_str(), kErrRenameRefused, key.c_str(), current.c_str(),
                                     wanted.c_str());
        return kHrRenameRefused;
    } catch (const QELException& e) {
        // A thrown failure has its own code, kHrRenameFailed, apart from the kHrRenameRefused of a
        // false answer, and its first message joins the report.
        ReportAutomationError(ILOBObjX::iid, kErrRenameFailed, key.c_str(), current.c_str(), wanted.c_str(),
                              firstMessage(e).c_str());
    } catch (...) {
        ReportAutomationError(ILOBObjX::iid, kErrRenameFailed, key.c_str(), current.c_str(), wanted.c_str(), "");
    }
    return kHrRenameFailed;
}

HRESULT CLOBObjX::get_Key(BSTR* key)
{
    if (key)
        *key = AnsiToBstr(std::string_view(m_obj->objID().asString()));
    return S_OK;
}

HRESULT CLOBObjX::put_Key(BSTR)
{
    ReportAutomationError(ILOBObjX::iid, kErrPropertyReadOnly, "Key");
    return kHrPropertyReadOnly;
}

HRESULT CLOBObjX::get_ClassName(BSTR* name)
{
    if (m_className.length() == 0)
        m_className = ComBSTR::FromAnsi(className());
    if (name)
        *name = m_className.copy();
    return S_OK;
}

HRESULT CLOBObjX::get_Number(LONG* number)
{
    if (!number)
        return E_POINTER;
    *number = static_cast<LONG>(m_obj->objID().objNum());
    return S_OK;
}

HRESULT CLOBObjX::get_Desc(BSTR* text)
{
    if (!text)
        return S_OK;
    QELLOBApp* app = AutomationApp();
    const uint32_t id = app ? app->stringToId("Desc") : 0xFFFFFFFFu;
    // Covers both the search and the read, so the field pointer is not used outside the lock.
    QELLOBAppLock lock;
    const QELVField* field = m_obj->findAttribute(id);
    // S_FALSE tells an object without this attribute from one whose text is empty.
    if (!field)
        return S_FALSE;
    *text = AnsiToBstr(std::string_view(field->value().asString()));
    return S_OK;
}

HRESULT CLOBObjX::put_Desc(BSTR text)
{
    // A null BSTR counts as empty text. SysStringLen keeps zeros inside the text at this step,
    // though put_Value later reads only up to the first.
    ComVariant value = ComVariant::Text(text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view());
    return put_Attribute(ComVariant::Ansi("Desc"), value);
}

HRESULT CLOBObjX::get_Application(ILOBAppX** application)
{
    // The application object does not count references, so the answer needs no AddRef.
    if (!application)
        return E_POINTER;
    *application = &CLOBAppX::Instance();
    return S_OK;
}

HRESULT CLOBObjX::get_Parent(ILOBObjX** parent)
{
    if (!parent)
        return S_OK;
    *parent = nullptr;
    try {
        // A parent that is no QELLOBObj counts as none and gives S_OK with null.
        auto* p = dynamic_cast<const QELLOBObj*>(m_obj->parent());
        if (!p)
            return S_OK;
        IDispatch* wrapper = CreateDispatch(const_cast<QELLOBObj*>(p));
        // QueryInterface takes the caller's reference. The wrapper is new at each call, so two
        // reads of the parent give different objects.
        if (wrapper)
            wrapper->QueryInterface(ILOBObjX::iid, reinterpret_cast<void**>(parent));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CLOBObjX::get_Children(IDispatch** children)
{
    if (!children)
        return E_POINTER;
    *children = nullptr;
    try {
        QELLOBAppLock lock;
        QELTreeObjV* list = nullptr;
        // An existing but empty list passes this test and gives an empty collection.
        if (!m_obj->getChildList(list) || !list)
            return E_FAIL;
        ComPtr<CCollectionX> collection = ComPtr<CCollectionX>(new CCollectionX);
        for (QELTreeObj* child : *list) {
            auto* c = dynamic_cast<QELLOBObj*>(child);
            IDispatch* wrapper = c ? c->toDispatch() : nullptr;
            // Children without a wrapper are left out, so the collection can be shorter than the
            // list.
            if (!wrapper)
                continue;
            // This reference belongs to the VARIANT, which the collection takes over, so no
            // Release follows here.
            wrapper->AddRef();
            VARIANT item = DispatchVariant(wrapper);
            collection->Add(&item);
        }
        return collection->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(children));
    } catch (...) {
        return E_FAIL;
    }
}

// ---- attributes ---------------------------------------------------------------------------

HRESULT CLOBObjX::attributeKey(const VARIANT& attribute, uint32_t& id)
{
    ComVariant read;  // the default property that stands for the key
    VARIANT key = readThrough(attribute);
    for (int depth = 0; key.vt == VT_DISPATCH; ++depth) {
        if (!key.pdispVal || depth >= kMaxDefaultPropertyDepth)
            return E_INVALIDARG;
        ComVariant next;
        HRESULT hr = GetDefaultProperty(key.pdispVal, &next);
        if (FAILED(hr))
            return hr;
        // The key only borrows its contents, so read must own the new value before the key is
        // taken from it.
        read = next;
        key = readThrough(read);
    }
    switch (key.vt) {
    case VT_BSTR: {
        QELLOBApp* app = AutomationApp();
        // An unknown text still succeeds, with all bits set; an id without a field is reported
        // later by FetchAttribute.
        id = app ? app->stringToId(BstrToAnsi(key.bstrVal).c_str()) : 0xFFFFFFFFu;
        return S_OK;
    }
    case VT_I4: id = static_cast<uint32_t>(key.lVal); return S_OK;
    default: return E_INVALIDARG;
    }
}

// Answers a pointer to the cache's own entry, which a later Add can invalidate, so callers must
// use it before anything else is filed.
HRESULT CLOBObjX::FetchAttribute(uint32_t id, VARIANT** entry)
{
    // A filed attribute object is answered as it is; the field is not read again here.
    if (VARIANT* cached = m_cache->Find(id)) {
        *entry = cached;
        return S_OK;
    }
    QELVField* field = m_obj->findAttribute(id);
    if (!field) {
        QELLOBApp* app = AutomationApp();
        const char* text = app ? app->idToString(id) : nullptr;
        ReportAutomationError(ILOBObjX::iid, kErrNoSuchAttribute, text ? text : "");
        return kHrNoSuchAttribute;
    }
    ComVariant value;
    uint32_t fieldID = 0;
    {
        // Id and value are copied together under the lock, and the attribute object is built from
        // these copies once it is released.
        QELLOBAppLock lock;
        fieldID = field->id();
        static_cast<VARIANT&>(value) = CvtQELVariantToVariant(field->value());
    }
    auto* attr = new CLOBAttrX(this, fieldID, value);
    // The count starts at 0, and Add briefly takes and releases a reference while asking for the
    // id, which would destroy the object. With this one the count runs 1, 2, 1, then 2 once filed,
    // and 1 after the Release below.
    attr->AddRef();
    m_cache->Add(attr);
    attr->Release();  // the cache holds it now
    *entry = m_cache->Find(id);
    // The object was filed under the field's own id; if that differs from the requested id, the
    // search finds nothing and the call fails.
    return *entry ? S_OK : E_FAIL;
}

// Answers the attribute object itself, not its bare value. A link to another object's attribute is
// resolved again at each read, beyond what FetchAttribute does.
HRESULT CLOBObjX::get_Attribute(VARIANT attribute, VARIANT* value)
{
    uint32_t id = 0;
    HRESULT hr = attributeKey(attribute, id);
    if (FAILED(hr))
        return hr;
    try {
        VARIANT* entry = nullptr;
        hr = FetchAttribute(id, &entry);
        if (FAILED(hr))
            return hr;
        if (entry->vt == VT_DISPATCH) {
            // A link attribute that names an attribute of another object
            // shows that attribute's value.
            std::unique_ptr<QELLinkAttribute> link;
            if (const QELVField* field = m_obj->findAttribute(id)) {
                QELLOBAppLock lock;
                if (field->type() == QELV_QELLinkAttribute)
                    link = std::make_unique<QELLinkAttribute>(field->asString());
            }
            if (link && link->attrID() != QELLinkAttribute::kNoID) {
                ComVariant linked;
                {
                    QELLOBAppLock lock;
                    static_cast<VARIANT&>(linked) = CvtQELVariantToVariant(static_cast<const QELVField&>(*link));
                }
                // Replaces the filed object, so each read of such a link gives a new one, while a
                // client holding the earlier one keeps it. It carries this owner and id, so a
                // write through it goes to this object's field and not to the linked one.
                auto* attr = new CLOBAttrX(this, id, linked);
                attr->AddRef();
                m_cache->Add(attr);
                attr->Release();
                // Add erased the former entry, so the earlier pointer is no longer valid.
                entry = m_cache->Find(id);
            }
        }
        // Tested after the fetch, so a call with a null pointer still files the attribute.
        if (!value)
            return E_POINTER;
        hr = VariantCopy(value, entry);
        return FAILED(hr) ? hr : S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CLOBObjX::put_Attribute(VARIANT attribute, VARIANT value)
{
    uint32_t id = 0;
    HRESULT hr = attributeKey(attribute, id);
    if (FAILED(hr))
        return hr;
    VARIANT* entry = nullptr;
    // Writing through the attribute object changes its stored copy along with the field. The link
    // step of get_Attribute is not run, so a link's own field is written.
    hr = FetchAttribute(id, &entry);
    if (FAILED(hr))
        return hr;
    ComPtr<ILOBAttrX> attr;
    if (entry->vt != VT_DISPATCH || !entry->pdispVal)
        return E_FAIL;
    hr = entry->pdispVal->QueryInterface(ILOBAttrX::iid, attr.putVoid());
    if (FAILED(hr))
        return hr;
    return attr->put_Value(value);
}

HRESULT CLOBObjX::get_Attributes(ICollectionX** attributes)
{
    if (!attributes)
        return E_POINTER;
    // The flag is set once the walk has ended without an error. After a failure the next call
    // walks again and finds the attributes filed so far in the cache.
    if (!m_allAttributesLoaded) {
        QELLOBApp* app = AutomationApp();
        const QELString cls = className();
        if (app && !cls.empty()) {
            auto rows = app->objAttrIterator(cls.c_str());
            while (const ObjAttrRow* row = rows()) {
                ComVariant dropped;
                // Called for what it files in the cache, resolved links included; the answer
                // itself is dropped.
                HRESULT hr = get_Attribute(ComVariant::Ansi(row->name), &dropped);
                if (FAILED(hr))
                    return hr;
            }
        }
        m_allAttributesLoaded = true;
    }
    // This is a client's reference, so while it lasts the collection also keeps this wrapper
    // alive.
    m_cache->AddRef();
    *attributes = m_cache;
    return S_OK;
}

// ---- error information, class information, connection point ---------------------------------

HRESULT CLOBObjX::InterfaceSupportsErrorInfo(REFIID riid) { return riid == ILOBObjX::iid ? S_OK : S_FALSE; }

HRESULT CLOBObjX::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    ComPtr<ITypeLib> lib;
    // Needs the type library to be registered; otherwise the error goes back to the caller.
    HRESULT hr = LoadRegTypeLib(LIBID_QELModelC, 1, 0, 0, lib.put());
    return FAILED(hr) ? hr : lib->GetTypeInfoOfGuid(CLSID_LOBObjX, info);
}

HRESULT CLOBObjX::GetGUID(DWORD kind, GUID* guid)
{
    if (!guid)
        return E_POINTER;
    // Other kinds get GUID_NULL and E_FAIL.
    if (kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = IID_ILOBObjXEvents;
        return S_OK;
    }
    *guid = GUID_NULL;
    return E_FAIL;
}

HRESULT CLOBObjX::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    // The wrapper is its own single connection point, so container and point share one reference
    // count.
    return MakeEnumConnectionPoints({static_cast<IConnectionPoint*>(this)}, points);
}

HRESULT CLOBObjX::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (riid != IID_ILOBObjXEvents)
        return CONNECT_E_NOCONNECTION;
    *point = this;
    AddRef();
    return S_OK;
}

HRESULT CLOBObjX::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = IID_ILOBObjXEvents;
    return S_OK;
}

HRESULT CLOBObjX::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = this;
    AddRef();
    return S_OK;
}

HRESULT CLOBObjX::Advise(IUnknown* sink, DWORD* cookie) { return m_sinks.Advise(sink, cookie); }

HRESULT CLOBObjX::Unadvise(DWORD cookie) { return m_sinks.Unadvise(cookie); }

HRESULT CLOBObjX::EnumConnections(IEnumConnections** connections) { return m_sinks.EnumConnections(connections); }

void CLOBObjX::RaiseOnAttributeChanged(LONG attributeID, VARIANT* value)
{
    // A sink may disconnect while it is called: call a copy of the list.
    std::vector<ComPtr<IDispatch>> sinks;
    // The copies hold their own references, so a sink that disconnects during its call stays alive
    // until the loop is done. The cast requires each pUnk to be the sink's IDispatch pointer.
    for (const CONNECTDATA& c : m_sinks.connections())
        sinks.emplace_back(static_cast<IDispatch*>(c.pUnk));
    for (const auto& sink : sinks) {
        // COM wants the arguments last first: args[1] is the attribute id, the event's first
        // parameter, and args[0] the value. The value goes by reference, so what one sink writes
        // there the next one sees.
        VARIANT args[2];
        VariantInit(&args[0]);
        args[0].vt = VT_BYREF | VT_VARIANT;
        args[0].pvarVal = value;
        VariantInit(&args[1]);
        args[1].vt = VT_I4;
        args[1].lVal = attributeID;
        DISPPARAMS params{args, nullptr, 2, 0};
        // A sink's answer does not affect the loop, so the remaining sinks are called even after
        // one fails.
        sink->Invoke(DISPID_OnAttributeChanged, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                     nullptr, nullptr);
    }
}
