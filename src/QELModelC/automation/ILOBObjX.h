#pragma once
// A model object: its name, key, class, number, description and
// attributes, its parent and children, its server methods, and its large
// icons. Attributes and methods of the object's class are also members of
// the object by name (IDispatch of CLOBObjX). The members named
// NotImplemented answer E_NOTIMPL and write nothing.
#include "ICollectionX.h"

struct ILOBAppX;

inline constexpr CLSID CLSID_LOBObjX = MakeGuid("41f72142-ff96-11d0-87f1-00aa003db8b6");

// The events of a model object (a dispatch-only interface).
inline constexpr IID IID_ILOBObjXEvents = MakeGuid("41f72143-ff96-11d0-87f1-00aa003db8b6");
inline constexpr DISPID DISPID_OnAttributeChanged = 1;

struct ILOBObjX : IDispatch {
    static constexpr IID iid = MakeGuid("41f72141-ff96-11d0-87f1-00aa003db8b6");
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Key(BSTR* key) = 0;
    virtual HRESULT put_Key(BSTR key) = 0;
    virtual HRESULT get_ClassName(BSTR* name) = 0;
    virtual HRESULT NotImplemented6(VARIANT) = 0;
    virtual HRESULT get_Number(LONG* number) = 0;
    virtual HRESULT get_Attributes(ICollectionX** attributes) = 0;
    virtual HRESULT get_Children(IDispatch** children) = 0;
    virtual HRESULT InvokeMethod(VARIANT method, VARIANT parameters, VARIANT* results) = 0;
    virtual HRESULT get_Attribute(VARIANT attribute, VARIANT* value) = 0;
    virtual HRESULT put_Attribute(VARIANT attribute, VARIANT value) = 0;
    virtual HRESULT get_Desc(BSTR* text) = 0;
    virtual HRESULT put_Desc(BSTR text) = 0;
    virtual HRESULT NotImplemented15() = 0;
    virtual HRESULT get_Application(ILOBAppX** application) = 0;
    virtual HRESULT NotImplemented17(LONG) = 0;
    virtual HRESULT get_Parent(ILOBObjX** parent) = 0;
    virtual HRESULT NotImplemented19(LONG) = 0;
    virtual HRESULT NotImplemented20(VARIANT, VARIANT, LONG) = 0;
    virtual HRESULT NotImplemented21(LONG) = 0;
    virtual HRESULT NotImplemented22(LONG, LONG, LONG) = 0;
    virtual HRESULT NotImplemented23(LONG, LONG, LONG) = 0;
    virtual HRESULT NotImplemented24(LONG, LONG, LONG) = 0;
    virtual HRESULT NotImplemented25(LONG, LONG, LONG) = 0;
    virtual HRESULT NotImplemented26(LONG, LONG) = 0;
    virtual HRESULT NotImplemented27(LONG, LONG) = 0;
    virtual HRESULT NotImplemented28(VARIANT, VARIANT, LONG, LONG) = 0;
    virtual HRESULT NotImplemented29() = 0;
    virtual HRESULT NotImplemented30() = 0;
    virtual HRESULT get_LargeIcon(LONG background, VARIANT* picture) = 0;
    virtual HRESULT get_LargeDeletedIcon(LONG background, VARIANT* picture) = 0;

protected:
    ~ILOBObjX() = default;
};
