#pragma once
// Points the registry store at a fresh temporary folder for the life of the
// test program, so that tests never touch the user's own hive.
#include <cstdlib>
#include <filesystem>
#include <string>

class TestRegistryDir {
public:
    TestRegistryDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qelgui-reg-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        ::setenv("VELTRIX_REGISTRY_DIR", path_.c_str(), 1);
    }
    ~TestRegistryDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
