/*
 * Turns a trinket card's stats and the player's saved records into the damage of one shot, and
 * writes the card into the save. The handler is itself the value source handed to shots:
 * GetProjectileValue finds the equipped record under the card's clone-free name, reads the stat at
 * that record's level and splits it. Awake fills the references the template left empty, and Start
 * and the value getters then rely on them.
 */
#include "game/battle/trinket/TrinketHandler.h"

#include <algorithm>

#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/trinket/TrinketShots.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell {

std::string TrinketHandler::Name() const {
    return Object().Name();
}

std::string TrinketHandler::CardName() const {
    std::string name = Object().Name();
    // Cuts from the first mark to the end, so "Oak(Clone)(Clone)" also gives "Oak"; a name without
    // the mark comes back unchanged.
    if (const std::size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    return name;
}

void TrinketHandler::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    if (auto save = App::Json::Persistence::Save()) save->EquipTrinket(holder);
}

// Unlike Equip, this calls Commit itself. Without a save nothing is added or committed.
void TrinketHandler::AddWeaponToSave() {
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    save->AddTrinket(CardName());
    App::Json::Persistence::Commit();
}

int TrinketHandler::GetMaxLevel(const App::Json::VeskWeaponJson& record) const {
    const UI::CardUI::Stats* s = stats.Get();
    return s ? s->GetMaxLevel(record) : 1;
}

int TrinketHandler::GetValueAtLevel(const App::Json::VeskWeaponJson& record, SkillType skillType) const {
    const UI::CardUI::Stats* s = stats.Get();
    // Without Stats the value is 0, and so is each shot's share.
    if (!s) return 0;
    return s->HasStat(skillType) ? s->GetStatValueAtLevel(skillType, record) : s->GetFirstStatValueAtLevel(record);
}

int TrinketHandler::GetProjectileValue(SkillType skillType) const {
    // Stays null when the references, the control or the record is absent; the fresh record below
    // then supplies the level.
    std::shared_ptr<App::Json::VeskWeaponJson> record;
    // The tokens on the board are copies named "<card>(Clone)"; the control keeps the records by the card's name.
    if (VeskReferences* references = VeskReferences::Instance())
        if (const VeskSmartM3Control* control = references->veskSmartM3Control.Get())
            if (const auto* found = control->trinketJsons.get(CardName())) record = *found;
    const App::Json::VeskWeaponJson fresh(CardName());
    // A configured count of 0 or less would otherwise divide by zero or turn the damage negative.
    const int n = std::max(projectiles, 1);
    const int value = GetValueAtLevel(record ? *record : fresh, skillType);
    // The remainder is dropped: a value of 10 over 3 projectiles gives 3 a shot, 9 in all.
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(n));
}

void TrinketHandler::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
    if (!bg)
        if (Platform::SceneObject* frame = Object().FindChild("Bg")) bg = frame->GetComponent<Platform::SpriteView>();
}

void TrinketHandler::Start() {
    Platform::SpriteView* view = bg.Get();
    const UI::CardUI::Stats* s = stats.Get();
    auto* vesk = App::Node::Nodes::GetVesk();
    // With a reference absent, the frame keeps the sprite it has; an empty sprite name below has
    // the same effect.
    if (!view || !s || !vesk) return;
    const std::string sprite = vesk->GetSpriteByRarity(static_cast<int>(s->rarity));
    if (!sprite.empty()) view->SetSprite(sprite);
}

void TrinketHandler::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "trinketShape", trinketShape);
    ReadValue(d, "title", title);
    ReadValue(d, "desc", desc);
    ReadValue(d, "projectiles", projectiles);
    ReadTemplate(d, "specialSkill", specialSkill);
}

// TrinketShotBehaviour is not registered: it has a pure virtual method, so no object of it can be
// made.
void RegisterTrinketComponents() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<TrinketHandler>();
    ComponentRegistry::Register<OneProjectileTrinket>();
    ComponentRegistry::Register<GeneticShotTrinket>();
    ComponentRegistry::Register<BehindScreenBombMatch4>();
    ComponentRegistry::Register<TrinketBombMatch4>();
}

}  // namespace Mirelock::Battlefield::Board::Spell
