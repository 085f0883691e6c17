#pragma once
// Runs a status view's server method on the view's object: the parameters
// go by name, each as a text value of its own, in the order given. A method
// the meta database does not define is reported with string 61489; an
// exception of the call is reported through the application. False then,
// with no result.
#include <utility>
#include <vector>

#include "QELString.h"
#include "QELVariant.h"

class QELLOBObj;
class QELVFieldV;
struct tagMETHOD_PARAMS;

namespace StatusMethodCall {
using Parameters = std::vector<std::pair<QELString, QELString>>;

bool Run(QELLOBObj& obj, const char* method, const Parameters& params, long& methodId, tagMETHOD_PARAMS*& result);
// The same with values of their own types, by name.
bool RunNamed(QELLOBObj& obj, const char* method, const std::vector<std::pair<QELString, QELVariant>>& params,
              long& methodId, tagMETHOD_PARAMS*& result);
// The same with the values by position (parameters 1, 2, ...), each of its own type.
bool Run(QELLOBObj& obj, const char* method, const std::vector<QELVariant>& values, tagMETHOD_PARAMS*& result);
// The value of result parameter `id`, when the result holds it.
bool ResultValue(const tagMETHOD_PARAMS* result, uint16_t id, QELVariant& value);

// Prepares a result row before its object is made: adds the class code
// `cid` when the row has none, keeps the name as sent under the field
// `fullName` and names the object after the last element of a path
// ("PLEX1/REGION7" becomes "REGION7"; a name ending in '/' stays).
void PrepareRowFields(QELVFieldV& fields, const char* cid, const char* fullName);
}  // namespace StatusMethodCall
