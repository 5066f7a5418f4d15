/*
 * Turns the saved location into a story: a scene to load at start-up, or a scenario object for the
 * scene that is active. Configure fills the tables these lookups search; each lookup fetches the
 * save again and passes its location through UnknownLocation, which needs the map list and that
 * map's level properties. The map list and finished chest contents are kept after first use, while
 * level properties are read on every call. Unknown locations, absent templates and unmatched card
 * names are logged instead of stopping the game.
 */
#include "game/shell/VeskStoryNode.h"

#include "game/shell/FileUtils.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/resources/ResourceStore.h"

namespace Mirelock::VeskStory {

// Scenes are compared by name, so the enumerator names must equal the names the scenes are
// registered under. The engine test comes first because the next line calls Instance(); no save or
// no location counts as no match.
bool VeskStoryNode::VeskStoryScene::IsHappenOnThisLocation() const {
    if (!Platform::Engine::Exists()) return false;
    if (Platform::Engine::Instance().Scenes().ActiveSceneName() != Platform::EnumName(scene)) return false;
    auto save = App::Json::Persistence::Save();
    if (!save || !save->location) return false;
    return save->location->mapIndex == mapIndex && save->location->level() == level;
}

// A filled result means failure and holds the reason as log text. Map -1 is valid besides the
// listed ones: with 3 maps, -1 to 2 pass. The map is checked before GetPropsList, so no properties
// are looked up or created for a map that is not listed.
std::optional<std::string> VeskStoryNode::UnknownLocation(const App::Json::VeskKnightLocation& location) {
    const int map = location.mapIndex;
    const int maps = static_cast<int>(GetMapIndex().maps.size());
    if (map < -1 || map >= maps)
        return "map " + std::to_string(map) + " is not on the map list (" + std::to_string(maps) + " maps)";
    const int levels = GetPropsList(map).levelsCount;
    // Levels count from 1: with levelsCount 8, levels 1 to 8 pass while 0 and 9 are refused.
    const int level = location.level();
    if (level < 1 || level > levels)
        return "map " + std::to_string(map) + " has no level " + std::to_string(level) + " (" + std::to_string(levels) +
               " levels)";
    return std::nullopt;
}

std::optional<std::string> VeskStoryNode::ShowSomeStoryIfAny() {
    auto save = App::Json::Persistence::Save();
    if (!save || !save->location) return std::nullopt;
    const auto& location = *save->location;
    if (auto why = UnknownLocation(location)) {
        Platform::Log::Warning("story: no story at start-up: " + *why);
        return std::nullopt;
    }
    std::optional<std::string> scene;
    if (location.mapIndex == 0) {
        const std::size_t heroes = save->knightsMap.size();
        const int level = location.level();
        // With the default levels, one hero at level 1 or 3, or two heroes at level 5, gets an
        // introduction; one hero at level 5 gets none. Once the save holds a further hero, the
        // same level no longer matches.
        if ((level == rogueOnLevel && heroes == 1) || (level == mageOnLevel && heroes == 1) ||
            (level == warriorOnLevel && heroes == 2))
            scene = "VeskStory";
    }
    if (location.mapIndex == -1) scene = "VeskMain";
    // A location without its level record (a damaged or hand-edited save) would send the player into a battle
    // with nothing to fight: the story is skipped and the menu stays.
    if (scene && !location.GetTextAsset()) {
        Platform::Log::Warning("story: the save's location " + location.ToLevelPath() +
                               " names no level; no story starts");
        return std::nullopt;
    }
    if (scene) LoadInBackground(*scene);
    return scene;
}

// Tries three ways in order and stops at the first that takes the load. LoadWithPlayButton may
// decline by returning false, which falls through; LoadSceneInBackground cannot decline. The
// node's own loader runs only when neither hook took over.
void VeskStoryNode::LoadInBackground(const std::string& sceneName) {
    if (App::ShellHooks::LoadWithPlayButton && App::ShellHooks::LoadWithPlayButton(*this, sceneName)) return;
    if (App::ShellHooks::LoadSceneInBackground) {
        App::ShellHooks::LoadSceneInBackground(sceneName);
        return;
    }
    StartRoutine(loader.LoadYourAsyncScene(sceneName));
}

Platform::SceneObject* VeskStoryNode::CreateStoryObjIfAny() {
    auto save = App::Json::Persistence::Save();
    if (save && save->location)
        if (auto why = UnknownLocation(*save->location)) {
            Platform::Log::Warning("story: no scenario here: " + *why);
            return nullptr;
        }
    // Row order matters: the first row that matches decides, even when its template is absent, and
    // later rows for the same location are not tried.
    for (const VeskStoryScene& row : storyScenes) {
        if (!row.IsHappenOnThisLocation()) continue;
        if (!row.scriptObj) {
            Platform::Log::Warning("story: the scenario of map " + std::to_string(row.mapIndex) + " level " +
                                   std::to_string(row.level) + " in " + std::string(Platform::EnumName(row.scene)) +
                                   " skipped: no template " +
                                   (row.scriptName.empty() ? std::string("given") : "\"" + row.scriptName + "\""));
            return nullptr;
        }
        return Platform::Engine::Instance().Instantiate(row.scriptObj);
    }
    return nullptr;
}

// The returned pointer is owned by `content`, so it must not outlive this entry's hold on it.
// Content passed to the constructor wins over the card names. Without a card node nothing is
// stored, so a later call tries again; once made, the content is kept even if some names matched
// no card.
const UI::Chests::VeskChestContentDataObj* VeskStoryNode::FixedChestData::GetContent() {
    if (content) return content.get();
    if (weapons.empty() && trinkets.empty() && arrows.empty() && inventoryItems.empty()) return nullptr;
    auto* cards = App::Node::Nodes::Cards();
    if (!cards) {
        Platform::Log::Warning("story: no card node for the fixed chest content " + std::to_string(number));
        return nullptr;
    }
    auto made = std::make_shared<UI::Chests::VeskChestContentDataObj>();
    using Finder = Platform::SceneObject* (UI::CardUI::VeskCardNode::*)(std::string_view);
    const auto add = [&](const std::vector<std::string>& names, Finder find, auto& into) {
        for (const std::string& name : names) {
            if (Platform::SceneObject* card = (cards->*find)(name))
                into.emplace_back(card);
            else
                Platform::Log::Warning("story: the fixed chest content " + std::to_string(number) +
                                       " names no card \"" + name + "\"");
        }
    };
    add(weapons, &UI::CardUI::VeskCardNode::GetWeaponByName, made->weapons);
    add(trinkets, &UI::CardUI::VeskCardNode::GetTrinketByName, made->trinkets);
    add(arrows, &UI::CardUI::VeskCardNode::GetArrowByName, made->arrows);
    made->inventoryItems = inventoryItems;
    content = std::move(made);
    return content.get();
}

const MapIndex& VeskStoryNode::GetMapIndex() {
    if (_mapIndex) return *_mapIndex;
    // The empty list is stored before reading, so a failed read is remembered too and neither
    // repeated nor logged again. UnknownLocation then refuses every map but -1.
    _mapIndex.emplace();
    try {
        if (auto read = App::Utils::FileUtils::DeserializeFromResources<MapIndex>("LevelsProps/map-index"))
            *_mapIndex = std::move(*read);
        else
            Platform::Log::Error("No map list: LevelsProps/map-index");
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Map list unreadable: ") + e.what());
    }
    return *_mapIndex;
}

LevelPropsListJson VeskStoryNode::GetPropsList(int mapIndex) {
    // The index goes in with its sign, so map -1 reads "LevelsProps/map--1/props".
    const std::string resource = "LevelsProps/map-" + std::to_string(mapIndex) + "/props";
    try {
        if (auto read = App::Utils::FileUtils::DeserializeFromResources<LevelPropsListJson>(resource)) return *read;
    } catch (const std::exception& e) {
        Platform::Log::Error("Level properties unreadable: " + resource + ": " + e.what());
        // Returning here keeps the unreadable resource from being overwritten by the empty list
        // that is saved below for an absent one.
        return {};
    }
    LevelPropsListJson empty;
    App::Utils::FileUtils::SaveToResources(empty, resource);  // creates it inside the editor; elsewhere logged
    return empty;
}

std::string VeskStoryNode::GetChestOnMap_0(const App::Json::VeskKnightLocation& location) {
    return location.level() == 8 ? "GoldenChest" : "WoodenChest";
}

void VeskStoryNode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadTemplate(d, "cloudTextWindow", cloudTextWindow);
    ReadTemplate(d, "messagePlate", messagePlate);
    ReadTemplate(d, "privacyPolicy", privacyPolicy);
    ReadTemplate(d, "inputWindow", inputWindow);
    ReadTemplate(d, "pointer", pointer);
    ReadTemplate(d, "loadingView", loader.loadingView);
    ReadValue(d, "rogueOnLevel", rogueOnLevel);
    ReadValue(d, "mageOnLevel", mageOnLevel);
    ReadValue(d, "warriorOnLevel", warriorOnLevel);
    // The table is replaced only when the description holds an array; otherwise the present rows
    // stay. The rows keep their written order, which CreateStoryObjIfAny relies on.
    if (const Platform::Json* rows = Find(d, "storyScenes"); rows && rows->is_array()) {
        storyScenes.clear();
        for (const auto& row : *rows) {
            VeskStoryScene scene;
            ReadValue(row, "mapIndex", scene.mapIndex);
            ReadValue(row, "level", scene.level);
            ReadValue(row, "scene", scene.scene);
            if (const Platform::Json* script = Find(row, "scriptObj"); script && script->is_string()) {
                // A missing template is logged once, when its row comes due.
                scene.scriptName = script->get<std::string>();
                scene.scriptObj = Platform::TemplateRegistry::FindOrLoad(scene.scriptName);
            } else {
                // The name stays empty on this path, so the warning for an absent template says
                // "given" instead of quoting one.
                ReadTemplate(row, "scriptObj", scene.scriptObj);
            }
            storyScenes.push_back(std::move(scene));
        }
    }
    if (const Platform::Json* rows = Find(d, "chestContents"); rows && rows->is_array()) {
        chestContents.clear();
        for (const auto& row : *rows) {
            FixedChestData entry;
            ReadValue(row, "number", entry.number);
            // A row without "content" keeps its four lists empty, and GetContent then returns null
            // for it.
            if (const Platform::Json* content = Find(row, "content")) {
                ReadValue(*content, "weapons", entry.weapons);
                ReadValue(*content, "trinkets", entry.trinkets);
                ReadValue(*content, "arrows", entry.arrows);
                ReadValue(*content, "inventoryItems", entry.inventoryItems);
            }
            chestContents.push_back(std::move(entry));
        }
    }
}

}  // namespace Mirelock::VeskStory
