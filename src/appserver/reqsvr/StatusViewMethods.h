#pragma once
// The methods of the console's status views: "FindFiles" lists the CICS
// files of a region, or of every region of a system, with the fields the
// file status list shows, filtered by a where clause over the file's open
// and enable states, its priority number and its registration. The clause
// goes through the strict filter parser; its values are bound. A clause the
// parser refuses refuses the call.
//
// "GetDatasets", "GetCatalogDatasets", "GetMVSCatalogs", "GetLogicalVolumes"
// and "GetDatasetDependencies" list objects with their alert state,
// ownership, priority and states, filtered by "=n" state expressions and a
// LIKE name pattern, each read by the same parser over its one field.
//
// "GetMVSAddressSpaces" lists the address spaces not classified yet by four
// LIKE patterns; "SetObjectClass" (a modify right) gives one a class and a
// host system; "FindParentLinks" and "GetManagedObjects" answer the
// reclassify dialog's questions for the complex of a host and its systems.
#include "MethodRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace StatusViewMethods {
// A result column of an attribute by its name (its id on the wire), with
// the database type of the value type.
MethodColumn column(const ReqSvrStore& store, const char* name, int variantType);
MethodRegistry withStatusViewMethods(MethodRegistry registry);
// The number of the object a link text names ("GENC/STCR-1/OPRI-2/T/Priority" is 2); 0 for none.
int64_t linkedNumber(const std::string& link);

// Answers a call with (1) desiredStateExpr, (2) currentStateExpr and (3)
// alertStateExpr ("=n", each read by the strict parser): the rows of the
// objects that pass, with their class, number, name, alert state,
// ownership, priority and current and desired state, as the reply's
// table (1); RET_REFUSED for an expression the parser refuses.
int answerStateList(ReqSvrStore& store, MethodCall& call, const std::vector<StoreObject>& objects);

// The same with the filters at the parameter numbers given (0: the method
// has no such parameter; the pattern is a LIKE pattern of the name as
// typed), and after the state columns the objects' values of the extra
// attributes (name and value type), in that order.
int answerStateRows(ReqSvrStore& store, MethodCall& call, const std::vector<StoreObject>& objects, int desired,
                    int current, int alert, int pattern, const std::vector<std::pair<const char*, int>>& extra);
}  // namespace StatusViewMethods
