// The editor scene inside the engine's editor, with its keyboard and mouse handler, on a level root of its own: the
// shipped data, except that the classic level folder is a real folder holding copies of the shipped levels (and any
// given ones), so what the editor writes there opens again by name and the shipped files stay as they are. Owned by
// the test that makes it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "platform/app/AppHost.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/editor/EditorTestScene.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/EditorInputHandler.h"
#include "tools/editor/M3Launcher.h"

namespace Mirelock::Tools::EditorTest {

using Level = std::pair<std::string, std::string>;

class EditorLevelRoot {
public:
    explicit EditorLevelRoot(const std::vector<Level>& levels = {}, bool shippedLevels = true) {
        namespace fs = std::filesystem;
        const fs::path data = Platform::ResourceStore::Root();
        const fs::path root(_folder.Path());
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "resources")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directories(root / "resources" / "M3Puzzles");
        for (const auto& entry : fs::directory_iterator(data / "resources"))
            if (entry.path().filename() != "M3Puzzles")
                fs::create_directory_symlink(entry.path(), root / "resources" / entry.path().filename());
        if (shippedLevels)
            for (const auto& entry : fs::directory_iterator(data / "resources" / "M3Puzzles"))
                fs::copy_file(entry.path(), root / "resources" / "M3Puzzles" / entry.path().filename());
        for (const auto& [name, text] : levels) _folder.Put("resources/M3Puzzles/" + name + ".json", text);
        Platform::ResourceStore::SetRoot(_folder.Path());
    }
    ~EditorLevelRoot() { Platform::ResourceStore::SetRoot({}); }

    /// The editor's level root: the resources folder.
    std::string Levels() const { return _folder / "resources"; }
    std::string LevelPath(const std::string& name) const { return _folder / ("resources/M3Puzzles/" + name + ".json"); }
    std::string LevelText(const std::string& name) const {
        return _folder.Get("resources/M3Puzzles/" + name + ".json");
    }
    bool HasLevel(const std::string& name) const { return std::filesystem::exists(LevelPath(name)); }
    int LevelCount() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_folder / "resources/M3Puzzles"))
            ++n;
        return n;
    }

private:
    PlatformTest::TempFolder _folder;
};

// The engine's editor flag, on for the scene's whole life (the HUD builds its editor buttons when it starts).
struct InsideEditor {
    InsideEditor() { Platform::AppHost::SetEditor(true); }
    ~InsideEditor() { Platform::AppHost::SetEditor(false); }
};

class EditorInputScene {
public:
    explicit EditorInputScene(const std::vector<Level>& levels = {}, const char* level = kSmallLevel)
        : root(levels), editor(level) {
        editor.scene->launcher->Settings()->PuzzlesPersistentDataPath = root.Levels();
        handler = editor.scene->core->Object().GetComponent<EditorInputHandler>();
    }

    Platform::Input& Input() { return editor.engine->GetInput(); }
    void Frame() { editor.engine->RunFrame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// These keys go down (modifiers among them are then held) and the frame runs; everything is let go after it.
    void Press(std::initializer_list<Platform::KeyCode> keys, std::initializer_list<int> buttons = {}) {
        for (Platform::KeyCode key : keys) Input().InjectKeyDown(key);
        for (int button : buttons) Input().InjectMouseButton(button, true);
        Frame();
        Input().InjectReleaseAll();
        Frame();
    }
    bool Open(const std::string& name) { return Quorvane::Match3::M3FileUtils::LoadPuzzle(name); }
    /// A label on screen shows exactly this text (the editor's floating texts).
    bool Shows(const std::string& text) {
        for (auto* label : editor.engine->ActiveScene().FindObjectsOfType<Platform::TextLabel>(false))
            if (label->Text() == text) return true;
        return false;
    }
    M3Core& Core() { return *editor.scene->core; }

    EditorLevelRoot root;
    InsideEditor inside;
    EditorScene editor;
    EditorInputHandler* handler = nullptr;
};

}  // namespace Mirelock::Tools::EditorTest
