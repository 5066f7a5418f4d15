/*
 * Keeps the sideways page scroll and the scroll areas inside the pages from moving under the same
 * drag. A press on the background records a start point, Update locks the drag to one axis once it
 * has gone far enough, and the release clears the lock. From that lock, the areas' positions and
 * the shell hooks, Update switches the areas on or off each frame. The class also sets the pages
 * side by side, again whenever the page width changes, and tells the bottom menu when another page
 * is reached.
 */
#include "game/shell/menu/VeskUIPageHelper.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/shell/ShellHooks.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollArea.h"

namespace Mirelock::UI {

using Platform::Vec3;

void VeskUIPageHelper::Configure(const Platform::Json& d) {
    _areaPaths[0] = ReadText(d, "pageScrollableArea", ".");
    _areaPaths[1] = ReadText(d, "packScrollableArea");
    _areaPaths[2] = ReadText(d, "shopScrollableArea");
    // Cleared so that a second call replaces the paths instead of adding to them. Entries that are
    // not strings are skipped.
    _pagePaths.clear();
    if (auto it = d.find("pages"); it != d.end() && it->is_array())
        for (const auto& page : *it)
            if (page.is_string()) _pagePaths.push_back(page.get<std::string>());
}

void VeskUIPageHelper::Awake() {
    ResolveRef(pageScrollableArea, Object(), _areaPaths[0]);
    ResolveRef(packScrollableArea, Object(), _areaPaths[1]);
    ResolveRef(shopScrollableArea, Object(), _areaPaths[2]);
    // Pages that are already set win over the paths. A path without an object is left out, so the
    // pages after it move down one index, and the index decides a page's place in the row.
    if (pages.empty())
        for (const auto& path : _pagePaths)
            if (Platform::SceneObject* page = ObjectAtPath(Object(), path)) pages.emplace_back(page);
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) area->helper = Platform::Ref<VeskUIPageHelper>(this);
    LayOutPages();
}

void VeskUIPageHelper::LayOutPages() {
    VeskUIPageScrollableArea* area = pageScrollableArea.Get();
    if (!area) return;
    const int width = VeskUIPageScrollableArea::PageWidth();
    // With a width of 800, page 2 lies at 1600 plus kPageOffset. An empty reference keeps its
    // slot, leaving a gap.
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (Platform::SceneObject* page = pages[i].Get())
            page->Node().SetLocalX(static_cast<float>(width) * static_cast<float>(i) + kPageOffset);
    // Read before the page count and the lengths change below, so it is the page of the old
    // layout. A width of 0 means nothing has been laid out yet.
    const int shown = _laidOutWidth > 0 ? area->CurrentPage() : 0;
    area->totalPages = static_cast<int>(pages.size());
    area->SetVisibleAreaLength(static_cast<float>(width));
    area->SetContentLength(static_cast<float>(width) * static_cast<float>(pages.size()));
    // A window resized to another page width keeps its page.
    if (_laidOutWidth > 0 && _laidOutWidth != width) {
        area->targetDestValue = static_cast<float>(shown * width);
        // The percentage is the target over the scrollable distance. Four pages going from 800 to
        // 1000 wide with page 2 shown: the target is 2000, the distance 4000 - 1000 = 3000, the
        // result about 0.67. With a single page the distance is 0, so the test avoids a division
        // by zero.
        area->SetScrollPercentWithoutEvent(area->ContentLength() > area->VisibleAreaLength()
                                               ? area->targetDestValue /
                                                     (area->ContentLength() - area->VisibleAreaLength())
                                               : 0.0f);
    }
    _laidOutWidth = width;
}

// Both None and Vertical forbid sideways movement, so the pages may follow a drag only after it is
// locked as horizontal.
void VeskUIPageHelper::SetMovementDirection(Direction direction) {
    _direction = direction;
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get())
        area->isHorizontalAllowed = direction == Direction::Horizontal;
}

// While the helper is on, Update decides the areas' state again each frame, so what is set here is
// only the starting state.
void VeskUIPageHelper::Enable(bool on) {
    SetEnabled(on);
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) area->SetEnabled(on);
    if (Platform::ScrollArea* pack = packScrollableArea.Get()) pack->SetEnabled(on);
}

void VeskUIPageHelper::OnEnable() {
    VeskUIPageScrollableArea* area = pageScrollableArea.Get();
    if (!area) return;
    Platform::Ref<VeskUIPageHelper> self(this);
    if (Platform::TouchItem* bg = area->backgroundUIItem.Get()) {
        _pressToken = bg->OnPress.Subscribe([self] {
            if (auto* me = self.Get()) me->OnBackgroundPress();
        });
        _releaseToken = bg->OnRelease.Subscribe([self] {
            if (auto* me = self.Get()) me->OnBackgroundRelease();
        });
        // Remembers the item subscribed to, so OnDisable unsubscribes from that same one even if
        // the area has been given another background since.
        _background = area->backgroundUIItem;
    }
    _scrollToken = area->OnScroll.Subscribe([self](VeskUIPageScrollableArea* scrolled) {
        if (auto* me = self.Get()) me->OnPageScroll(scrolled);
    });
}

void VeskUIPageHelper::OnDisable() {
    if (Platform::TouchItem* bg = _background.Get()) {
        bg->OnPress.Unsubscribe(_pressToken);
        bg->OnRelease.Unsubscribe(_releaseToken);
    }
    _background.Reset();
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) area->OnScroll.Unsubscribe(_scrollToken);
    _pressToken = _releaseToken = _scrollToken = 0;
}

void VeskUIPageHelper::OnBackgroundPress() {
    initPos = Platform::TouchSystem::PointerWorldPosition(&Platform::ViewCamera::Main());
    isLMBDown = true;
}

// Clearing the direction lets the next press choose its axis afresh and lifts the horizontal
// lock's hold on the inner areas.
void VeskUIPageHelper::OnBackgroundRelease() {
    isLMBDown = false;
    SetMovementDirection(Direction::None);
}

void VeskUIPageHelper::Update() {
    if (isLMBDown && _direction == Direction::None) {
        const Vec3 p = Platform::TouchSystem::PointerWorldPosition(&Platform::ViewCamera::Main());
        const float dx = p.x - initPos.x, dy = p.y - initPos.y;
        // The axis is chosen once per press, from the larger part of the movement. A drag of 30
        // across and 40 down has length 50 and, if that reaches kLockDistance, locks as vertical;
        // equal parts lock as vertical too.
        if (std::sqrt(dx * dx + dy * dy) >= kLockDistance)
            SetMovementDirection(std::fabs(dx) > std::fabs(dy) ? Direction::Horizontal : Direction::Vertical);
    }
    EnableInnerArea(packScrollableArea.Get());
    EnableInnerArea(shopScrollableArea.Get());
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) {
        // Each hook may be unset, so it is tested before the call; an unset one counts as not
        // moving.
        const bool zoneSliding = App::ShellHooks::IsZoneMoving && App::ShellHooks::IsZoneMoving();
        const bool mapDragging = App::ShellHooks::IsMapDragging && App::ShellHooks::IsMapDragging();
        const bool hold = zoneSliding || mapDragging;
        // The area should be enabled exactly when hold is false, so equal values mean it is in the
        // wrong state. SetEnabled is called only then, not every frame.
        if (area->Enabled() == hold) area->SetEnabled(!hold);
    }
    if (_laidOutWidth != VeskUIPageScrollableArea::PageWidth()) LayOutPages();
}

// An inner area is on only while its x lies strictly between the two limits and the drag is not
// locked as horizontal. Until a direction is chosen it stays on.
void VeskUIPageHelper::EnableInnerArea(Platform::ScrollArea* area) const {
    if (!area) return;
    const float x = area->Node().Position().x;
    const bool on = x > kInnerAreaMinX && x < kInnerAreaMaxX && _direction != Direction::Horizontal;
    if (area->Enabled() != on) area->SetEnabled(on);
}

// Searched for at first need and then kept; as long as none is found, each call searches again.
BottomMenuButtonsHandler* VeskUIPageHelper::BottomMenu() {
    if (!_bottomMenu)
        _bottomMenu = Platform::Ref<BottomMenuButtonsHandler>(
            Platform::Engine::Instance().FindObjectOfType<BottomMenuButtonsHandler>());
    return _bottomMenu.Get();
}

// Touches under the background are released at every scroll event, but the menu is told only when
// the page number changes, so scrolling within one page does not select its button again.
void VeskUIPageHelper::OnPageScroll(VeskUIPageScrollableArea* area) {
    if (const Platform::TouchItem* bg = area->backgroundUIItem.Get())
        Platform::TouchSystem::ReleaseAllUnder(bg->Object());
    const int page = area->CurrentPage();
    if (page == pageNumber) return;
    pageNumber = page;
    if (BottomMenuButtonsHandler* menu = BottomMenu()) menu->Select(page);
}

}  // namespace Mirelock::UI
