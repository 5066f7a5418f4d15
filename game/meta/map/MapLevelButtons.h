// The level marks drawn on the scrolling map: one mark per level of a zone, laid out along the zone's path, each
// showing whether its level is locked, reached, done or the one the player stands on. A touch on the current level
// (that was not a drag of the map) starts its battle through the page's play button. Components of the map's zone
// areas and of the marks they make.
#pragma once

#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
class TextLabel;
}  // namespace Platform
namespace Mirelock::App::Json {
struct VeskKnightLocation;
}

namespace Mirelock::UI::Map {

class PlayButtonHandler;

enum class MapLevelState { Locked = 0, Open = 1, Done = 2, Current = 3 };

class MapLevelButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(MapLevelButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler, "Mirelock.UI.Map.MapLevelButton")

public:
    /// A press that moved the map further than this is a drag, not a touch of the mark.
    static constexpr float kDragSlop = 20.0f;
    static constexpr float kCurrentScale = 1.25f;

    int mapIndex = 0;
    int level = 1;
    MapLevelState state = MapLevelState::Locked;
    Platform::Ref<Platform::SpriteDrawer> mark;
    Platform::Ref<Platform::TextLabel> number;
    Platform::Ref<Platform::SceneObject> lockIcon;
    Platform::Ref<PlayButtonHandler> playButton;  // found in the scene on first touch when unset

    /// Locked on a map not opened and past the level reached; Done below it; the level reached is Current on the
    /// save's own map and Open on another opened map.
    static MapLevelState StateOf(const App::Json::VeskKnightLocation& location, int map, int level);
    void SetState(MapLevelState value);
    /// The current level's mark presses the play button; the other marks do nothing.
    void HandleClick() override;

    // Template fields: "mark", "number", "lockIcon" (paths from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPress();
    Platform::SceneObject* DraggedMap() const;
    std::string _paths[3];
    Platform::Vec3 _pressMapPosition;
    bool _pressed = false;
    Platform::EventToken _pressToken = 0;
};

// One zone's levels on the map: a mark per level of the map (its level count) spread evenly along the path's points,
// kept in step with the save.
class MapLevelPath : public Platform::SceneComponent {
    PLATFORM_TYPE(MapLevelPath, Platform::SceneComponent, "Mirelock.UI.Map.MapLevelPath")

public:
    int mapIndex = 0;
    std::vector<Platform::Vec2> points;  // local, in order of the levels
    Platform::ObjectTemplate buttonTemplate;
    std::vector<Platform::Ref<MapLevelButton>> buttons;

    /// Where the n-th of `count` marks sits: evenly along the polyline by length, the first and last on its ends.
    static Platform::Vec2 PlaceOnPath(const std::vector<Platform::Vec2>& path, int n, int count);
    /// Makes the marks (once) and sets their states from the save.
    void Refresh();
    /// The mark of the level, none when the map has no such level.
    MapLevelButton* Button(int level) const;

    // Template fields: "mapIndex", "points" ([[x, y], ...]), "buttonTemplate" (a template name).
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Build();
    bool _built = false;
    int _seenMap = -2, _seenLevel = -1, _seenOpen = -1;
};

}  // namespace Mirelock::UI::Map
