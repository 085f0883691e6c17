/*
 * Draws the two large icons of a class: each getter names the attribute of the object type that
 * holds the icon name, and picture() does the rest.
 */
#include "ObjClassRowX.h"

#include "AutomationApp.h"
#include "LOBPictures.h"
#include "ObjType.h"
#include "QELLOBAppLock.h"

HRESULT ObjClassRowX::picture(const char* attribute, LONG state, LONG note, LONG background, VARIANT* out)
{
    QELLOBApp* app = AutomationApp();
    if (!m_row || !app)
        return E_FAIL;
    QELString name;
    {
        // The lock covers the search and the copying of the name; type and field must not be used
        // after it. The drawing then runs unlocked on the copy.
        QELLOBAppLock lock;
        const ObjType* type = app->findObjType(m_row->cid.c_str());
        const QELVField* field = type ? type->findAttribute(attribute) : nullptr;
        if (!field)
            return E_FAIL;
        name = field->value().asString();
    }
    return PictureFromIconName(name, out, static_cast<unsigned long>(state), note != 0, background);
}

HRESULT ObjClassRowX::get_LargeIcon(LONG state, LONG note, LONG background, VARIANT* out)
{
    return picture("LargeIconName", state, note, background, out);
}

HRESULT ObjClassRowX::get_LargeDeletedIcon(LONG state, LONG note, LONG background, VARIANT* out)
{
    return picture("LargeDeletedIconName", state, note, background, out);
}
