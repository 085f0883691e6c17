#pragma once
// The control library QELGUI, loaded by name for the time of one picture
// (QELModelC does not link it: QELGUI links QELModelC) and unloaded after.
// Its image functions are found by their exported names; a bitmap is
// opaque here.
#include <cstddef>
#include <cstdint>

struct QELGUIBitmap;

class QELGUILibrary {
public:
    // The library's file, found as the dynamic loader finds libraries (an
    // already loaded copy, then the library path and QELModelC's run path).
    static constexpr const char* kFile = "libQELGUI.so";

    using MemPtrToBitmapFn = QELGUIBitmap* (*)(const void* data, size_t length);
    using CvtBitmapToDisplayFormatFn = bool (*)(QELGUIBitmap* bitmap, unsigned long state, bool owned,
                                                uint32_t colourKey, uint32_t background, bool replaceKey, int width,
                                                int height);
    using LoadImageAFn = int (*)(int id, QELGUIBitmap*& bitmap, int frameWidth);
    using BitmapToMemPtrFn = void* (*)(const QELGUIBitmap* bitmap, size_t* size);
    using DeleteBitmapFn = void (*)(QELGUIBitmap* bitmap);

    QELGUILibrary();
    ~QELGUILibrary();
    QELGUILibrary(const QELGUILibrary&) = delete;
    QELGUILibrary& operator=(const QELGUILibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // A function of the library by its exported name; null when the
    // library or the function is missing.
    template <class F> F function(const char* name) const { return reinterpret_cast<F>(symbol(name)); }

private:
    void* symbol(const char* name) const;

    void* m_handle;
};
