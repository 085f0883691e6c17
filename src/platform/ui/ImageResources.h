#pragma once
// Bitmaps and icons by resource id, and bitmaps known by a name (a
// resource named by a text, such as the pictures of a bitmap button; names
// are case-insensitive). Each module adds its pictures when the program
// starts (a static ImageResources::Entries or NamedEntries): a function
// that paints the picture, or a PNG file. Pictures use magenta (RGB(255, 0, 255)) for
// their transparent parts; LoadBitmap turns that colour transparent.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "UiDefs.h"

class ImageResources {
public:
    using Painter = std::function<QImage()>;

    static void AddBitmap(UINT id, Painter painter);
    static void AddBitmapFile(UINT id, const QString& path);
    static bool Contains(UINT id);

    // The picture as drawn (key colour still in it); null when unknown.
    static QImage LoadBitmapImage(UINT id);
    // The picture with the key colour made transparent; null when unknown.
    static QPixmap LoadBitmap(UINT id, COLORREF transparent = kTransparentKey);
    static QIcon LoadIcon(UINT id);

    static void AddNamedBitmap(const QString& name, Painter painter);
    // The named picture with the key colour made transparent; null when unknown.
    static QPixmap LoadNamedBitmap(const QString& name, COLORREF transparent = kTransparentKey);

    // Pixels of exactly the key colour become fully transparent.
    static QImage MakeTransparent(const QImage& image, COLORREF key = kTransparentKey);
    // Cuts a horizontal strip into frames of the given width.
    static std::vector<QPixmap> SplitStrip(const QPixmap& strip, int frameWidth);

    struct Entries {
        Entries(std::initializer_list<std::pair<UINT, Painter>> entries);
    };
    struct NamedEntries {
        NamedEntries(std::initializer_list<std::pair<const char*, Painter>> entries);
    };
};
