// A data root for tests: the shipped one, except that its classic level folder holds only the given levels.
// Owned by the test that makes it; the shipped root is back once it goes.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/ResourceStore.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock::Tools {

class LevelFolderOverlay {
public:
    explicit LevelFolderOverlay(const std::vector<std::pair<std::string, std::string>>& levels) {
        namespace fs = std::filesystem;
        const fs::path data = Platform::ResourceStore::Root();
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "resources")
                fs::create_directory_symlink(entry.path(), fs::path(root.Path()) / entry.path().filename());
        fs::create_directories(fs::path(root.Path()) / "resources");
        for (const auto& entry : fs::directory_iterator(data / "resources"))
            if (entry.path().filename() != "M3Puzzles")
                fs::create_directory_symlink(entry.path(),
                                             fs::path(root.Path()) / "resources" / entry.path().filename());
        for (const auto& [name, text] : levels) root.Put("resources/M3Puzzles/" + name + ".json", text);
        Platform::ResourceStore::SetRoot(root.Path());
    }
    ~LevelFolderOverlay() { Platform::ResourceStore::SetRoot({}); }

private:
    PlatformTest::TempFolder root;
};

}  // namespace Mirelock::Tools
