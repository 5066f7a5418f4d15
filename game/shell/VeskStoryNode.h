// The story node: whether a hero introduction or the intro boss battle is due at start-up, the scenario object of
// the current scene and location, the map list and the level properties of each map, the fixed contents of the
// first chests, and the window and pointer templates that the story steps (game/story) open. A game node of the
// scene, reached through Nodes::Story.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/ChestContent.h"
#include "game/shell/GameNode.h"
#include "game/shell/MapIndex.h"
#include "game/shell/ui/LoadingView.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::App::Json {
struct VeskKnightLocation;
}

namespace Mirelock::VeskStory {

class VeskStoryNode : public App::Node::GMNode<VeskStoryNode> {
    PLATFORM_TYPE(VeskStoryNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.VeskStory.VeskStoryNode")

public:
    enum class SceneType { VeskUI = 0, VeskMain = 1 };
    PLATFORM_NESTED_ENUM_NAMES(SceneType, VeskUI, VeskMain)

    // One row of the scenario table: the scenario object made in that scene at that save location.
    struct VeskStoryScene {
        int mapIndex = 0;
        int level = 0;
        SceneType scene = SceneType::VeskUI;
        Platform::ObjectTemplate scriptObj;
        /// The template resource the row names, kept for the log when it does not exist.
        std::string scriptName;
        /// The active scene is `scene`, and the save's location is this map and level.
        bool IsHappenOnThisLocation() const;
    };

    // A fixed chest content for the n-th regular chest of a kind opened (n = `number`, whatever the kind).
    struct FixedChestData {
        FixedChestData(int n = 0, std::shared_ptr<UI::Chests::VeskChestContentDataObj> c = nullptr)
            : number(n), content(std::move(c)) {}
        int number = 0;
        std::shared_ptr<UI::Chests::VeskChestContentDataObj> content;
        // The row as written: card names by family and supplies; `content` is made from them on first use, when
        // the card node is there to name the cards.
        std::vector<std::string> weapons, trinkets, arrows;
        std::vector<UI::WeaponUI::SupplyPrice> inventoryItems;
        /// The content; none for a row without one. A card name the card node does not know is logged and left out.
        const UI::Chests::VeskChestContentDataObj* GetContent();
    };

    /// A one-shot content that a running scenario sets; the next regular chest roll takes it instead of rolling.
    std::optional<UI::Chests::VeskChestContentDataObj> FixedChestByScenario;
    std::vector<FixedChestData> chestContents;

    // The windows and the pointing hand that the shared story steps open.
    Platform::ObjectTemplate cloudTextWindow;  // a MessageWindow: ShowCloudText, ShowCloudTextBottom
    Platform::ObjectTemplate messagePlate;     // a MessageWindow: ShowMessagePlate
    Platform::ObjectTemplate privacyPolicy;    // a MessageWindow: ShowPrivacyPolicy
    Platform::ObjectTemplate inputWindow;      // a MessageWindow with an InputWindow: ShowInputWindow
    Platform::ObjectTemplate pointer;          // put on every focus target

    /// The start-up's load of a due scene, behind the same loading view as the play button's ("loadingView").
    UI::SceneLoaderWithView loader;

    int rogueOnLevel = 1;
    int mageOnLevel = 3;
    int warriorOnLevel = 5;
    std::vector<VeskStoryScene> storyScenes;

    /// Called once when the menu's entry object is made: on map 0 at a hero's introduction level (one hero for
    /// the rogue and the mage, two for the warrior) loads "VeskStory" in the background; on map -1 "VeskMain".
    /// The scene it started loading, none when nothing is due.
    std::optional<std::string> ShowSomeStoryIfAny();
    /// Makes, without a parent, the script object of the first row that happens here; none when no row does.
    Platform::SceneObject* CreateStoryObjIfAny();
    /// The map list, read once per node from "LevelsProps/map-index" (empty, logged, when missing or unreadable).
    const MapIndex& GetMapIndex();
    /// "LevelsProps/map-<m>/props"; a missing resource gives an empty list (and, inside the editor, writes one).
    LevelPropsListJson GetPropsList(int mapIndex);
    /// "GoldenChest" at level 8, else "WoodenChest".
    static std::string GetChestOnMap_0(const App::Json::VeskKnightLocation& location);

    void Configure(const Platform::Json& description) override;

    /// Why the location is none of the game's (a map outside the map list, a level outside its map); none when it is.
    std::optional<std::string> UnknownLocation(const App::Json::VeskKnightLocation& location);

private:
    void LoadInBackground(const std::string& sceneName);
    std::optional<MapIndex> _mapIndex;
};

}  // namespace Mirelock::VeskStory
