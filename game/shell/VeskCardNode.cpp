/*
 * Turns card names into templates or inactive scene objects, and computes enemy power from a
 * location. A name lookup walks one collection's resource list, loads each template through
 * TemplateRegistry and compares its name. FindIn passes the match on to TemplateObject, which
 * instantiates it under this node and remembers it in _templateObjects; TemplateIn returns the
 * bare template and creates nothing. Hero objects share that map under prefixed keys. Configure
 * fills the lists and settings that all of this reads.
 */
#include "game/shell/VeskCardNode.h"

#include <cmath>
#include <stdexcept>

#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::CardUI {

Platform::SceneObject* VeskCardNode::TemplateObject(const std::string& resource) {
    // operator[] inserts an empty Ref for a resource not seen before; its Get() is null, so the
    // code goes on to build the object. If the template then fails to load, the empty entry stays
    // and the next call tries again.
    if (Platform::SceneObject* known = _templateObjects[resource].Get()) return known;
    Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
    if (!templ) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(templ, &Object());
    obj->SetName(templ.Name());  // a template object goes by the template's own name
    obj->SetActive(false);
    // Has to overwrite: the lookup at the top has already inserted an empty Ref under this key,
    // and a plain insert would leave it there.
    _templateObjects.insert_or_assign(resource, Platform::Ref<Platform::SceneObject>(obj));
    return obj;
}

Platform::ObjectTemplate VeskCardNode::TemplateIn(const std::vector<std::string>& resources, std::string_view name) {
    for (const std::string& resource : resources) {
        // Blank slots in a list are skipped before the registry is asked.
        if (resource.empty()) continue;
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        if (templ && templ.Name() == name) return templ;
    }
    return {};
}

Platform::SceneObject* VeskCardNode::FindIn(const std::vector<std::string>& resources, std::string_view name) {
    for (const std::string& resource : resources) {
        if (resource.empty()) continue;
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        // Only the matching resource gets a scene object. The entries before it are loaded for
        // their names but never instantiated here.
        if (templ && templ.Name() == name) return TemplateObject(resource);
    }
    return nullptr;
}

Platform::SceneObject* VeskCardNode::GetWeaponByName(std::string_view name) {
    return FindIn(weaponsCollection.weapons, name);
}
Platform::SceneObject* VeskCardNode::GetTrinketByName(std::string_view name) {
    return FindIn(trinketsCollection.trinkets, name);
}
Platform::SceneObject* VeskCardNode::GetArrowByName(std::string_view name) {
    return FindIn(arrowsCollection.arrows, name);
}
Platform::SceneObject* VeskCardNode::GetFoodByName(std::string_view name) {
    return FindIn(foodCollection.items, name);
}
Platform::SceneObject* VeskCardNode::GetBoosterByName(std::string_view name) {
    if (Platform::SceneObject* booster = FindIn(boostersCollection.items, name)) return booster;
    return GetFoodByName(name);
}

Platform::ObjectTemplate VeskCardNode::GetWeaponTemplateByName(std::string_view name) const {
    return TemplateIn(weaponsCollection.weapons, name);
}
Platform::ObjectTemplate VeskCardNode::GetTrinketTemplateByName(std::string_view name) const {
    return TemplateIn(trinketsCollection.trinkets, name);
}
Platform::ObjectTemplate VeskCardNode::GetArrowTemplateByName(std::string_view name) const {
    return TemplateIn(arrowsCollection.arrows, name);
}

std::vector<Platform::ObjectTemplate> VeskCardNode::TrinketTemplates() const {
    std::vector<Platform::ObjectTemplate> out;
    for (const std::string& resource : trinketsCollection.trinkets)
        if (Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource)) out.push_back(templ);
    return out;
}

std::vector<Platform::SceneObject*> VeskCardNode::CardObjects(Window::LevelUp::Filter family) {
    using Window::LevelUp::Filter;
    const std::vector<std::string>* list = family == Filter::Weapons    ? &weaponsCollection.weapons
                                           : family == Filter::Trinkets ? &trinketsCollection.trinkets
                                           : family == Filter::Arrows   ? &arrowsCollection.arrows
                                                                        : nullptr;
    std::vector<Platform::SceneObject*> out;
    if (!list) return out;
    // A resource listed twice yields the same object pointer twice, since TemplateObject hands
    // back the remembered one.
    for (const std::string& resource : *list)
        if (!resource.empty())
            if (Platform::SceneObject* obj = TemplateObject(resource)) out.push_back(obj);
    return out;
}

Platform::SceneObject* VeskCardNode::HeroObject(std::string_view name) {
    auto* vesk = App::Node::Nodes::GetVesk();
    // Without the Vesk node the template stays empty, so the result is null, as for an unknown
    // hero.
    Platform::ObjectTemplate hero = vesk ? vesk->GetKnightByName(std::string(name)) : Platform::ObjectTemplate();
    if (!hero) return nullptr;
    // The prefix keeps hero names apart from the card resources used as keys in the same map. The
    // key is the name asked for, while the object is named after the template.
    const std::string key = "hero:" + std::string(name);
    if (Platform::SceneObject* known = _templateObjects[key].Get()) return known;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(hero, &Object());
    obj->SetName(hero.Name());
    obj->SetActive(false);
    _templateObjects.insert_or_assign(key, Platform::Ref<Platform::SceneObject>(obj));
    return obj;
}

Platform::SceneObject* VeskCardNode::GetInventoryItemByName(std::string_view name) {
    // The first hit wins, so a name used by both a weapon and a food returns the weapon. The order
    // of these searches therefore decides which card a shared name means.
    if (Platform::SceneObject* item = FindIn(inventoryItemsCollection.items, name)) return item;
    if (Platform::SceneObject* weapon = GetWeaponByName(name)) return weapon;
    if (Platform::SceneObject* spell = GetTrinketByName(name)) return spell;
    if (Platform::SceneObject* arrow = GetArrowByName(name)) return arrow;
    if (Platform::SceneObject* hero = HeroObject(name)) return hero;
    if (Platform::SceneObject* food = GetFoodByName(name)) return food;
    // Searches the booster list directly, because GetBoosterByName would fall back to food, which
    // has just been tried.
    return FindIn(boostersCollection.items, name);
}

Platform::SceneObject* VeskCardNode::GetEntityByName(std::string_view name, Window::LevelUp::Filter filter) {
    using Window::LevelUp::Filter;
    Platform::SceneObject* found = nullptr;
    switch (filter) {
        case Filter::Trinkets:
            found = GetTrinketByName(name);
            break;
        case Filter::Weapons:
            found = GetWeaponByName(name);
            break;
        case Filter::Arrows:
            found = GetArrowByName(name);
            break;
        case Filter::Food:
            found = GetFoodByName(name);
            break;
        case Filter::Knight:
            found = HeroObject(name);
            break;
        case Filter::Boosters:
            found = GetBoosterByName(name);
            break;
        default:
            // All six enumerators have a case above, so only a number cast to Filter from outside
            // the enumeration gets here.
            throw std::out_of_range("filter: " + std::to_string(static_cast<int>(filter)));
    }
    if (found) return found;
    Platform::Log::Info("could not find entity: " + std::string(name) +
                        " filter: " + std::string(Platform::EnumName(filter)));
    // Can still be null when no hero has the name either, so callers must check the result. For
    // Filter::Knight this repeats the search that just failed.
    return HeroObject(name);
}

int VeskCardNode::GetEnemyPowerAtLocation(const App::Json::VeskKnightLocation& location) const {
    // Applies this node's own settings; the static overload does the work and needs no node.
    return GetEnemyPowerAtLocation(location, statsSettings);
}

int VeskCardNode::GetEnemyPowerAtLocation(const App::Json::VeskKnightLocation& location,
                                          const App::AssetsCollections::StatsSettings& s) {
    switch (location.mapIndex) {
        case 0:
            return s.map0Init;
        case 1: {
            // Integer division makes power rise in steps, not per level. With growthStepLevels 5,
            // growthQ 1.5 and map1Init 100, levels 1 to 4 give 100, level 5 gives 150 and level 12
            // (step 2) gives 225. A growthStepLevels of 0 would divide by zero; the check keeps
            // step at 0, so every level gets map1Init.
            const int step = s.growthStepLevels == 0 ? 0 : location.level() / s.growthStepLevels;
            return static_cast<int>(powf(s.growthQ, static_cast<float>(step)) * static_cast<float>(s.map1Init));
        }
        case -1:
            return s.introBoss;
        default:
            return 10;
    }
}

void VeskCardNode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    // The quoted keys are looked up in the node's description, so renaming one needs the same
    // change in the scene data.
    ReadAsset(d, "weaponsCollection", weaponsCollection);
    ReadAsset(d, "trinketsCollection", trinketsCollection);
    ReadAsset(d, "arrowsCollection", arrowsCollection);
    ReadAsset(d, "boostersCollection", boostersCollection);
    ReadAsset(d, "foodCollection", foodCollection);
    ReadAsset(d, "inventoryItemsCollection", inventoryItemsCollection);
    ReadAsset(d, "statsSettings", statsSettings);
    ReadAsset(d, "damageSettings", damageSettings);
}

}  // namespace Mirelock::UI::CardUI
