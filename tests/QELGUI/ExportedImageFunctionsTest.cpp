// The automation layer finds MemPtrToBitmap, CvtBitmapToDisplayFormat,
// LoadImageA, BitmapToMemPtr and DeleteBitmap in the shared library by their
// plain names.
#include "BmpBuilder.h"
#include "QELGUIImage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

TEST(ExportedImageFunctions, AreFoundByNameAndWork) {
    void* library = ::dlopen(QELGUI_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using Decode = QImage* (*)(const void*, size_t);
    using Prepare = bool (*)(QImage*, unsigned long, bool, COLORREF_T, COLORREF_T, bool, int, int);
    // dlsym knows nothing of types, so Decode and Prepare must match the exported signatures
    // exactly; a mismatch would compile and then misbehave at the call.
    auto decode = reinterpret_cast<Decode>(::dlsym(library, "MemPtrToBitmap"));
    auto prepare = reinterpret_cast<Prepare>(::dlsym(library, "CvtBitmapToDisplayFormat"));
    ASSERT_NE(decode, nullptr);
    ASSERT_NE(prepare, nullptr);

    BmpSpec spec;
    spec.width = 180;
    spec.height = 45;
    spec.bits.assign(180 * 3 * 45, 0xFF);  // white, rows of 540 bytes need no padding
    const auto file = buildBmp(spec);
    std::unique_ptr<QImage> image(decode(file.data(), file.size()));
    ASSERT_TRUE(image);
    // 180 is four frames of 45, so the image is cut to its first frame, which proves that the
    // function ran and not merely that its name was found.
    EXPECT_TRUE(prepare(image.get(), 0, false, 0xFF00FF, 0xFFFFFF, true, 45, 45));
    EXPECT_EQ(image->size(), QSize(45, 45));
    ::dlclose(library);
}

}  // namespace

namespace {

TEST(ExportedImageFunctions, ImagesWrittenAsBmpReadBackPixelForPixel)
{
    void* library = ::dlopen(QELGUI_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using Save = void* (*)(const QImage*, size_t*);
    using Free = void (*)(QImage*);
    auto save = reinterpret_cast<Save>(::dlsym(library, "BitmapToMemPtr"));
    // This local hides the C library's free inside the test, which is why the buffer below names
    // std::free in full.
    auto free = reinterpret_cast<Free>(::dlsym(library, "DeleteBitmap"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(free, nullptr);

    // An odd width makes every row padded; distinct pixels show the row order.
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(40 * x, 80 * y, 7 + x + y));
    size_t size = 0;
    // The caller owns the written bytes and releases them with std::free, unlike images, which go
    // back through DeleteBitmap.
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes(static_cast<uint8_t*>(save(&image, &size)), &std::free);
    ASSERT_TRUE(bytes);
    // File header, info header and three rows: 5 * 3 = 15 bytes a row, padded to 16, give 14 + 40
    // + 48 = 102.
    EXPECT_EQ(size, 14u + 40u + 3u * 16u);
    EXPECT_EQ(bytes.get()[0], 'B');
    EXPECT_EQ(bytes.get()[1], 'M');
    QImage* back = MemPtrToBitmap(bytes.get(), size);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size(), image.size());
    // The mask leaves alpha out of the comparison, as only the colours have to survive the round
    // trip.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back->pixel(x, y) & RGB_MASK, image.pixel(x, y) & RGB_MASK) << x << "," << y;
    free(back);

    // size still holds 102 here, so reading 0 shows that a refused image resets it. Deleting a
    // null image must do nothing.
    QImage empty;
    EXPECT_EQ(save(&empty, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(save(nullptr, &size), nullptr);
    free(nullptr);
    ::dlclose(library);
}

}  // namespace
