/*
 * Finds the picture for an object or an object type. The name of the picture is an attribute
 * value, taken from the object itself and, if empty there, from its type. A name with a leading
 * '#' is a bitmap resource number; any other name is the number of a BLOB object whose data is a
 * BMP file image. Failures are thrown as exceptions, which the icon functions answer with a
 * default picture, while ResourceIDToBitmap lets them through. Attribute ids and the BLOB class
 * number are looked up once and kept.
 */
#include "QELGUIImage.h"

#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELAbstractObj.h"
#include "QELException.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELString.h"
#include "QELVField.h"

#include <cstdlib>
#include <string>

namespace {

// The values index both the id array and the name list in imageAttrIds, so all three must keep the
// same order.
enum ImageAttr { LargeIcon, SmallIcon, LargeDeletedIcon, SmallDeletedIcon, Data, AttrCount };

// The attribute ids, resolved once in this order; resolution stops at the
// first name the meta database does not know (0 for it and the rest).
const uint32_t* imageAttrIds() {
    static uint32_t ids[AttrCount] = {};
    static bool resolved = false;
    if (!resolved && g_theQELAbstractApp) {
        // Set before the lookup, so names that are not found are not asked for again. Until an
        // application exists the flag stays false and callers get zeros.
        resolved = true;
        static const char* const names[AttrCount] = {"LargeIconName", "SmallIconName", "LargeDeletedIconName",
                                                     "SmallDeletedIconName", "Data"};
        for (int i = 0; i < AttrCount; ++i) {
            const uint32_t id = g_theQELAbstractApp->stringToId(names[i]);
            if (id == 0) break;
            ids[i] = id;
        }
    }
    return ids;
}

// The object-class number of "BLOB", 0 when the meta database has none.
uint16_t blobClassNumber() {
    static uint16_t cno = 0;
    static bool looked = false;
    if (!looked && g_theQELAbstractApp) {
        // A failed lookup is remembered too: the number then stays 0 for the life of the process.
        looked = true;
        if (const ObjClassRow* row = g_theQELAbstractApp->objClass("BLOB")) cno = row->cno;
    }
    return cno;
}

// Never returns, so the code after a failed check can use the pointer it has just tested.
[[noreturn]] void fail(const std::string& text) {
    QEL_THROW("", "ObjectToBitmapImpl", text.c_str());
}

// The caller owns the result. Null means an empty name and nothing else, as every failure throws.
QImage* imageOf(const QELString& name) {
    if (name.empty()) return nullptr;
    if (name[0] == '#') {
        QImage* bitmap = nullptr;
        // For "#311" the number is read from after the sign. No frames also results when the
        // picture is narrower than one frame.
        const int frames = LoadImageA(std::atoi(name.c_str() + 1), bitmap, kQELImageSize);
        if (frames == 0) {
            // LoadImageA allocates an image even when it fails, so it has to be freed before the
            // throw.
            delete bitmap;
            fail("Could not load image from resources for resource ID: " + name);
        }
        return bitmap;
    }
    const uint16_t cno = blobClassNumber();
    if (cno == 0) fail("Could not lookup BLOB class");
    const auto objNum = static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 10));
    QELAbstractObj* blob = g_theQELAbstractApp->findObj(ObjID(objNum, cno));
    if (!blob) fail("Could not load BLOB " + name);
    const uint32_t dataId = imageAttrIds()[Data];
    // An id of 0 means the attribute name was not resolved; it is treated like missing data.
    const QELVField* data = dataId ? blob->findAttribute(dataId) : nullptr;
    if (!data) fail("Could not load data for BLOB " + name);
    const QELString bytes = data->asString();
    QImage* image = MemPtrToBitmap(bytes.data(), bytes.size());
    if (!image) fail("Could not cvt memory to bitmap.");
    return image;
}

// An empty name gives an empty holder, not the default picture; the default is only for names that
// fail to load.
QELAutoDeleteObj<QImage> imageOrDefault(const QELString& name) {
    if (name.empty()) return {};
    try {
        return QELAutoDeleteObj<QImage>(imageOf(name));
    } catch (const QELException&) {
        QImage* fallback = nullptr;
        const bool loaded = LoadImageA(311, fallback, kQELImageSize) > 0;
        // The holder takes the image before the check, so that it is freed if the default cannot
        // be loaded either and fail throws.
        QELAutoDeleteObj<QImage> holder(fallback);
        if (!loaded) fail("Could not load image from resources for resource ID: 311");
        return holder;
    }
}

QELString textOf(const QELVField* field) { return field ? field->asString() : QELString(); }

// An empty own value counts as none, so the type is asked next. The flag is cleared first and is
// thus defined on every way out.
QELAutoDeleteObj<QImage> imageFrom(const QELAttributeContainer* own, const ObjType* type, ImageAttr attr,
                                   bool* fromType) {
    if (fromType) *fromType = false;
    const uint32_t id = imageAttrIds()[attr];
    if (id == 0) return {};
    QELString name = own ? textOf(own->findAttribute(id)) : QELString();
    if (name.empty() && type) {
        const QELVField* typeValue = type->findAttribute(id);
        // The flag tells that the type has the attribute, even if its text is empty and no picture
        // results.
        if (typeValue && fromType) *fromType = true;
        name = textOf(typeValue);
    }
    return imageOrDefault(name);
}

} // namespace

// Unlike the functions below, this throws when the picture cannot be loaded; the caller deletes
// the result.
QImage* ResourceIDToBitmap(const QELString& name) { return imageOf(name); }

QELAutoDeleteObj<QImage> ObjectToBitmap(const QELLOBObj& obj, bool large, bool* fromType) {
    const bool deleted = obj.isInstanceDeleted();
    const ImageAttr attr = deleted ? (large ? LargeDeletedIcon : SmallDeletedIcon) : (large ? LargeIcon : SmallIcon);
    return imageFrom(&obj, obj.objType(), attr, fromType);
}

QELAutoDeleteObj<QImage> ObjectToBitmap(const ObjType& type, bool large, bool* fromType) {
    // With no object given, the name can only come from the type.
    return imageFrom(nullptr, &type, large ? LargeIcon : SmallIcon, fromType);
}

// Gives a resource number only, without loading anything. "#205" gives 205, while an empty name, a
// BLOB number or "#0" gives 129.
unsigned int QELObjTypeToResource(const ObjType& type, int deleted) {
    const uint32_t id = imageAttrIds()[deleted ? LargeDeletedIcon : LargeIcon];
    const QELString name = id ? textOf(type.findAttribute(id)) : QELString();
    if (name.empty() || name[0] != '#') return 129;
    const auto number = static_cast<unsigned int>(std::strtoul(name.c_str() + 1, nullptr, 10));
    return number == 0 ? 129 : number;
}
