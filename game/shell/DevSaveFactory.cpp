/*
 * Builds save documents for chosen points of the game and can make one the current save. Get
 * starts from a freshly initialised document and lets the map index choose the branch: the intro
 * resource, the state after the intro, or the mid-game state. The helpers change that document in
 * place, except that the intro branch returns the resource's own document when it can be read.
 * GetAndSet then installs, commits and reloads, in that order.
 */
#include "game/shell/DevSaveFactory.h"

#include <array>
#include <vector>

#include "game/shell/FileUtils.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"

namespace Mirelock::App::Json {

namespace {

using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;

// A resource that is absent and one that fails to parse end the same way: the problem is logged
// and the fallback is returned with its location set to level 1 of map -1. The text "missing"
// stands unless an exception replaces it.
std::shared_ptr<VeskSaveJson> IntroBoss(std::shared_ptr<VeskSaveJson> fallback) {
    std::string problem = "missing";
    try {
        if (auto text = Utils::FileUtils::LoadTextAssetFromResources(DevSaveFactory::IntroBossSave))
            return Persistence::ReadSaveText(*text, DevSaveFactory::IntroBossSave);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Designer data: without it the new player starts on the intro map from the plain new document.
    Platform::Log::Error(std::string("The text resource ") + DevSaveFactory::IntroBossSave + " is " + problem);
    fallback->location = std::make_shared<VeskKnightLocation>(VeskKnightLocation::FromLevelNumber(1, -1));
    return fallback;
}

void AfterIntro(VeskSaveJson& save, int level) {
    save.Add(Supplies::Souls, 500);
    save.Add(Supplies::CrystalShards, 30);
    save.knightsMap.erase("Mage");
    save.knightsMap.erase("Warrior");
    save.location = std::make_shared<VeskKnightLocation>(VeskKnightLocation::FromLevelNumber(level, 0));
    // The slot keys stay in the map with no value, so a slot reads as present but empty.
    for (const char* slot : {"0", "1", "2", "3", "4"}) save.arrowsMap.insert_or_assign(slot, std::nullopt);
    for (auto shape : VeskSaveJson::shapes) save.trinketMap.insert_or_assign(std::string(shape), std::nullopt);
    // The slots were emptied above, so none of them still names an arrow or trinket that is
    // dropped here.
    save.arrows.clear();
    save.trinkets.clear();
    // The second hero was erased above with the third. From level 7 on, the default hero and
    // weapon of index 1 are added again, along with a spare dagger.
    if (level >= 7) {
        save.AddWeapon("Dagger_17");
        save.AddDefaultWeaponAndKnightByIndex(1);
    }
    if (level >= 2) save.AddChest("WoodenChest", -1);
}

// One hero's weapon of a developer loadout.
struct LoadoutWeapon {
    const char* hero;
    const char* weapon;
};

// The developer presets of map 1 rotate by level (1, 2, 3, 1, ...): the default weapons and trinkets, then other
// weapons and the cross bomb for four in a row, so that the shipped levels together carry every hero skill and
// every trinket.
void RotateLoadout(VeskSaveJson& save, int level) {
    static const std::array<std::vector<LoadoutWeapon>, 3> kWeapons = {{
        {{"Rogue", "Dagger_5"}, {"Warrior", "Sword_9"}},    // level 3, 6, ...
        {},                                                 // level 1, 4, ...: the defaults
        {{"Rogue", "Dagger_17"}, {"Warrior", "Spear_16"}},  // level 2, 5, ...
    }};
    // The second remainder keeps the index in 0 to 2 for negative levels too: level 7 gives 1,
    // level 5 gives 2, and level -1 gives -1, then 2.
    const int turn = ((level % 3) + 3) % 3;
    // A hero missing from the map is skipped, and no weapon is added for them either.
    for (const LoadoutWeapon& entry : kWeapons[static_cast<std::size_t>(turn)])
        if (save.knightsMap.contains(entry.hero)) save.EquipWeaponSilently(entry.hero, *save.AddWeapon(entry.weapon));
    if (turn == 2) {
        save.AddTrinket("BombMatch4Health");
        // The slot stores the record's id, so the trinket has to be added first; the last list
        // entry is taken as the new one.
        save.trinketMap.insert_or_assign("square", std::optional<std::string>(save.trinkets.back()->id));
    }
}

void MidGame(VeskSaveJson& save, int mapIndex, int level) {
    save.location = std::make_shared<VeskKnightLocation>(VeskKnightLocation::FromLevelNumber(level, mapIndex));
    save.OpenMap(1);
    save.AddDefaultWeaponAndKnightByIndex(1);
    save.AddDefaultWeaponAndKnightByIndex(2);
    // Other maps keep the default loadout.
    if (mapIndex == 1) RotateLoadout(save, level);
}

}  // namespace

std::shared_ptr<VeskSaveJson> DevSaveFactory::Get(int mapIndex, int level) {
    auto save = std::make_shared<VeskSaveJson>();
    save->Init();
    if (mapIndex == -1) return IntroBoss(save);
    if (mapIndex == 0) {
        if (level >= 1) AfterIntro(*save, level);
        return save;
    }
    MidGame(*save, mapIndex, level);
    return save;
}

std::shared_ptr<VeskSaveJson> DevSaveFactory::GetAndSet(int mapIndex, int level) {
    auto save = Get(mapIndex, level);
    // The document must be current before the commit, and both come before the scene load so that
    // the menu opens on the new save.
    Persistence::SetSave(save);
    Persistence::Commit();
    if (Platform::Engine::Exists()) Platform::Engine::Instance().Scenes().LoadScene("VeskUI");
    return save;
}

}  // namespace Mirelock::App::Json
