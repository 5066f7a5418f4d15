/*
 * Drives the map page from two pieces of state: index, the zone on show, and the save's location,
 * the place the player has reached or selected. Start copies the map list and draws the page from
 * the save; later calls of UpdateZonePage go the other way and write index into the save. Each
 * pass then refreshes the title, level text and arrows, and hands the location to ZoneHandler.
 * That class fills its points with enemies stripped down to their drawing components and fades
 * them in.
 */
#include "game/meta/map/ZonesUIHandler.h"

#include <algorithm>

#include "game/battle/enemy/EnemyNode.h"
#include "game/meta/map/ChangeZoneButtonHandler.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::Map {

using App::Json::Persistence;
using App::Utils::VeskText;

namespace {

// A key without a text is shown as the key itself, so a label never ends up without words for that
// reason.
std::string WindowsText(const std::string& key) {
    return VeskText::Get(VeskText::Windows, key).value_or(key);
}

}  // namespace

// --- ZonesUIHandler -------------------------------------------------------------------------------------------------

void ZonesUIHandler::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "zoneTitle");
    _paths[1] = ReadText(d, "levelLabel");
    _paths[2] = ReadText(d, "left");
    _paths[3] = ReadText(d, "right");
    _paths[4] = ReadText(d, "play");
    _paths[5] = ReadText(d, "zoneHandler");
}

void ZonesUIHandler::Awake() {
    ResolveRef(zoneTitle, Object(), _paths[0]);
    ResolveRef(levelLabel, Object(), _paths[1]);
    if (!left) left = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
    if (!right) right = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[3]));
    if (!play) play = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[4]));
    ResolveRef(zoneHandler, Object(), _paths[5]);
}

void ZonesUIHandler::Start() {
    // The list has to be in place before the page update, because the clamp and the arrows depend
    // on MapCount().
    if (VeskStory::VeskStoryNode* story = App::Node::Nodes::Story()) array = story->GetMapIndex().maps;
    UpdateZonePage(true);
}

// With atCreation false, index must already hold the new zone, for example through UpdateIndex,
// since it overwrites the saved map here.
void ZonesUIHandler::UpdateZonePage(bool atCreation) {
    auto save = Persistence::Save();
    if (!save->location) save->location = std::make_shared<App::Json::VeskKnightLocation>();
    if (atCreation) {
        // The intro battle's map (-1) or a map past the list shows the nearest zone of the list.
        index = std::clamp(save->location->mapIndex, 0, std::max(0, MapCount() - 1));
        // This lowers index before the texts below are drawn, so the page first appears on the
        // previous zone. The saved mapIndex is not touched by that.
        if (save->location->IsFirstLevelWithAnimation() && Persistence::GetAttempts() == 0) ShowTransitAnimation();
    } else {
        save->location->mapIndex = index;
        Persistence::Commit();
    }
    UpdateZoneTitle();
    UpdateLevelLabel();
    UpdateNavButtons();
    if (ZoneHandler* zone = zoneHandler.Get()) {
        zone->location = save->location;
        zone->UpdateItems();
    }
}

// With 3 maps and index 2, direction 1 gives 3, which is refused, and index stays 2. The save is
// not written here; UpdateZonePage(false) does that.
bool ZonesUIHandler::UpdateIndex(int direction) {
    const int next = index + direction;
    if (next < 0 || next >= MapCount()) return false;
    index = next;
    return true;
}

// Expects an index of at least 1. For a saved map 1 the page shows zone 0, and the arrow press in
// TransitRoutine moves it on to 1. The menu hosts the routine when there is one; this page is only
// the fallback.
void ZonesUIHandler::ShowTransitAnimation() {
    --index;
    UIWizard* menu = Platform::Engine::Instance().FindObjectOfType<UIWizard>();
    SceneComponent& runner = menu ? static_cast<SceneComponent&>(*menu) : *this;
    runner.StartRoutine(TransitRoutine());
}

Platform::FrameRoutine ZonesUIHandler::TransitRoutine() {
    const Platform::Ref<ZonesUIHandler> self(this);
    co_await Platform::WaitSeconds(kTransitDelay);
    // The routine may run on the menu and outlast the page, so the page is looked up again after
    // the wait. The toast further down uses nothing of the page and needs no second check.
    ZonesUIHandler* page = self.Get();
    if (!page) co_return;
    page->Object().SetActive(true);
    // The swipe is made by pressing the right arrow's own handler, so it takes the same path as a
    // player's tap.
    if (Platform::SceneObject* arrow = page->right.Get())
        if (auto* button = arrow->GetComponent<ChangeZoneButtonHandler>()) button->HandleClick();
    co_await Platform::WaitSeconds(kToastDelay);
    App::Utils::TextUtils::ShowInfo(WindowsText("area_available"));
}

// Index 0 looks up "map_1"; if that text is missing, the title reads "1.map_1".
void ZonesUIHandler::UpdateZoneTitle() {
    Platform::TextLabel* label = zoneTitle.Get();
    if (!label) return;
    const std::string n = std::to_string(index + 1);
    label->SetText(n + "." + WindowsText("map_" + n));
}

// Level 3 on a map of 10 levels puts "3/10" into the "level_n" text. Without a location the level
// counts as 1, and without the story node the map's count is 0.
void ZonesUIHandler::UpdateLevelLabel() {
    Platform::TextLabel* label = levelLabel.Get();
    if (!label) return;
    auto save = Persistence::Save();
    const int level = save->location ? save->location->GetLevelOnMap(index) : 1;
    int count = 0;
    if (VeskStory::VeskStoryNode* story = App::Node::Nodes::Story()) count = story->GetPropsList(index).levelsCount;
    label->SetText(Platform::FormatArgs(WindowsText("level_n"), std::to_string(level) + "/" + std::to_string(count)));
}

// With 3 maps, index 0 hides the left arrow and index 2 the right one.
void ZonesUIHandler::UpdateNavButtons() {
    if (Platform::SceneObject* l = left.Get()) l->SetActive(index != 0);
    if (Platform::SceneObject* r = right.Get()) r->SetActive(index != MapCount() - 1);
    auto save = Persistence::Save();
    if (Platform::SceneObject* p = play.Get()) p->SetActive(save->location && save->location->IsOpen(index));
}

// --- ZoneHandler ----------------------------------------------------------------------------------------------------

void ZoneHandler::Configure(const Platform::Json& d) {
    // Emptied first, so that configuring again replaces the points instead of adding to them.
    // Entries that are not strings are skipped.
    _pointPaths.clear();
    if (auto it = d.find("enemyPreviewPoints"); it != d.end() && it->is_array())
        for (const auto& path : *it)
            if (path.is_string()) _pointPaths.push_back(path.get<std::string>());
}

// The clone gets the paths but not the resolved points: its own Awake then finds the points under
// its own object, where copied references would lead back to the original's. The location is
// shared, not duplicated.
std::unique_ptr<Platform::SceneComponent> ZoneHandler::CloneComponent() const {
    auto copy = std::make_unique<ZoneHandler>();
    copy->_pointPaths = _pointPaths;
    copy->location = location;
    return copy;
}

void ZoneHandler::Awake() {
    if (!enemyPreviewPoints.empty()) return;
    for (const std::string& path : _pointPaths) enemyPreviewPoints.emplace_back(ObjectAtPath(Object(), path));
}

void ZoneHandler::Clear() {
    Platform::Engine& engine = Platform::Engine::Instance();
    for (const auto& point : enemyPreviewPoints)
        if (Platform::SceneObject* p = point.Get()) engine.DestroyChildren(p, true);
}

// Five names and three points give previews of the first three names. The points are cleared
// before the location is checked, so without a location they stay empty.
void ZoneHandler::UpdateItems() {
    Clear();
    if (!location) return;
    const std::vector<std::string> names = location->GetDistinctEnemies();
    auto* enemies = Battlefield::Board::Knight::Enemy::EnemyNode::Instance();
    Platform::Engine& engine = Platform::Engine::Instance();
    const size_t n = std::min(names.size(), enemyPreviewPoints.size());
    for (size_t i = 0; i < n; ++i) {
        Platform::SceneObject* point = enemyPreviewPoints[i].Get();
        if (!point) continue;
        Platform::ObjectTemplate templ = enemies ? enemies->GetEnemyByName(names[i]) : Platform::ObjectTemplate{};
        if (!templ) {
            Platform::Log::Warning("no enemy template for the preview: " + names[i]);
            continue;
        }
        // Made while its point is inactive, so the unit's battle behaviour never starts; only its look stays.
        const bool wasActive = point->ActiveSelf();
        point->SetActive(false);
        Platform::SceneObject* enemy = engine.Instantiate(templ, point);
        // Everything but the drawing components has to go while the point is still inactive; once
        // the point is switched back on, whatever is left could start.
        for (Platform::SceneComponent* c : enemy->GetComponentsInChildren<Platform::SceneComponent>(true))
            if (!dynamic_cast<Platform::DrawComponent*>(c)) engine.DestroyNow(c);
        enemy->Node().SetLocalPosition({});
        // Restores the earlier state instead of forcing the point on, so a hidden point stays
        // hidden.
        point->SetActive(wasActive);
        // Faded out at once, so that the routines started below have something to bring back up to
        // 1.0.
        AbstractMessageWindow::FadeImmediately(*enemy);
        for (Platform::DrawComponent* renderer : enemy->GetComponentsInChildren<Platform::DrawComponent>(false))
            StartRoutine(AbstractMessageWindow::FadeRenderer(Platform::Ref<Platform::DrawComponent>(renderer),
                                                             kPreviewFadeSeconds, 1.0f));
    }
}

}  // namespace Mirelock::UI::Map
