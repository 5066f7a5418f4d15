// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace PlatformTest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirelock-test-XXXXXX").string();
        // mkdtemp creates the folder and writes the final name over the X characters, so it needs
        // a writable buffer.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        // With an error_code, remove_all reports failure without throwing, as a destructor should
        // not throw.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // Each object deletes its folder, so a copy would remove it while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

    // Writes a file directly (bypassing the code under test), creating folders.
    void Put(const std::string& name, const std::string& text) const {
        const auto file = std::filesystem::path(_path) / name;
        // For a plain name the parent is the temporary folder itself, which already exists.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        // A missing file reads as an empty string, just like an empty one.
        std::ifstream in(std::filesystem::path(_path) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string _path;
};

}  // namespace PlatformTest
