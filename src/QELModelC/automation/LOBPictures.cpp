/*
 * Turns an icon name into a byte-array VARIANT. PictureFromIconName reads the number and chooses
 * the resource or the BLOB object. Either way a bitmap comes from QELGUI, is kept in a
 * BitmapHolder, goes through displayForm and ends in PictureToByteArray. Each call makes its own
 * QELGUILibrary and asks it for functions by name, so every function pointer is tested before use.
 */
#include "LOBPictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AutomationApp.h"
#include "QELAbstractObj.h"
#include "QELGUILibrary.h"
#include "QELLOBAppLock.h"
#include "QELVField.h"
#include "SafeArray.h"

namespace {

// Display form with the library's function, when it has one.
void displayForm(const QELGUILibrary& gui, QELGUIBitmap* bitmap, unsigned long state, bool note, LONG background)
{
    // Without this function the bitmap stays as it was loaded and the picture is still made. A
    // background of -1 is passed as 0xFFFFFFFF with the flag after it false.
    auto convert = gui.function<QELGUILibrary::CvtBitmapToDisplayFormatFn>("CvtBitmapToDisplayFormat");
    if (convert)
        convert(bitmap, state, note, kPictureColourKey, static_cast<uint32_t>(background), background != -1,
                kPictureFrameSize, kPictureFrameSize);
}

// The bitmap's .bmp file bytes into the picture VARIANT.
HRESULT PictureToByteArray(const QELGUILibrary& gui, const QELGUIBitmap* bitmap, VARIANT* picture)
{
    auto save = gui.function<QELGUILibrary::BitmapToMemPtrFn>("BitmapToMemPtr");
    if (!save)
        return E_FAIL;
    size_t size = 0;
    // The buffer belongs to this function from here on, so every way out has to free it.
    void* bytes = save(bitmap, &size);
    if (!bytes || size == 0) {
        // Covers both a missing buffer and one of size 0, since free accepts null.
        std::free(bytes);
        return E_FAIL;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size));
    if (!array) {
        std::free(bytes);
        return E_OUTOFMEMORY;
    }
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    std::memcpy(data, bytes, size);
    SafeArrayUnaccessData(array);
    std::free(bytes);
    // VariantClear reads the old type, so the caller must pass an initialised VARIANT. Afterwards
    // the VARIANT owns the array, which must not be destroyed here.
    VariantClear(picture);
    picture->vt = VT_ARRAY | VT_UI1;
    picture->parray = array;
    return S_OK;
}

// Deletes a QELGUI bitmap at the end of the scope, so the early returns need no cleanup. Use one
// holder per bitmap, because each destructor deletes the pointer it has.
class BitmapHolder {
public:
    BitmapHolder(const QELGUILibrary& gui, QELGUIBitmap* bitmap)
        : m_delete(gui.function<QELGUILibrary::DeleteBitmapFn>("DeleteBitmap")), m_bitmap(bitmap)
    {
    }
    ~BitmapHolder()
    {
        if (m_bitmap && m_delete)
            m_delete(m_bitmap);
    }
    QELGUIBitmap* get() const { return m_bitmap; }

private:
    QELGUILibrary::DeleteBitmapFn m_delete;
    QELGUIBitmap* m_bitmap;
};

}  // namespace

HRESULT PictureFromResource(unsigned long number, VARIANT* picture, unsigned long state, bool note, LONG background)
{
    if (!picture)
        return E_INVALIDARG;
    QELGUILibrary gui;
    auto load = gui.function<QELGUILibrary::LoadImageAFn>("LoadImageA");
    // The loader takes an int, so a number above 0x7FFFFFFF is refused before the cast could
    // change it.
    if (!load || number > 0x7FFFFFFFul)
        return E_FAIL;
    QELGUIBitmap* loaded = nullptr;
    const int width = load(static_cast<int>(number), loaded, 1);  // 0 when there is no such resource
    // Takes the bitmap before the width is tested, so it is deleted even if the load reports
    // failure. Being declared after gui, the holder is destroyed first, while the library object
    // still exists.
    BitmapHolder bitmap(gui, loaded);
    if (width <= 0 || !bitmap.get())
        return E_FAIL;
    displayForm(gui, bitmap.get(), state, note, background);
    return PictureToByteArray(gui, bitmap.get(), picture);
}

HRESULT PictureFromBlobObject(unsigned long number, VARIANT* picture, unsigned long state, bool note, LONG background)
{
    if (!picture)
        return E_INVALIDARG;
    QELLOBApp* app = AutomationApp();
    if (!app)
        return E_FAIL;
    const ObjClassRow* blob = app->objClass("BLOB");
    // The object id is built from a 32-bit object number and the class number. The range test
    // matters where unsigned long has 64 bits: there 0x100000001 would be cut to 1 and name
    // another object.
    if (!blob || blob->cno == 0 || number > 0xFFFFFFFFul)
        return E_FAIL;
    QELAbstractObj* object = app->findObj(ObjID(static_cast<uint32_t>(number), blob->cno));
    QELVField* data = object ? object->findAttribute("Data") : nullptr;
    if (!data)
        return E_FAIL;
    // Declared outside the block so that the data outlives the lock, which covers only the reading
    // of the attribute and is gone before the library is used.
    QELString bytes;
    {
        QELLOBAppLock lock;
        bytes = data->value().asString();
    }
    QELGUILibrary gui;
    auto decode = gui.function<QELGUILibrary::MemPtrToBitmapFn>("MemPtrToBitmap");
    if (!decode)
        return E_FAIL;
    BitmapHolder bitmap(gui, decode(bytes.data(), bytes.size()));
    if (!bitmap.get())
        return E_FAIL;
    displayForm(gui, bitmap.get(), state, note, background);
    return PictureToByteArray(gui, bitmap.get(), picture);
}

HRESULT PictureFromIconName(const QELString& name, VARIANT* picture, unsigned long state, bool note, LONG background)
{
    unsigned long number = 0;
    // The scan reads leading digits and ignores what follows, so "12abc" gives object 12. A name
    // without leading digits fails the scan and falls through to E_FAIL.
    if (!name.empty() && name[0] != '#' && std::sscanf(name.c_str(), "%lu", &number) == 1 && number != 0)
        return PictureFromBlobObject(number, picture, state, note, background);
    // Scans from the character after the '#', so "#12" gives resource 12, while "#" alone and "#0"
    // fail.
    if (!name.empty() && name[0] == '#' && std::sscanf(name.c_str() + 1, "%lu", &number) == 1 && number != 0)
        return PictureFromResource(number, picture, state, note, background);
    return E_FAIL;
}
