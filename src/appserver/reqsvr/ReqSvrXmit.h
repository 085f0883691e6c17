#pragma once
// Conversions between the store's values and the transmit records the
// request server's calls carry. Every record made here is allocated with
// QELXmit and released by its receiver with QELXmit::release (method
// parameter lists with XCMETHOD_PARAMS::release).
#include <optional>
#include <vector>

#include "MethodParams.h"
#include "QELXmitRecords.h"
#include "StoreTypes.h"

namespace ReqSvrXmit {
StoreObjId id(const tagSTRUCT_OBJID& x);
tagSTRUCT_OBJID id(StoreObjId id);

// A value from its transmit form; nullopt for a type outside 0..13.
std::optional<StoreValue> value(const tagQELVARIANT& x);
// Fills `x` (which must be zeroed) with the value.
void fill(tagQELVARIANT& x, const StoreValue& v);
// A new transmit value; null for no value (None).
tagQELVARIANT* newValue(const StoreValue& v);

StoreLink link(const tagLINK& x);
void fill(tagLINK& x, const StoreLink& l);
tagLINKV* newLinkV(const std::vector<StoreLink>& links);

tagQELVFIELDV* newFieldV(const std::vector<StoreField>& fields);
// Fields from their transmit form; nullopt when a value does not convert.
std::optional<std::vector<StoreField>> fields(const tagQELVFIELDV* x);

// An object record: name, id, the type id made from the class code, and the
// fields when given.
void fill(tagLOB& x, const StoreObject& o, const std::vector<StoreField>* fields = nullptr);
tagLOB* newLob(const StoreObject& o, const std::vector<StoreField>* fields = nullptr);
// With fields, object i carries (*fields)[i].
tagLOBLIST* newLobList(const std::vector<StoreObject>& objects,
                       const std::vector<std::vector<StoreField>>* fields = nullptr);

tagQELDBTABLE* newTable(const MethodTable& t, int tableClass);
// A parameter list block (release with XCMETHOD_PARAMS::release).
tagMETHOD_PARAMS* newParams(const MethodParams& params);
// A parameter list from its transmit form (null: no parameters); nullopt
// when a value does not convert.
std::optional<MethodParams> params(const tagMETHOD_PARAMS* x);
}  // namespace ReqSvrXmit
