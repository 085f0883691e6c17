/*
 * Supplies the storage tests with a scratch folder, predictable test bytes, and helpers that
 * write, read and list compound files through IStorage and IStream. Listing walks the tree
 * recursively, reads each stream in full and turns it into hex, so two trees can be compared as
 * plain lists of strings. The helpers report failures through gtest and then return, so a calling
 * test runs on unless it checks for itself.
 */
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qelstorage-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the final name is
    // in pattern only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> patternBytes(size_t size, unsigned factor) {
    std::vector<uint8_t> v(size);
    // Keeps the low eight bits of the product: with factor 7, index 37 gives 259, stored as 3.
    for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>((i * factor) & 0xFF);
    return v;
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

void putStream(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes) {
    Ref<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.out()), S_OK)
        << name;
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), S_OK);
    ASSERT_EQ(written, bytes.size());
}

std::vector<uint8_t> getStream(IStorage* storage, const char* name) {
    Ref<IStream> stream;
    EXPECT_EQ(storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.out()), S_OK) << name;
    // A failed EXPECT does not leave the function, so the null stream has to be caught before
    // Stat.
    if (!stream) return {};
    STATSTG st;
    EXPECT_EQ(stream->Stat(&st, STATFLAG_NONAME), S_OK);
    std::vector<uint8_t> data(st.cbSize);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(data.data(), static_cast<uint32_t>(data.size()), &read), S_OK);
    EXPECT_EQ(read, data.size());
    return data;
}

namespace {

void listInto(IStorage* storage, const std::string& prefix, std::vector<std::string>& lines) {
    std::vector<STATSTG> elements;
    ASSERT_EQ(storage->EnumElements(elements), S_OK);
    for (const auto& e : elements) {
        const std::string path = prefix + e.name;
        if (e.type == STGTY_STORAGE) {
            lines.push_back("S " + path);
            Ref<IStorage> child;
            // A failed ASSERT leaves only this level of the recursion; the levels above go on with
            // their next element.
            ASSERT_EQ(storage->OpenStorage(e.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, child.out()), S_OK);
            listInto(child.get(), path + "/", lines);
        } else {
            const auto data = getStream(storage, e.name.c_str());
            lines.push_back("T " + path + " " + std::to_string(data.size()) + " " + hexOf(data));
        }
    }
}

}  // namespace

std::vector<std::string> listTree(IStorage* storage) {
    std::vector<std::string> lines;
    listInto(storage, "", lines);
    // Sorting whole lines makes the result independent of the enumeration order and puts the "S"
    // lines before the "T" lines.
    std::sort(lines.begin(), lines.end());
    return lines;
}
