// The automation layer finds MemPtrToBitmap and CvtBitmapToDisplayFormat in
// the shared library by their plain names.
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
    EXPECT_TRUE(prepare(image.get(), 0, false, 0xFF00FF, 0xFFFFFF, true, 45, 45));
    EXPECT_EQ(image->size(), QSize(45, 45));
    ::dlclose(library);
}

}  // namespace
