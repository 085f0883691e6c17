/*
 * Parks the command text in the application before opening a view of the object, and takes it back
 * when none was made, lest a later view find it.
 */
#include "MethodViews.h"

#include "CVeltrixApp.h"

namespace MethodViews {

bool Open(const RPQELLOBObj& obj, const QELString& commandText, bool asText) {
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app || !obj) return false;
    app->SetPendingAdditionalInfo(commandText);
    const bool made = app->OpenViewOfObject(asText ? kViewMethodResultsText : kViewMethodResultsForm, obj) != FALSE;
    if (!made) app->TakePendingAdditionalInfo();
    return made;
}

}  // namespace MethodViews
