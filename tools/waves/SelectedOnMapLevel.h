// The wave editor's test object: a developer save placed at the level shown, served by the save game instead of the
// player's while the object exists (and nothing is written meanwhile), so a tested battle leaves "save.json" as it
// was and leads back to the editor. Survives scene loads; lives from the first level shown to the end of the run.
#pragma once

#include <memory>
#include <optional>

#include "game/shell/GameLazySingleton.h"
#include "game/shell/VeskKnightLocation.h"
#include "platform/core/Ref.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::Json {
class VeskSaveJson;
}

namespace Mirelock::UI::Map {

class SelectedOnMapLevel : public App::Node::MY_CUSTOM_AbstractLazySingleton<SelectedOnMapLevel> {
    PLATFORM_TYPE(SelectedOnMapLevel, Platform::SceneComponent, "Mirelock.UI.Map.SelectedOnMapLevel")

public:
    Platform::Ref<Platform::TextLabel> textMesh;
    std::shared_ptr<Mirelock::Json::VeskSaveJson> save;

    /// "Level: <n>" and a fresh developer save at the location (not stored).
    void SetLocation(const App::Json::VeskKnightLocation& location);
    const std::optional<App::Json::VeskKnightLocation>& Location() const { return _location; }
    /// Empties the label only; the save stays.
    void Clear();

    /// The save the game serves while the object exists; none without one.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> ServedSave();
    /// Makes the save game serve the test object's save while it exists.
    static void InstallSaveHook();

    // Template fields: "textMesh" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void AwakeImpl() override;
    void Start() override;

private:
    std::optional<App::Json::VeskKnightLocation> _location;
    std::string _textPath;
};

}  // namespace Mirelock::UI::Map
