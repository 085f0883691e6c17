/*
 * Fixes the interface ids and vtable layouts through which clients read meta rows. IUnknown and
 * IDispatch fill slots 0 to 6, the collection members 7 to 9 and get_Parent 10, so the columns of
 * a meta row start at slot 11. The is-a interfaces reach the same layout by repeating those
 * members. Compiled clients call by slot, so the order of declarations is part of the contract: a
 * member moved, inserted or removed redirects their calls without any error from the compiler.
 */
#pragma once
// The row objects of the meta tables and result tables: a generic part
// (Count, Item, _NewEnum over the row's cells; Parent, its table) and, for
// meta rows, one property per column of the meta row, each a get (E_FAIL
// without a meta row) followed by a put (always E_NOTIMPL). IRowX is the
// generic part; each meta row class has its own interface beginning with
// it, except the is-a rows, whose interfaces repeat its members without
// deriving from it.
#include "ICollectionX.h"

// Whatever is added here shifts the column slots of the interfaces that derive from it, but not
// those of the two is-a rows, which would then no longer match.
struct IRowX : ICollectionX {
    static constexpr IID iid = MakeGuid("a592fe01-0ed5-11d1-8801-00aa003db8b6");
    // Typed as IDispatch rather than ITableX, since the is-a tables do not derive from ITableX and
    // could not be returned as one.
    virtual HRESULT get_Parent(IDispatch** table) = 0;

protected:
    // Protected and non-virtual, so it takes no vtable slot and a delete through an IRowX pointer
    // does not compile. Lifetime stays with AddRef and Release.
    ~IRowX() = default;
};

// An attribute type
struct IAttrTypeRowX : IRowX {
    static constexpr IID iid = MakeGuid("308ff4b7-ffa7-11d0-87f1-00aa003db8b6");
    // While columns come in plain get and put pairs, column n, counted from 0, has its get at slot
    // 11 + 2n and its put at 12 + 2n. Here ID is at 11 and 12, and SqlType, column 3, at 17 and
    // 18.
    virtual HRESULT get_ID(LONG* value) = 0;
    virtual HRESULT put_ID(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_SqlType(BSTR* value) = 0;
    virtual HRESULT put_SqlType(BSTR value) = 0;
    virtual HRESULT get_DefaultSize(LONG* value) = 0;
    virtual HRESULT put_DefaultSize(LONG value) = 0;
    virtual HRESULT get_Format(BSTR* value) = 0;
    virtual HRESULT put_Format(BSTR value) = 0;
    virtual HRESULT get_Remarks(BSTR* value) = 0;
    virtual HRESULT put_Remarks(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// A link type (the meta row's fourth field is shown third)
struct ILinkTypeRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf421-0830-11d1-87f4-00aa003db8b6");
    virtual HRESULT get_LinkType(BSTR* value) = 0;
    virtual HRESULT put_LinkType(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Priority(LONG* value) = 0;
    virtual HRESULT put_Priority(LONG value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// A server method
struct IMethodRowX : IRowX {
    // Hides the iid inherited from IRowX. Without a declaration of its own, the name would still
    // compile but yield the id of the generic part.
    static constexpr IID iid = MakeGuid("302bf427-0830-11d1-87f4-00aa003db8b6");
    virtual HRESULT get_ID(LONG* value) = 0;
    virtual HRESULT put_ID(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Label(BSTR* value) = 0;
    virtual HRESULT put_Label(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// A method parameter
struct IMethodParamRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf423-0830-11d1-87f4-00aa003db8b6");
    // IMethodParamTableX uses a method id in the same way: Select takes it alone, and Lookup takes
    // it with a second key.
    virtual HRESULT get_MethodID(LONG* value) = 0;
    virtual HRESULT put_MethodID(LONG value) = 0;
    virtual HRESULT get_Position(LONG* value) = 0;
    virtual HRESULT put_Position(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    // This is text, while get_Type of IMethodParamTypeRowX gives a LONG; the two cannot be
    // exchanged.
    virtual HRESULT get_ParamType(BSTR* value) = 0;
    virtual HRESULT put_ParamType(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
    // Flags is not the last column here: it sits at slots 21 and 22, and DefaultValue follows at
    // 23 and 24.
    virtual HRESULT get_DefaultValue(BSTR* value) = 0;
    virtual HRESULT put_DefaultValue(BSTR value) = 0;
};

// A parameter type
struct IMethodParamTypeRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf425-0830-11d1-87f4-00aa003db8b6");
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Type(LONG* value) = 0;
    virtual HRESULT put_Type(LONG value) = 0;
};

// A class attribute
struct IObjAttrRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf429-0830-11d1-87f4-00aa003db8b6");
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    virtual HRESULT get_ID(LONG* value) = 0;
    virtual HRESULT put_ID(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Type(LONG* value) = 0;
    virtual HRESULT put_Type(LONG value) = 0;
    virtual HRESULT get_Length(LONG* value) = 0;
    virtual HRESULT put_Length(LONG value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Label(BSTR* value) = 0;
    virtual HRESULT put_Label(BSTR value) = 0;
    virtual HRESULT get_Constraint(BSTR* value) = 0;
    virtual HRESULT put_Constraint(BSTR value) = 0;
    // The last column before the regular pairing stops: it is column 8, at slots 27 and 28.
    virtual HRESULT get_DefaultValue(BSTR* value) = 0;
    virtual HRESULT put_DefaultValue(BSTR value) = 0;
    // The value lookup of the check constraint (get only).
    virtual HRESULT get_LookupSourceClass(BSTR* value) = 0;
    // From the source class at slot 29 to AllowsEmpty at 37, the members have no put, so the 11 +
    // 2n rule no longer holds. Flags ends up at slots 38 and 39.
    virtual HRESULT get_LookupContainer(BSTR* value) = 0;
    virtual HRESULT get_LookupTargetClass(BSTR* value) = 0;
    // A SHORT receives 16 bits. A caller that passes the address of a LONG would leave its other
    // half unwritten; the same goes for get_LookupKind.
    virtual HRESULT get_LookupSide(SHORT* value) = 0;
    virtual HRESULT get_LookupAttribute(BSTR* value) = 0;
    virtual HRESULT get_LookupKind(SHORT* value) = 0;
    // This member and the next hold slots 35 and 36. Dropping them would move get_AllowsEmpty and
    // both Flags members down by two.
    virtual HRESULT NotImplementedA(LONG* value) = 0;
    virtual HRESULT NotImplementedB(LONG* value) = 0;
    virtual HRESULT get_AllowsEmpty(LONG* value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// An object class
struct IObjClassRowX : IRowX {
    static constexpr IID iid = MakeGuid("308ff4cd-ffa7-11d0-87f1-00aa003db8b6");
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    virtual HRESULT get_ClassNumber(LONG* value) = 0;
    virtual HRESULT put_ClassNumber(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Remarks(BSTR* value) = 0;
    virtual HRESULT put_Remarks(BSTR value) = 0;
    // A LONG and not a VARIANT_BOOL, which has only 16 bits and uses -1 for true; changing the
    // type would break callers that pass a 32-bit variable.
    virtual HRESULT get_HasAttributes(LONG* value) = 0;
    virtual HRESULT put_HasAttributes(LONG value) = 0;
    virtual HRESULT get_Label(BSTR* value) = 0;
    virtual HRESULT put_Label(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
    // The class's large icons as pictures (the picture rules of CLOBObjX),
    // drawn with the given alert state, ownership note and background.
    virtual HRESULT get_LargeIcon(LONG state, LONG note, LONG background, VARIANT* picture) = 0;
    // The model object's own icon members in ILOBObjX take just the background; for a class row
    // the caller must also supply the state and the note.
    virtual HRESULT get_LargeDeletedIcon(LONG state, LONG note, LONG background, VARIANT* picture) = 0;
};

// A permitted link between two classes
struct IObjLinkRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf42b-0830-11d1-87f4-00aa003db8b6");
    // Link type, source class and target class stand in the same order as the arguments of Lookup
    // and Select in IObjLinkTableX. All three are BSTR, so a swap goes unnoticed by the compiler.
    virtual HRESULT get_LinkType(BSTR* value) = 0;
    virtual HRESULT put_LinkType(BSTR value) = 0;
    virtual HRESULT get_SourceClass(BSTR* value) = 0;
    virtual HRESULT put_SourceClass(BSTR value) = 0;
    virtual HRESULT get_TargetClass(BSTR* value) = 0;
    virtual HRESULT put_TargetClass(BSTR value) = 0;
    virtual HRESULT get_Ordinality(LONG* value) = 0;
    virtual HRESULT put_Ordinality(LONG value) = 0;
    virtual HRESULT get_Priority(LONG* value) = 0;
    virtual HRESULT put_Priority(LONG value) = 0;
    // Separate from Flags below, with the same signature. Exchanging the two pairs would still
    // compile, yet give clients the wrong number.
    virtual HRESULT get_InternalFlags(LONG* value) = 0;
    virtual HRESULT put_InternalFlags(LONG value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// A method offered by a class
struct IObjMethodRowX : IRowX {
    static constexpr IID iid = MakeGuid("302bf42d-0830-11d1-87f4-00aa003db8b6");
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    // With the class code, this forms the argument pair that IObjMethodTableX::Lookup takes.
    virtual HRESULT get_MethodID(LONG* value) = 0;
    virtual HRESULT put_MethodID(LONG value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// An enumeration
struct IEnumerationRowX : IRowX {
    // ErrorInfoPart compares the requested id with Itf::iid, so for this interface an inherited id
    // would make it confirm IRowX instead.
    static constexpr IID iid = MakeGuid("7dcf2552-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT get_ID(LONG* value) = 0;
    virtual HRESULT put_ID(LONG value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Label(BSTR* value) = 0;
    virtual HRESULT put_Label(BSTR value) = 0;
    virtual HRESULT get_Remarks(BSTR* value) = 0;
    virtual HRESULT put_Remarks(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// One value of an enumeration
struct IEnumValueRowX : IRowX {
    static constexpr IID iid = MakeGuid("7dcf2556-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT get_EnumID(LONG* value) = 0;
    virtual HRESULT put_EnumID(LONG value) = 0;
    // A text key in EnumValueTableX::Lookup is compared with this column for exact equality, so
    // case counts. Label and Abbreviation are not searched.
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Value(LONG* value) = 0;
    virtual HRESULT put_Value(LONG value) = 0;
    virtual HRESULT get_Descr(BSTR* value) = 0;
    virtual HRESULT put_Descr(BSTR value) = 0;
    virtual HRESULT get_Sequence(LONG* value) = 0;
    virtual HRESULT put_Sequence(LONG value) = 0;
    virtual HRESULT get_Label(BSTR* value) = 0;
    virtual HRESULT put_Label(BSTR value) = 0;
    virtual HRESULT get_Abbreviation(BSTR* value) = 0;
    virtual HRESULT put_Abbreviation(BSTR value) = 0;
    virtual HRESULT get_Remarks(BSTR* value) = 0;
    virtual HRESULT put_Remarks(BSTR value) = 0;
    // Column 8 of nine, so the get is at slot 11 + 2 * 8 = 27 and the put at 28.
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// The value range of a method parameter
struct IMethodParamRangeRowX : IRowX {
    static constexpr IID iid = MakeGuid("7dcf255a-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT get_MethodID(LONG* value) = 0;
    virtual HRESULT put_MethodID(LONG value) = 0;
    virtual HRESULT get_Position(LONG* value) = 0;
    virtual HRESULT put_Position(LONG value) = 0;
    // The row carries no permitted values itself, just the id of an enumeration; the values are
    // rows of IEnumValueTableX, whose Select takes an enumeration key.
    virtual HRESULT get_EnumID(LONG* value) = 0;
    virtual HRESULT put_EnumID(LONG value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// The value range of a class attribute
struct IObjAttrRangeRowX : IRowX {
    static constexpr IID iid = MakeGuid("7dcf255e-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    virtual HRESULT get_AttrID(LONG* value) = 0;
    virtual HRESULT put_AttrID(LONG value) = 0;
    virtual HRESULT get_EnumID(LONG* value) = 0;
    virtual HRESULT put_EnumID(LONG value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// The value range of a class static
struct IObjStaticRangeRowX : IRowX {
    // The members match those of IObjAttrRangeRowX in name, type and order, so the iid is what
    // tells the two interfaces apart at run time.
    static constexpr IID iid = MakeGuid("7dcf2562-bb74-11d1-88a3-00aa003db8b6");
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    virtual HRESULT get_AttrID(LONG* value) = 0;
    virtual HRESULT put_AttrID(LONG value) = 0;
    virtual HRESULT get_EnumID(LONG* value) = 0;
    virtual HRESULT put_EnumID(LONG value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// An is-a relation
struct IIsARowX : IDispatch {
    // There is no conversion from this type to IRowX or ICollectionX, so code written for those
    // pointers needs its own path for is-a rows.
    static constexpr IID iid = MakeGuid("d7c70313-8d2e-11d2-891b-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    // Must stay the fourth member, at slot 10, to keep the generic part in step with IRowX.
    virtual HRESULT get_Parent(IDispatch** table) = 0;
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    virtual HRESULT get_IsAClassCode(BSTR* value) = 0;
    virtual HRESULT put_IsAClassCode(BSTR value) = 0;
    virtual HRESULT get_Flags(LONG* value) = 0;
    virtual HRESULT put_Flags(LONG value) = 0;
};

// An is-a chain entry
struct IIsAChainRowX : IDispatch {
    static constexpr IID iid = MakeGuid("d7c70317-8d2e-11d2-891b-00aa003db8b6");
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, VARIANT* item) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT get_Parent(IDispatch** table) = 0;
    virtual HRESULT get_ClassCode(BSTR* value) = 0;
    virtual HRESULT put_ClassCode(BSTR value) = 0;
    // Level pushes IsAClassCode to slot 15, where IIsARowX has it at 13, so a pointer to one
    // interface must not be used as the other.
    virtual HRESULT get_Level(LONG* value) = 0;
    virtual HRESULT put_Level(LONG value) = 0;
    virtual HRESULT get_IsAClassCode(BSTR* value) = 0;
    virtual HRESULT put_IsAClassCode(BSTR value) = 0;
    // The three class codes, without the level, are what IIsAChainTableX takes in Lookup and
    // Select. This row ends here and has no Flags column.
    virtual HRESULT get_RootClassCode(BSTR* value) = 0;
    virtual HRESULT put_RootClassCode(BSTR value) = 0;
};
