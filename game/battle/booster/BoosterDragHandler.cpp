/*
 * Connects the tap on a booster card with the target picker and the save. OnClick checks that the
 * save holds the booster, finds the action component on the same object and gives the picker two
 * callbacks: one runs the action on the chosen unit, the other takes one booster out of the save.
 * Name is the key under which the supply is checked, added and spent. The tap subscription lasts
 * from OnEnable to OnDisable.
 */
#include "game/battle/booster/BoosterDragHandler.h"

#include "game/battle/booster/BoosterActions.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Booster {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

std::string BoosterDragHandler::Name() const {
    std::string name = Object().Name();
    // A copy called "Heal(Clone)" counts as "Heal", so copies and their template share one supply
    // in the save. One suffix is removed, not several.
    if (name.ends_with(kCloneSuffix)) name.erase(name.size() - kCloneSuffix.size());
    return name;
}

void BoosterDragHandler::Awake() {
    UI::ResolveRef(uiItem, Object(), _paths[0]);
    // Falls back to a touch item on the card's own object. The pictures and stats below are looked
    // up only while unset, so references assigned earlier stay.
    if (!uiItem) uiItem = Object().GetComponent<Platform::TouchItem>();
    if (!full && !_paths[1].empty()) full = UI::ObjectAtPath(Object(), _paths[1]);
    if (!small && !_paths[2].empty()) small = UI::ObjectAtPath(Object(), _paths[2]);
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
}

void BoosterDragHandler::OnEnable() {
    Platform::TouchItem* item = uiItem.Get();
    if (!item) return;
    // Remembers the very item subscribed to, so OnDisable unsubscribes from the right one even if
    // uiItem has changed since.
    _listened = item;
    _clickToken = item->OnClick.Subscribe([this] { OnClick(); });
}

void BoosterDragHandler::OnDisable() {
    if (Platform::TouchItem* item = _listened.Get()) item->OnClick.Unsubscribe(_clickToken);
    _listened = {};
    _clickToken = 0;
}

UI::BoosterWindow* BoosterDragHandler::OnClick() {
    auto save = App::Json::Persistence::Save();
    const std::string name = Name();
    if (!save || !save->HasAny(name)) return nullptr;
    auto* action = Object().GetComponent<BoosterAction::AbstractBoosterAction>();
    if (!action) {
        Platform::Log::Warning("The booster " + name + " has no action: its tap does nothing");
        return nullptr;
    }
    // Copied, because GetTargets returns a reference to the live roster.
    std::vector<Platform::Ref<Knight::VeskKnight>> targets = action->GetTargets();
    UI::BoosterWindow* window = UI::BoosterWindow::OpenBoosterWindow(targets);
    if (!window) return nullptr;
    window->SetTitle(title)->SetPortrait(Object())->SetMessage(desc);
    // The card may be gone by the time a unit is chosen, so the action is held through a Ref and
    // checked when called; if it is gone, an empty routine is returned.
    window->SetSkillRoutine([ref = Platform::Ref<BoosterAction::AbstractBoosterAction>(action)](
                                Knight::VeskKnight* unit) -> Platform::FrameRoutine {
        if (BoosterAction::AbstractBoosterAction* live = ref.Get()) return live->Execute(unit);
        return {};
    });
    window->SetFxTemplate(fxTemplate);
    // The spend names the booster, so it happens even when the card went while the action ran.
    window->SetExecuteAction([name] { SpendByName(name); });
    return window;
}

void BoosterDragHandler::SpendByName(const std::string& name) {
    // The save is fetched again at the time of spending instead of being kept from the tap.
    // Without a save nothing is spent or committed.
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    save->Spend(name, 1);
    App::Json::Persistence::Commit();
}

void BoosterDragHandler::Spend() {
    SpendByName(Name());
}

void BoosterDragHandler::AddWeaponToSave() {
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    save->Add(Name(), kTemplateGift);
    App::Json::Persistence::Commit();
}

void BoosterDragHandler::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    // Unlike the spend and the gift above, this makes no Commit call of its own.
    if (auto save = App::Json::Persistence::Save()) save->EquipBooster(holder);
}

void BoosterDragHandler::Configure(const Platform::Json& d) {
    title = UI::ReadText(d, "title");
    desc = UI::ReadText(d, "desc");
    // The key order fixes the meaning of _paths: 0 is the touch item, 1 the large picture, 2 the
    // small one. Awake reads them by the same indices, so both must change together.
    static const char* const keys[3] = {"uiItem", "full", "small"};
    for (int i = 0; i < 3; ++i) _paths[i] = UI::ReadText(d, keys[i]);
    App::Node::NodeFields::ReadTemplate(d, "fxTemplate", fxTemplate);
}

}  // namespace Mirelock::Battlefield::Board::Booster
