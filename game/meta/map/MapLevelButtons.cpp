/*
 * Lays out one mark per level of a zone and keeps the marks in step with the save. Start calls
 * Refresh, which builds the marks on its first run and then sets their states from the save's
 * location. Update compares that location with the values Refresh last remembered and calls it
 * again only on a difference. A press on a mark records where the dragged map stands, and the
 * click that follows measures how far the map has moved since, so a drag that ends on the current
 * mark starts nothing.
 */
#include "game/meta/map/MapLevelButtons.h"

#include <cmath>

#include "game/meta/map/DragScroll.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Map {

using App::Json::Persistence;
using App::Json::VeskKnightLocation;
using Platform::Vec2;

namespace {

Platform::ColorRgba TintOf(MapLevelState state) {
    switch (state) {
        case MapLevelState::Locked:
            return Platform::ColorRgba::FromHex("#6E6A80", Platform::ColorRgba::White);
        case MapLevelState::Open:
            return Platform::ColorRgba::FromHex("#E3F2FD", Platform::ColorRgba::White);
        case MapLevelState::Done:
            return Platform::ColorRgba::FromHex("#8BC34A", Platform::ColorRgba::White);
        case MapLevelState::Current:
            return Platform::ColorRgba::FromHex("#FFD54F", Platform::ColorRgba::White);
    }
    return Platform::ColorRgba::White;
}

}  // namespace

// --- MapLevelButton -------------------------------------------------------------------------------------------------

MapLevelState MapLevelButton::StateOf(const VeskKnightLocation& location, int map, int level) {
    // A map that is not open locks its marks whatever level is stored for it. On an open map with
    // level 5 reached, 4 is Done, 6 is Locked, and 5 is Current or Open depending on whether the
    // save stands on this map.
    if (!location.IsOpen(map)) return MapLevelState::Locked;
    const int reached = location.GetLevelOnMap(map);
    if (level < reached) return MapLevelState::Done;
    if (level > reached) return MapLevelState::Locked;
    return map == location.mapIndex ? MapLevelState::Current : MapLevelState::Open;
}

void MapLevelButton::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "mark");
    _paths[1] = ReadText(d, "number");
    _paths[2] = ReadText(d, "lockIcon");
}

void MapLevelButton::Awake() {
    ResolveRef(mark, Object(), _paths[0]);
    ResolveRef(number, Object(), _paths[1]);
    if (!lockIcon) lockIcon = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

void MapLevelButton::OnEnable() {
    SimpleButtonHandler::OnEnable();
    if (Platform::TouchItem* item = uiItem.Get()) {
        // The handler holds a Ref instead of a bare pointer and looks the button up at each press,
        // so a press that finds no button does nothing.
        const Platform::Ref<MapLevelButton> self(this);
        _pressToken = item->OnPress.Subscribe([self] {
            if (auto* me = self.Get()) me->OnPress();
        });
    }
}

void MapLevelButton::OnDisable() {
    SimpleButtonHandler::OnDisable();
    // Pairs with the subscription in OnEnable; without it each disable and enable would leave one
    // more press handler on the item.
    if (Platform::TouchItem* item = uiItem.Get()) item->OnPress.Unsubscribe(_pressToken);
    _pressToken = 0;
}

Platform::SceneObject* MapLevelButton::DraggedMap() const {
    auto* drag = Object().GetComponentInParent<DragScroll>();
    return drag ? &drag->Object() : nullptr;
}

void MapLevelButton::OnPress() {
    _pressed = true;
    if (Platform::SceneObject* map = DraggedMap()) _pressMapPosition = map->Node().Position();
}

// The number comes from `level`, so that must be set first; Build does so before Refresh calls
// this. The lock icon and the number are never switched on together.
void MapLevelButton::SetState(MapLevelState value) {
    state = value;
    if (Platform::SpriteDrawer* drawer = mark.Get()) drawer->SetColor(TintOf(value));
    if (Platform::TextLabel* label = number.Get()) {
        label->SetText(std::to_string(level));
        label->Object().SetActive(value != MapLevelState::Locked);
    }
    if (Platform::SceneObject* lock = lockIcon.Get()) lock->SetActive(value == MapLevelState::Locked);
    Node().SetLocalScale(value == MapLevelState::Current ? kCurrentScale : 1.0f);
}

void MapLevelButton::HandleClick() {
    // The flag is used up before any return, so a press counts for one click at most. A click that
    // had no press before it skips the drag check.
    const bool pressedHere = _pressed;
    _pressed = false;
    if (state != MapLevelState::Current) return;
    // Distance is measured between the map's positions at press and at click, not along the
    // finger's way. A map moved by (12, 16) is 20 away and still counts as a touch; (15, 20) is 25
    // and counts as a drag.
    if (pressedHere)
        if (Platform::SceneObject* map = DraggedMap())
            if (Platform::Distance(map->Node().Position(), _pressMapPosition) > kDragSlop) return;
    if (!playButton)
        playButton =
            Platform::Ref<PlayButtonHandler>(Platform::Engine::Instance().FindObjectOfType<PlayButtonHandler>());
    if (PlayButtonHandler* play = playButton.Get()) play->HandleClick();
}

// --- MapLevelPath ---------------------------------------------------------------------------------------------------

void MapLevelPath::Configure(const Platform::Json& d) {
    mapIndex = ReadInt(d, "mapIndex", mapIndex);
    // Cleared first so that a second Configure replaces the path instead of adding to it. Entries
    // that are not a pair of numbers are skipped, and the rest keep their order.
    points.clear();
    if (auto it = d.find("points"); it != d.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                points.push_back({p[0].get<float>(), p[1].get<float>()});
    App::Node::NodeFields::ReadTemplate(d, "buttonTemplate", buttonTemplate);
}

// Walks the polyline, taking each piece's length off the distance still to go. For (0,0), (30,0),
// (30,10) and 5 marks the total is 40: n = 2 has 20 to go and lands on (20,0); n = 4 has 40, keeps
// 10 after the first piece and lands on (30,10).
Vec2 MapLevelPath::PlaceOnPath(const std::vector<Vec2>& path, int n, int count) {
    if (path.empty()) return {};
    // A count of 1 must leave here, because the division by count - 1 below would be by zero.
    if (path.size() == 1 || count <= 1) return path.front();
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) total += Platform::Distance(path[i - 1], path[i]);
    float along = total * static_cast<float>(n) / static_cast<float>(count - 1);
    for (size_t i = 1; i < path.size(); ++i) {
        const float piece = Platform::Distance(path[i - 1], path[i]);
        // The length check keeps two equal neighbouring points from dividing by zero.
        if (along <= piece && piece > 0.0f) return path[i - 1] + (path[i] - path[i - 1]) * (along / piece);
        along -= piece;
    }
    // Reached when rounding leaves a little distance over after the last piece, so the last mark
    // still sits on the end.
    return path.back();
}

void MapLevelPath::Start() {
    Refresh();
}

void MapLevelPath::Build() {
    // Build runs once, so mapIndex, points and buttonTemplate have to be set before the first
    // Refresh; later changes do not move or add marks.
    _built = true;
    const int count = VeskKnightLocation::GetLastLevelNumber(mapIndex);
    Platform::Engine& engine = Platform::Engine::Instance();
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* object =
            buttonTemplate ? engine.Instantiate(buttonTemplate, &Object()) : engine.CreateObject("Level", &Object());
        object->SetName("Level" + std::to_string(i + 1));
        const Vec2 at = PlaceOnPath(points, i, count);
        object->Node().SetLocalPosition({at.x, at.y, -0.2f});
        MapLevelButton* button = object->GetComponent<MapLevelButton>();
        if (!button) button = object->AddComponent<MapLevelButton>();
        button->mapIndex = mapIndex;
        button->level = i + 1;
        // Added in level order, so index i holds level i + 1; Button relies on this.
        buttons.emplace_back(button);
    }
}

void MapLevelPath::Refresh() {
    if (!_built) Build();
    auto save = Persistence::Save();
    if (!save->location) return;
    const VeskKnightLocation& location = *save->location;
    _seenMap = location.mapIndex;
    _seenLevel = location.GetLevelOnMap(mapIndex);
    _seenOpen = location.IsOpen(mapIndex) ? 1 : 0;
    for (const auto& ref : buttons)
        if (MapLevelButton* button = ref.Get())
            button->SetState(MapLevelButton::StateOf(location, mapIndex, button->level));
}

void MapLevelPath::Update() {
    auto save = Persistence::Save();
    if (!save->location) return;
    const VeskKnightLocation& location = *save->location;
    // The remembered values start at numbers such as -1 for the open flag, which is otherwise 0 or
    // 1, so the first Update that finds a location refreshes even if Start found none.
    if (location.mapIndex != _seenMap || location.GetLevelOnMap(mapIndex) != _seenLevel ||
        (location.IsOpen(mapIndex) ? 1 : 0) != _seenOpen)
        Refresh();
}

MapLevelButton* MapLevelPath::Button(int level) const {
    if (level < 1 || level > static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(level - 1)].Get();
}

}  // namespace Mirelock::UI::Map
