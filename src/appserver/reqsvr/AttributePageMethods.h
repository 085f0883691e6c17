#pragma once
// The methods the console's attribute pages run: "LookupDASD" answers the
// number of the disk volume of a volume serial (result 2), "LookupVMPD" the
// number of the VM drive of a name (result 1); 0 when there is none. The
// names are looked up as bound values. "FindParentLinks" lists the links
// that end at the object and at its parents, up to the generations asked.
// "RODMRegister" registers or deregisters a RODM resource; it needs the
// right to modify objects. "GetSegmentInterfaces", "GetSubnetInterfaces"
// and "GetInterfaces" list interface rows with their hosts or segments.
#include "MethodRegistry.h"

namespace AttributePageMethods {
MethodRegistry withAttributePageMethods(MethodRegistry registry);

// A result column holding the attribute of that name.
MethodColumn attrColumn(const ReqSvrStore& store, const char* name, int type);
// The object's text attribute; empty when it has none.
StoreValue text(const ReqSvrStore& store, StoreObjId obj, const char* attr);
}  // namespace AttributePageMethods
