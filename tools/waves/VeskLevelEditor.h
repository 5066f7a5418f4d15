// The wave editor scene's own component: the map and page to restore when "VeskMap" starts, and Shift+O to open a
// level by its number typed into the input window. One per scene.
#pragma once

#include <string>

#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI::VeskLevel {

class VeskLevelEditor : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskLevelEditor, Platform::SceneComponent, "Mirelock.UI.VeskLevel.VeskLevelEditor")

public:
    static inline const std::string EDITOR_MAP = "VeskLevelEditorMap";
    static inline const std::string EDITOR_LEVEL = "VeskLevelEditorLevel";
    static inline const std::string EDITOR_LOCATION = "VeskLevelEditorLocation";
    static constexpr int kBrowserPage = 0;
    static constexpr int kLevelPage = 1;

    /// "VeskLevelEditorLevel_" + map: the last level opened on that map.
    static std::string LevelKey(int mapIndex) { return EDITOR_LEVEL + "_" + std::to_string(mapIndex); }
    /// The scene's level view opens level n of the current map.
    static void LoadLevel(int levelNumber);
    /// The input window's text as a level number: an integer, else a format error in the log and nothing opens.
    static void LoadLevelFromText(const std::string& typed);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Mirelock::UI::VeskLevel
