#pragma once
// The automation face of one model object (QELLOBObj): its name, key,
// class, number, description and attributes, rename, parent and children,
// its server methods and its large icons. Attributes and methods of the
// object's class are members by name too: GetIDsOfNames answers
// 0x20000000 | method id for a method of the class, 0x10000000 | the
// name's string id for an attribute of the class (a method wins over an
// attribute of the same name); Invoke calls the method (CallMethod) or
// reads and writes the attribute, and leaves the fixed members to the type
// library.
//
// Made only by CreateDispatch (QELLOBObj::toDispatch, the children and
// parent members, method results), with the count at 0 for the receiver;
// never shared: two wrappers of one model object are independent. The
// wrapper holds one reference on its model object. Failures of rename,
// key writes, attribute fetches and method calls come with error
// information (ReportAutomationError; ISupportErrorInfo for ILOBObjX).
//
// It is a connection-point container with one connection point, for the
// event interface ILOBObjXEvents (OnAttributeChanged).
#include <cstdint>

#include "ComBSTR.h"
#include "ComModule.h"
#include "ConnectionSinks.h"
#include "IErrorInfo.h"
#include "ILOBObjX.h"
#include "IProvideClassInfo.h"
#include "QELMetaRows.h"
#include "QELString.h"

class CAttrCollectionX;
class QELLOBObj;
class TypeInfoHolder;

class CLOBObjX : public ILOBObjX,
                 public ISupportErrorInfo,
                 public IConnectionPointContainer,
                 public IConnectionPoint,
                 public IProvideClassInfo2 {
public:
    // Dispatch id ranges of the class's methods and attributes.
    static constexpr DISPID kMethodBit = 0x20000000;
    static constexpr DISPID kAttributeBit = 0x10000000;

    // A new wrapper of the object, count 0; null without memory or object.
    static IDispatch* CreateDispatch(QELLOBObj* object);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Key(BSTR* key) override;
    HRESULT put_Key(BSTR key) override;
    HRESULT get_ClassName(BSTR* name) override;
    HRESULT get_Number(LONG* number) override;
    HRESULT get_Attributes(ICollectionX** attributes) override;
    HRESULT get_Children(IDispatch** children) override;
    HRESULT InvokeMethod(VARIANT method, VARIANT parameters, VARIANT* results) override;
    HRESULT get_Attribute(VARIANT attribute, VARIANT* value) override;
    HRESULT put_Attribute(VARIANT attribute, VARIANT value) override;
    HRESULT get_Desc(BSTR* text) override;
    HRESULT put_Desc(BSTR text) override;
    HRESULT get_Application(ILOBAppX** application) override;
    HRESULT get_Parent(ILOBObjX** parent) override;
    HRESULT get_LargeIcon(LONG background, VARIANT* picture) override;
    HRESULT get_LargeDeletedIcon(LONG background, VARIANT* picture) override;

    HRESULT NotImplemented6(VARIANT) override { return E_NOTIMPL; }
    HRESULT NotImplemented15() override { return E_NOTIMPL; }
    HRESULT NotImplemented17(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented19(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented20(VARIANT, VARIANT, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented21(LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented22(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented23(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented24(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented25(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented26(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented27(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented28(VARIANT, VARIANT, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT NotImplemented29() override { return E_NOTIMPL; }
    HRESULT NotImplemented30() override { return E_NOTIMPL; }

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    HRESULT GetClassInfo(ITypeInfo** info) override;
    HRESULT GetGUID(DWORD kind, GUID* guid) override;

    // The server method call behind InvokeMethod and the method ids of
    // Invoke; the method's own result code goes to *resultCode.
    HRESULT CallMethod(VARIANT method, VARIANT parameters, LONG* resultCode);
    // The cached VARIANT (VT_DISPATCH, the attribute object) of an
    // attribute, made and filed when it is not yet cached; error 48 when
    // the model object has no such attribute.
    HRESULT FetchAttribute(uint32_t id, VARIANT** entry);
    // Raises OnAttributeChanged on every connected sink, in connection order.
    void RaiseOnAttributeChanged(LONG attributeID, VARIANT* value);

    QELLOBObj* model() const { return m_obj; }
    CAttrCollectionX* AttributeCache() const { return m_cache; }
    // The icon names of the object's type ("LargeIconName",
    // "LargeDeletedIconName"); false when the type has none.
    bool GetLargeIconName(QELString& name) const;
    bool GetLargeDeletedIconName(QELString& name) const;
    // The type information of ILOBObjX, shared by all wrappers.
    static TypeInfoHolder& TypeInformation();

private:
    explicit CLOBObjX(QELLOBObj* object);
    virtual ~CLOBObjX();

    // The key of an attribute argument: a string id, or a failure. An
    // object's default property is the key in its place.
    HRESULT attributeKey(const VARIANT& attribute, uint32_t& id);
    HRESULT invokeAttribute(uint32_t id, WORD flags, DISPPARAMS* params, VARIANT* result);
    HRESULT invokeMethodId(DISPID id, DISPPARAMS* params, VARIANT* result);
    HRESULT resolveMethod(const VARIANT& method, const MethodRow*& row, int depth);
    HRESULT largeIcon(bool deleted, LONG background, VARIANT* picture);
    QELString className() const;

    ULONG m_refs = 0;
    ComModuleLock m_lock;
    QELLOBObj* m_obj;
    ComBSTR m_className;
    const ObjClassRow* m_classRow = nullptr;
    bool m_allAttributesLoaded = false;
    CAttrCollectionX* m_cache = nullptr;
    ConnectionSinks m_sinks;
};

// Stores a value through a by-reference argument, converted to its type
// (the value's contents move into the referenced storage; what the storage
// held before is released).
HRESULT CopyToByRefArgument(VARIANT* target, VARIANT* value);
