/*
 * Lets the map move only while its page rests on screen, and brings the current level to the
 * middle when the save's map changes. Awake finds the drag, gives it this window's touch item if
 * it has none, and installs the drag query as a shell hook. Update then switches drag, bounds and
 * glide as one and centres the map once for each change of map index.
 */
#include "game/meta/map/MapViewport.h"

#include <cmath>

#include "game/meta/map/DragScroll.h"
#include "game/meta/map/MapLevelButtons.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Map {

using App::Json::Persistence;

void MapViewport::Configure(const Platform::Json& d) {
    _dragPath = ReadText(d, "dragScroll");
}

void MapViewport::Awake() {
    ResolveRef(dragScroll, Object(), _dragPath);
    if (!dragScroll) dragScroll = Platform::Ref<DragScroll>(Object().GetComponentInChildren<DragScroll>(true));
    // The drag takes this window's touches unless its template names another item; the window, not the moving
    // map, is what the finger lands on.
    if (DragScroll* drag = dragScroll.Get(); drag && !drag->uiItem) {
        drag->uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
        if (drag->Enabled()) {
            // Switching off and on runs the drag's enable step again, now with the touch item in
            // place; an earlier run had no item to work with.
            drag->SetEnabled(false);
            drag->SetEnabled(true);
        }
    }
    _pages = Platform::Ref<VeskUIPageScrollableArea>(Object().GetComponentInParent<VeskUIPageScrollableArea>());
    App::ShellHooks::IsMapDragging = &MapViewport::IsAnyMapDragging;
}

bool MapViewport::IsAnyMapDragging() {
    if (!Platform::Engine::Exists()) return false;
    for (DragScroll* drag : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<DragScroll>())
        if (drag->IsPressed()) return true;
    return false;
}

bool MapViewport::IsPageResting() const {
    if (const VeskUIPageScrollableArea* pages = _pages.Get())
        if (pages->IsSwipeScrollingInProgress()) return false;
    return std::fabs(Node().Position().x) < kRestTolerance;
}

void MapViewport::SetMapActive(bool on) {
    DragScroll* drag = dragScroll.Get();
    if (!drag) return;
    // Update calls this every frame, so each part is switched only on a change; otherwise its
    // enable or disable step would be asked for each frame.
    if (drag->Enabled() != on) drag->SetEnabled(on);
    if (SmoothBounds* bounds = drag->smoothBounds.Get())
        if (bounds->Enabled() != on) bounds->SetEnabled(on);
    if (auto* glide = drag->Object().GetComponent<SmoothScroll>()) {
        // Drops what is left of a glide, so it does not carry on when the page comes back.
        if (!on) glide->secondsLeft = 0.0f;
        if (glide->Enabled() != on) glide->SetEnabled(on);
    }
}

void MapViewport::Update() {
    // A drag under way keeps its map until the finger lifts.
    const DragScroll* drag = dragScroll.Get();
    SetMapActive(IsPageResting() || (drag && drag->IsPressed()));
    auto save = Persistence::Save();
    if (save->location && save->location->mapIndex != _centredMap && IsPageResting()) CentreOnCurrentLevel();
}

void MapViewport::CentreOnCurrentLevel() {
    DragScroll* drag = dragScroll.Get();
    auto save = Persistence::Save();
    if (!drag || !save->location) return;
    // Noted before the search, so a map without a matching path is not searched for again every
    // frame.
    _centredMap = save->location->mapIndex;
    const int level = save->location->level();
    for (MapLevelPath* path : drag->Object().GetComponentsInChildren<MapLevelPath>(true)) {
        if (path->mapIndex != _centredMap) continue;
        // Makes the marks if the path has not started yet; the search above takes in inactive
        // paths too.
        path->Refresh();
        const int count = static_cast<int>(path->buttons.size());
        // A level past the last mark falls back to the last one: with 20 marks, level 21 uses mark
        // 20. With no marks this asks for level 0 and gets none.
        MapLevelButton* button = path->Button(level > count ? count : level);
        if (!button) break;
        const Platform::Vec3 mark = button->Node().Position();
        const Platform::Vec3 middle = Node().Position();
        Platform::SceneNode& map = drag->Node();
        map.SetPosition(map.Position() + Platform::Vec3{middle.x - mark.x, middle.y - mark.y, 0});
        break;
    }
    // Back inside the bounds, so the push back has nothing to undo.
    if (SmoothBounds* bounds = drag->smoothBounds.Get()) {
        Platform::SceneNode& map = drag->Node();
        Platform::Vec3 fix;
        // One side per axis is corrected. With the screen's left side at -360 and the map's left
        // edge at -300, the fix is -60. A map narrower than the screen is out on both sides and is
        // lined up with the left one.
        if (bounds->IsLeftSideOut())
            fix.x = SmoothBounds::LeftSideOfScreen() - bounds->LeftBound();
        else if (bounds->IsRightSideOut())
            fix.x = SmoothBounds::RightSideOfScreen() - bounds->RightBound();
        if (bounds->IsLowerSideOut())
            fix.y = SmoothBounds::LowerSideOfScreen() - bounds->LowerBound();
        else if (bounds->IsUpperSideOut())
            fix.y = SmoothBounds::UpperSideOfScreen() - bounds->UpperBound();
        map.SetPosition(map.Position() + fix);
    }
}

}  // namespace Mirelock::UI::Map
