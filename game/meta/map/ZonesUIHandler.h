// The map page's zone interface: the selected zone's title and level progress, the arrows to the neighbouring zones,
// the play button shown on opened zones, the enemy preview of the current level, and the first-visit swipe into a
// newly reached zone. A scene component of the main menu's map page; the zone view is a child it slides.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/MapIndex.h"
#include "game/shell/VeskKnightLocation.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI::Map {

class ZoneHandler;

class ZonesUIHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ZonesUIHandler, Platform::SceneComponent, "Mirelock.UI.Map.ZonesUIHandler")

public:
    static constexpr float kTransitDelay = 1.0f;
    static constexpr float kToastDelay = 0.7f;

    Platform::Ref<Platform::TextLabel> zoneTitle, levelLabel;
    Platform::Ref<Platform::SceneObject> left, right, play;
    std::vector<VeskStory::MapData> array;
    int index = 0;
    Platform::Ref<ZoneHandler> zoneHandler;

    /// At creation: the save's map, and the first-visit swipe when due. Otherwise the shown map is stored in the
    /// save and committed. Then the texts, the arrows and the zone view's preview follow.
    void UpdateZonePage(bool atCreation);
    /// index + direction when it stays inside the map list; false (nothing changed) otherwise.
    bool UpdateIndex(int direction);
    /// Shows the previous zone first, then slides to the new one and announces it.
    void ShowTransitAnimation();
    /// n + "." + the "Windows" text "map_" + n, n = index + 1.
    void UpdateZoneTitle();
    /// "level_n" with the level reached on the shown map, "/" and the map's level count.
    void UpdateLevelLabel();
    /// Both arrows, but none past either end; the play button exactly on an opened map.
    void UpdateNavButtons();
    int MapCount() const { return static_cast<int>(array.size()); }

    // Template fields: "zoneTitle", "levelLabel" (paths of text labels), "left", "right", "play", "zoneHandler"
    // (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::FrameRoutine TransitRoutine();
    std::string _paths[6];
};

// One zone view: the points where the current level's enemies are previewed.
class ZoneHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ZoneHandler, Platform::SceneComponent, "Mirelock.UI.Map.ZoneHandler")

public:
    static constexpr float kPreviewFadeSeconds = 1.0f;

    std::vector<Platform::Ref<Platform::SceneObject>> enemyPreviewPoints;
    std::shared_ptr<const App::Json::VeskKnightLocation> location;

    /// Clears the points, then one enemy of the current level per point (distinct names, first seen first),
    /// each fading in over a second; a name without a template leaves its point empty.
    void UpdateItems();
    /// Destroys what every preview point holds.
    void Clear();

    // Template field: "enemyPreviewPoints" (child paths).
    void Configure(const Platform::Json& description) override;
    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;

protected:
    void Awake() override;

private:
    std::vector<std::string> _pointPaths;
};

}  // namespace Mirelock::UI::Map
