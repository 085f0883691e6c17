#pragma once
// Opening the method views: the one way in for menus and commands.
#include "QELString.h"
#include "RPQELLOBObj.h"

namespace MethodViews {
// Opens a view that runs a method of the object: commandText is
// "[T]_Name name=value ..." (the view's name in its document); asText opens
// the text view (run on Execute, on a worker thread), else the form view
// (run on Refresh). False when no view was made.
bool Open(const RPQELLOBObj& obj, const QELString& commandText, bool asText = false);
}  // namespace MethodViews
