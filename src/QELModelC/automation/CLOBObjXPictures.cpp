// The large icons of a model object as pictures: named by its type's
// attributes "LargeIconName" and "LargeDeletedIconName", drawn with the
// object's alert state ("AlertStateID", 1 without one) and ownership note
// ("HasOwnershipNote") for the icon, and with state 1 and no note for the
// deleted icon.
#include "CLOBObjX.h"
#include "LOBPictures.h"
#include "ObjType.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

namespace {

bool typeText(const QELLOBObj& object, const char* attribute, QELString& name)
{
    QELLOBAppLock lock;
    const ObjType* type = object.objType();
    const QELVField* field = type ? type->findAttribute(attribute) : nullptr;
    if (!field)
        return false;
    name = field->value().asString();
    return true;
}

}  // namespace

bool CLOBObjX::GetLargeIconName(QELString& name) const { return typeText(*m_obj, "LargeIconName", name); }

bool CLOBObjX::GetLargeDeletedIconName(QELString& name) const
{
    return typeText(*m_obj, "LargeDeletedIconName", name);
}

HRESULT CLOBObjX::largeIcon(bool deleted, LONG background, VARIANT* picture)
{
    if (!picture)
        return E_INVALIDARG;
    QELString name;
    if (!(deleted ? GetLargeDeletedIconName(name) : GetLargeIconName(name)))
        return E_FAIL;
    unsigned long state = 1;
    bool note = false;
    if (!deleted) {
        try {
            if (const QELVField* f = m_obj->findAttribute("AlertStateID")) {
                QELLOBAppLock lock;
                state = f->value().asULong();
            }
            if (const QELVField* f = m_obj->findAttribute("HasOwnershipNote")) {
                QELLOBAppLock lock;
                note = f->value().asByte() != 0;
            }
        } catch (...) {
            // A value that is no number keeps the default.
        }
    }
    return PictureFromIconName(name, picture, state, note, background);
}

HRESULT CLOBObjX::get_LargeIcon(LONG background, VARIANT* picture)
{
    return largeIcon(false, background, picture);
}

HRESULT CLOBObjX::get_LargeDeletedIcon(LONG background, VARIANT* picture)
{
    return largeIcon(true, background, picture);
}
