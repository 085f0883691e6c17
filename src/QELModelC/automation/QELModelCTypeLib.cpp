// The library's type library: every automation interface with its members
// and dispatch ids, and the class LOBObjX; DllRegisterServer and
// DllUnregisterServer record it on the machine and remove it.
#include "QELModelCTypeLib.h"

#include "ILOBAppX.h"
#include "ILOBAttrX.h"
#include "ILOBObjX.h"
#include "IMetaDatabaseX.h"
#include "INamedValueX.h"
#include "ITableX.h"
#include "QELModelCTypeLibParts.h"
#include "TypeLibRegistry.h"

namespace {

// Fills the type library interface by interface. Each entry gives a member's name, its dispatch
// id, the method behind it and the names of its arguments. Clients may have bound to the ids when
// they were built, so keep an id that is in use and give a new member a free one. The getter and
// setter of a property share one id, as Automation expects.
void Describe(TypeLibrary& lib)
{
    // The members common to collections come from DescribeCollectionPart, which IMetaDatabaseX
    // below uses too; an interface that adds its own must choose other ids.
    DescribeCollectionPart<ICollectionX>(lib.AddInterface(ICollectionX::iid, "ICollectionX"));
    lib.AddInterface(INamedValueX::iid, "INamedValueX")
        .PropGet("Value", DISPID_VALUE, &INamedValueX::get_Value)
        .PropPut("Value", DISPID_VALUE, &INamedValueX::put_Value, {"Value"})
        .PropGet("Name", 1, &INamedValueX::get_Name)
        .PropPut("Name", 1, &INamedValueX::put_Name, {"Name"})
        .PropGet("UserWord", 2, &INamedValueX::get_UserWord)
        .PropPut("UserWord", 2, &INamedValueX::put_UserWord, {"UserWord"});
    // DISPID_VALUE is 0 and marks the default member, so a script that uses the object without
    // naming a member reaches Value. Name has no setter here, unlike in INamedValueX.
    lib.AddInterface(ILOBAttrX::iid, "ILOBAttrX")
        .PropGet("Value", DISPID_VALUE, &ILOBAttrX::get_Value)
        .PropPut("Value", DISPID_VALUE, &ILOBAttrX::put_Value, {"Value"})
        .PropGet("Name", 1, &ILOBAttrX::get_Name)
        .PropGet("ID", 2, &ILOBAttrX::get_ID)
        .PropGet("Object", 3, &ILOBAttrX::get_Object)
        .PropGet("AttachedObject", 4, &ILOBAttrX::get_AttachedObject);
    // The default member is Name here. Attribute is a property with an argument: for
    // obj.Attribute("Length") = 5 the setter gets "Length" as Attribute and 5 as Value, the new
    // value coming last.
    lib.AddInterface(ILOBObjX::iid, "ILOBObjX")
        .PropGet("Name", DISPID_VALUE, &ILOBObjX::get_Name)
        .PropPut("Name", DISPID_VALUE, &ILOBObjX::put_Name, {"Name"})
        .PropGet("Key", 1, &ILOBObjX::get_Key)
        .PropPut("Key", 1, &ILOBObjX::put_Key, {"Key"})
        .PropGet("ClassName", 2, &ILOBObjX::get_ClassName)
        .PropGet("Number", 3, &ILOBObjX::get_Number)
        .PropGet("Attributes", 4, &ILOBObjX::get_Attributes)
        .PropGet("Children", 5, &ILOBObjX::get_Children)
        .Method("InvokeMethod", 6, &ILOBObjX::InvokeMethod, {"Method", "Parameters"})
        .PropGet("Attribute", 7, &ILOBObjX::get_Attribute, {"Attribute"})
        .PropPut("Attribute", 7, &ILOBObjX::put_Attribute, {"Attribute", "Value"})
        .PropGet("Desc", 8, &ILOBObjX::get_Desc)
        .PropPut("Desc", 8, &ILOBObjX::put_Desc, {"Desc"})
        .PropGet("Application", 9, &ILOBObjX::get_Application)
        .PropGet("Parent", 10, &ILOBObjX::get_Parent)
        .PropGet("LargeIcon", 11, &ILOBObjX::get_LargeIcon, {"Background"})
        .PropGet("LargeDeletedIcon", 12, &ILOBObjX::get_LargeDeletedIcon, {"Background"});
    // The client implements this interface and the object calls it, so there is only a name, an id
    // and arguments, and no method pointer of this library.
    lib.AddDispInterface(IID_ILOBObjXEvents, "ILOBObjXEvents")
        .Event("OnAttributeChanged", DISPID_OnAttributeChanged, {"AttributeID", "Value"});
    // Optional follows StringToID and gives its last argument, Reserved, the default 0, so a
    // client may leave it out. The ids start at 1, so this interface has no default member.
    lib.AddInterface(ILOBAppX::iid, "ILOBAppX")
        .PropGet("Server", 1, &ILOBAppX::get_Server)
        .PropGet("Username", 2, &ILOBAppX::get_Username)
        .PropGet("Password", 3, &ILOBAppX::get_Password)
        .PropGet("Authority", 4, &ILOBAppX::get_Authority)
        .PropGet("MetaDatabase", 5, &ILOBAppX::get_MetaDatabase)
        .Method("StringToID", 6, &ILOBAppX::StringToID, {"Text", "Reserved"})
        .Optional(ComVariant::Long(0))
        .Method("IDToString", 7, &ILOBAppX::IDToString, {"ID"})
        .PropGet("LoggedIn", 8, &ILOBAppX::get_LoggedIn);
    // Application takes id 2, so the common collection part must stay clear of that id.
    DescribeCollectionPart<IMetaDatabaseX>(lib.AddInterface(IMetaDatabaseX::iid, "IMetaDatabaseX"))
        .PropGet("Application", 2, &IMetaDatabaseX::get_Application);

    // ITableX has the common table part alone. The tables below add their own calls to the same
    // part, with Lookup at 5 and Select at 6 throughout, so the common part must not use these
    // ids.
    DescribeTablePart<ITableX>(lib.AddInterface(ITableX::iid, "ITableX"));
    DescribeTablePart<IAttrTypeTableX>(lib.AddInterface(IAttrTypeTableX::iid, "IAttrTypeTableX"))
        .Method("Lookup", 5, &IAttrTypeTableX::Lookup, {"Key"});
    DescribeTablePart<ILinkTypeTableX>(lib.AddInterface(ILinkTypeTableX::iid, "ILinkTypeTableX"))
        .Method("Lookup", 5, &ILinkTypeTableX::Lookup, {"LinkType"});
    DescribeTablePart<IMethodTableX>(lib.AddInterface(IMethodTableX::iid, "IMethodTableX"))
        .Method("Lookup", 5, &IMethodTableX::Lookup, {"Key"});
    // A parameter is found within its method, so Lookup takes the method's id before the key. The
    // listing order does not follow the ids: Select, 6, stands before Lookup, 5.
    DescribeTablePart<IMethodParamTableX>(lib.AddInterface(IMethodParamTableX::iid, "IMethodParamTableX"))
        .Method("Select", 6, &IMethodParamTableX::Select, {"MethodID"})
        .Method("Lookup", 5, &IMethodParamTableX::Lookup, {"MethodID", "Key"});
    DescribeTablePart<IMethodParamTypeTableX>(lib.AddInterface(IMethodParamTypeTableX::iid, "IMethodParamTypeTableX"))
        .Method("Lookup", 5, &IMethodParamTypeTableX::Lookup, {"Name"});
    DescribeTablePart<IObjAttrTableX>(lib.AddInterface(IObjAttrTableX::iid, "IObjAttrTableX"))
        .Method("Select", 6, &IObjAttrTableX::Select, {"ClassCode"})
        .Method("Lookup", 5, &IObjAttrTableX::Lookup, {"ClassCode", "Key"});
    // This table adds no Select, and LookupByName takes 7, so that 6 does not mean something else
    // here than in the other tables.
    DescribeTablePart<IObjClassTableX>(lib.AddInterface(IObjClassTableX::iid, "IObjClassTableX"))
        .Method("Lookup", 5, &IObjClassTableX::Lookup, {"Key"})
        .Method("LookupByName", 7, &IObjClassTableX::LookupByName, {"Name"});
    // Both calls take the same three arguments, but Select allows some of them to be empty and
    // answers with rows, while Lookup asks for one link.
    DescribeTablePart<IObjLinkTableX>(lib.AddInterface(IObjLinkTableX::iid, "IObjLinkTableX"))
        .Method("Select", 6, &IObjLinkTableX::Select, {"LinkType", "SourceClass", "TargetClass"})
        .Method("Lookup", 5, &IObjLinkTableX::Lookup, {"LinkType", "SourceClass", "TargetClass"});
    // The single Key of Select may be a method number or a class code; ObjMethodTableX::Select
    // tells them apart by the variant's type.
    DescribeTablePart<IObjMethodTableX>(lib.AddInterface(IObjMethodTableX::iid, "IObjMethodTableX"))
        .Method("Select", 6, &IObjMethodTableX::Select, {"Key"})
        .Method("Lookup", 5, &IObjMethodTableX::Lookup, {"ClassCode", "MethodID"});
    DescribeTablePart<IObjStaticTableX>(lib.AddInterface(IObjStaticTableX::iid, "IObjStaticTableX"))
        .Method("Select", 6, &IObjStaticTableX::Select, {"ClassCode"})
        .Method("Lookup", 5, &IObjStaticTableX::Lookup, {"ClassCode", "Key"});
    DescribeTablePart<IEnumerationTableX>(lib.AddInterface(IEnumerationTableX::iid, "IEnumerationTableX"))
        .Method("Lookup", 5, &IEnumerationTableX::Lookup, {"Key"})
        .Method("Select", 6, &IEnumerationTableX::Select, {"Key"});
    DescribeTablePart<IEnumValueTableX>(lib.AddInterface(IEnumValueTableX::iid, "IEnumValueTableX"))
        .Method("Lookup", 5, &IEnumValueTableX::Lookup, {"Enumeration", "Value"})
        .Method("Select", 6, &IEnumValueTableX::Select, {"Enumeration"});
    // Reserved has no default here, unlike that of StringToID, so a client has to pass something
    // for it.
    DescribeTablePart<IMethodParamRangeTableX>(
        lib.AddInterface(IMethodParamRangeTableX::iid, "IMethodParamRangeTableX"))
        .Method("Lookup", 5, &IMethodParamRangeTableX::Lookup, {"Method", "Parameter", "Reserved"});
    // The third argument of Lookup is published as Reserved, and ObjAttrRangeTableX names it
    // unused in its declaration.
    DescribeTablePart<IObjAttrRangeTableX>(lib.AddInterface(IObjAttrRangeTableX::iid, "IObjAttrRangeTableX"))
        .Method("Lookup", 5, &IObjAttrRangeTableX::Lookup, {"ClassCode", "Attribute", "Reserved"})
        .Method("Select", 6, &IObjAttrRangeTableX::Select, {"Object"});
    // Both arguments are variants: the class by code or number, the static by id or name.
    DescribeTablePart<IObjStaticRangeTableX>(lib.AddInterface(IObjStaticRangeTableX::iid, "IObjStaticRangeTableX"))
        .Method("Lookup", 5, &IObjStaticRangeTableX::Lookup, {"Class", "Static"});
    DescribeTablePart<IIsATableX>(lib.AddInterface(IIsATableX::iid, "IIsATableX"))
        .Method("Lookup", 5, &IIsATableX::Lookup, {"ClassCode", "IsAClassCode"})
        .Method("Select", 6, &IIsATableX::Select, {"ClassCode", "IsAClassCode"});
    // Takes the two class codes of IIsATableX and a third one for the root class.
    DescribeTablePart<IIsAChainTableX>(lib.AddInterface(IIsAChainTableX::iid, "IIsAChainTableX"))
        .Method("Lookup", 5, &IIsAChainTableX::Lookup, {"ClassCode", "IsAClassCode", "RootClassCode"})
        .Method("Select", 6, &IIsAChainTableX::Select, {"ClassCode", "IsAClassCode", "RootClassCode"});

    // Adds to the same library, so it has to run before the description is used.
    DescribeRows(lib);

    // Each direction has its own default interface: ILOBObjX for calls into the object, and the
    // events, marked as a source, for calls the object makes to its client.
    lib.AddCoClass(CLSID_LOBObjX, "LOBObjX")
        .Implements(ILOBObjX::iid, IMPLTYPEFLAG_FDEFAULT)
        .Implements(IID_ILOBObjXEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
}

// Ties the library's id, version 1.0 and names to Describe. Registration goes by the id and
// version, so changing either makes it another library to clients.
TypeLibraryPublisher s_publisher(LIBID_QELModelC, 1, 0, "QELModelCLib", "QELModelC 1.0 Type Library", &Describe);

}  // namespace

// Hands out a reference to the one publisher, so other code works from the same description as the
// registration below.
TypeLibraryPublisher& QELModelCTypeLibrary() { return s_publisher; }

HRESULT RegisterQELModelC()
{
    // The address of a function of this library leads to the library's own file, not to that of
    // the program that loaded it. The text is kept in a local because c_str() must stay valid
    // during the call.
    const std::string path = ModuleFileOf(reinterpret_cast<const void*>(&RegisterQELModelC));
    return RegisterTypeLib(*s_publisher.describe(), path.c_str());
}

// Needs no path, as the description itself tells which library to remove.
HRESULT UnregisterQELModelC() { return UnRegisterTypeLib(*s_publisher.describe()); }

// C linkage keeps the name unmangled and the default visibility exports it, so a registration tool
// can find the function by its name. The result of the registration is returned unchanged.
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() { return RegisterQELModelC(); }

// Exported in the same way, as the counterpart that a tool calls to take the record away.
extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() { return UnregisterQELModelC(); }
