#pragma once
// Shared pieces of the compound-file tests: a temporary folder, owning
// holders for storages and streams, and a flat listing of a storage tree.
#include "IStorage.h"

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Holds one reference and releases it.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** out() { reset(); return &p_; }
    void reset() { if (p_) p_->Release(); p_ = nullptr; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

std::vector<uint8_t> bytesOf(std::string_view text);
std::vector<uint8_t> patternBytes(size_t size, unsigned factor);
std::string hexOf(const std::vector<uint8_t>& bytes);

// Writes a whole stream (created or replaced).
void putStream(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes);
// Reads a whole stream; fails the test when it cannot be opened.
std::vector<uint8_t> getStream(IStorage* storage, const char* name);

// Every element below a storage, one line each, sorted:
//   "S path" for a storage, "T path size hex" for a stream.
std::vector<std::string> listTree(IStorage* storage);
