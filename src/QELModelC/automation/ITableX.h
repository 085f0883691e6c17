#pragma once
// The meta tables (and method result tables) as automation collections of
// row objects with a name, their column names and their parent, the meta
// database. ITableX is the shared part; each meta table has its own
// interface that adds its lookups (Lookup: one row object for a full key;
// Select: a collection of row objects for a partial key, or the table
// itself when no key is given). The rows are IDispatch pointers to row
// objects (IRowX.h).
//
// Three families: the tables of positions 0 to 9 answer their own
// interface, ITableX and ICollectionX; those of positions 10 to 14 also
// ISupportErrorInfo and IConnectionPointContainer; the is-a tables (15,
// 16) answer their own interface with the same first seven members, but
// neither ITableX nor ICollectionX.
#include "ICollectionX.h"

struct IMetaDatabaseX;

struct ITableX : ICollectionX {
    static constexpr IID iid = MakeGuid("a0e200f1-00ba-11d1-87f2-00aa003db8b6");
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Columns(ICollectionX** columns) = 0;
    virtual HRESULT get_Parent(IMetaDatabaseX** parent) = 0;

protected:
    ~ITableX() = default;
};

struct IAttrTypeTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4b5-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT key, IDispatch** row) = 0;
};

struct ILinkTypeTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4bb-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Lookup(BSTR code, IDispatch** row) = 0;
};

struct IMethodTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4bd-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT key, IDispatch** row) = 0;
};

struct IMethodParamTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4bf-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Select(LONG methodID, IDispatch** rows) = 0;
    virtual HRESULT Lookup(LONG methodID, VARIANT key, IDispatch** row) = 0;
};

struct IMethodParamTypeTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4c1-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Lookup(BSTR name, IDispatch** row) = 0;
};

struct IObjAttrTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4c3-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Select(BSTR classCode, IDispatch** rows) = 0;
    virtual HRESULT Lookup(BSTR classCode, VARIANT key, IDispatch** row) = 0;
};

struct IObjClassTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4c5-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT key, IDispatch** row) = 0;
    virtual HRESULT LookupByName(BSTR name, IDispatch** row) = 0;
};

struct IObjLinkTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4c7-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Select(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** rows) = 0;
    virtual HRESULT Lookup(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** row) = 0;
};

struct IObjMethodTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4c9-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Select(VARIANT key, IDispatch** rows) = 0;
    virtual HRESULT Lookup(BSTR classCode, LONG methodID, IDispatch** row) = 0;
};

struct IObjStaticTableX : ITableX {
    static constexpr IID iid = MakeGuid("308ff4cb-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT Select(BSTR classCode, IDispatch** rows) = 0;
    virtual HRESULT Lookup(BSTR classCode, VARIANT key, IDispatch** row) = 0;
};

struct IEnumerationTableX : ITableX {
    static constexpr IID iid = MakeGuid("7dcf2550-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT key, IDispatch** row) = 0;
    virtual HRESULT Select(VARIANT key, IDispatch** rows) = 0;
};

struct IEnumValueTableX : ITableX {
    static constexpr IID iid = MakeGuid("7dcf2554-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT enumeration, VARIANT value, IDispatch** row) = 0;
    virtual HRESULT Select(VARIANT enumeration, IDispatch** rows) = 0;
};

struct IMethodParamRangeTableX : ITableX {
    static constexpr IID iid = MakeGuid("7dcf2558-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT method, VARIANT parameter, VARIANT unused, IDispatch** row) = 0;
};

struct IObjAttrRangeTableX : ITableX {
    static constexpr IID iid = MakeGuid("7dcf255c-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT Lookup(BSTR classCode, VARIANT attribute, VARIANT unused, IDispatch** row) = 0;
    virtual HRESULT Select(IUnknown* object, IDispatch** rows) = 0;
};

struct IObjStaticRangeTableX : ITableX {
    static constexpr IID iid = MakeGuid("7dcf2560-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT Lookup(VARIANT objClass, VARIANT objStatic, IDispatch** row) = 0;
};

struct IIsATableX : IDispatch {
    static constexpr IID iid = MakeGuid("d7c70311-8d2e-11d2-891b-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Columns(ICollectionX** columns) = 0;
    virtual HRESULT get_Parent(IMetaDatabaseX** parent) = 0;
    virtual HRESULT Lookup(BSTR classCode, BSTR isAClassCode, IDispatch** row) = 0;
    virtual HRESULT Select(BSTR classCode, BSTR isAClassCode, IDispatch** rows) = 0;
};

struct IIsAChainTableX : IDispatch {
    static constexpr IID iid = MakeGuid("d7c70315-8d2e-11d2-891b-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Columns(ICollectionX** columns) = 0;
    virtual HRESULT get_Parent(IMetaDatabaseX** parent) = 0;
    virtual HRESULT Lookup(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** row) = 0;
    virtual HRESULT Select(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** rows) = 0;
};
