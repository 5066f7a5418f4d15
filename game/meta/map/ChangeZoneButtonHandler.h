// The arrows of the map's zone page and the zone interface toggle. An arrow slides the shown zone view out and a copy
// for the neighbouring zone in (0.7 s); while a slide runs no arrow, toggle or page swipe of the menu acts. Components
// of the arrow and toggle buttons on the zone page.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/tween/Tween.h"

namespace Mirelock::UI::Map {

class ZoneHandler;
class ZonesUIHandler;

class ChangeZoneButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(ChangeZoneButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.ChangeZoneButtonHandler")

public:
    static constexpr float kSlideSeconds = 0.7f;
    static constexpr float kSlideDistance = 2000.0f;

    /// A slide runs somewhere; the menu's pages hold still meanwhile.
    static inline bool isMoving = false;
    static bool IsZoneChanging() { return isMoving; }

    int direction = 1;  // -1 the left arrow, +1 the right one
    Platform::Ref<ZonesUIHandler> zonesUIHandler;
    Platform::Ref<ZoneHandler> zone;  // the view sliding out
    Platform::Ref<ZoneHandler> left;  // the view sliding in
    float initValue = 0.0f;

    /// Nothing while a slide runs or past the end of the map list; else the slide to the neighbouring zone.
    void HandleClick() override;

    // Template fields: "direction", "zonesUIHandler" (a path from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine Slide();
    /// The end of a slide: the old view goes, the new one is the page's, the page stores and shows the new map.
    void FinishSlide();

    std::string _pagePath;
    bool _sliding = false;
    Platform::Tween _outMove;
};

// Shows and hides the zone interface; hidden when created, no toggle while a zone slide runs.
class HighlightZoneButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(HighlightZoneButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.HighlightZoneButtonHandler")

public:
    Platform::Ref<Platform::SceneObject> zoneUI;

    void HandleClick() override;

    // Template field: "zoneUI" (a path from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _zoneUIPath;
};

}  // namespace Mirelock::UI::Map
