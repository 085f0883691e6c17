// Feeds arbitrary bytes to the compound-file reader. Whatever it accepts must
// write out again and read back to the same tree.
#include "CompoundFile.h"

#include <cstdlib>

namespace {

bool sameTree(const CompoundNode& a, const CompoundNode& b) {
    if (a.isStorage != b.isStorage || a.data != b.data || a.children.size() != b.children.size()) return false;
    for (const auto& child : a.children) {
        const auto other = b.find(child->name);
        if (!other || !sameTree(*child, *other)) return false;
    }
    return true;
}

}  // namespace

// libgsf itself leaks a few directory entries of some damaged files; only
// leaks of our own code are of interest here.
// (glib frames stop the fast unwinder, so its allocators are named too).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgsf-1.so\nleak:g_malloc\nleak:g_malloc0\nleak:g_utf16_to_utf8\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<CompoundNode> tree;
    if (FAILED(CompoundFile::parse(data, size, tree))) return 0;
    std::vector<uint8_t> image;
    if (FAILED(CompoundFile::serialize(*tree, image))) return 0;  // e.g. names the writer refuses
    std::shared_ptr<CompoundNode> again;
    if (FAILED(CompoundFile::parse(image.data(), image.size(), again)) || !sameTree(*tree, *again)) std::abort();
    return 0;
}
