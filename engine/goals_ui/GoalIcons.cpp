/*
 * Maps goal kinds to icons through one constant table and hands out getters that build an icon on
 * demand. GoalIconMaker wraps MakeIcon in a lambda per kind; when run, it looks up the row, asks
 * IconTemplate for a template and copies it, or builds a plain sprite object when there is none.
 * The table is indexed by the enumeration's value, so its rows must keep the enumeration's order:
 * a row inserted out of place shifts the icons of the kinds after it. Rows left off the end would
 * be empty, not a compile error.
 */
#include "engine/goals_ui/GoalIcons.h"

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MechanicNode.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// Indexed by PuzzleTargetType value.
constexpr std::array<GoalIconSource, PuzzleTargetTypeCount> kSources{{
    {"TileMechanicNode", "Tile", 0, "", "GoldCell2"},                                    // Tiles
    {"SnowMechanicNode", "ItemInSnow", 0, "", "BlackieInSnow1"},                         // Blackies
    {"NutMechanicNode", "Token", 0, "NutToken", "Nut2_1"},                               // Nuts
    {"EggMechanicNode", "Token", 0, "EggToken", "Egg"},                                  // Eggs
    {"CellMechanicNode", "SimpleToken", 0, "SimpleToken", "NewTokenRed"},                // CollectTokens
    {"ConeMechanicNode", "Token", 0, "ConeToken", "Cone"},                               // Cones
    {"TreasureMechanicNode", "SmallIdol", 0, "", "RockOwl0"},                            // Treasures
    {"HoneyMechanicNode", "Goo", 0, "HoneyToken", "Goo"},                                // Honey
    {"ButterflyMechanicNode", "Ballons", 0, "ButterflyToken", "Ballon_Red"},             // Butterfly
    {"LineMechanicNode", "PointsTargetIcon", 0, "", "Star"},                             // Points
    {"CountdownMechanicNode", "Token", 0, "CountdownToken", "BoomBomb"},                 // CountdownTokens
    {"CrateMechanicNode", "Crates", 0, "", "Box"},                                       // Crates
    {"ClassicM3MechanicNode", "BombMatch4", 0, "BombMatch4", "BombMatch4"},              // BombsMatch4
    {"ClassicM3MechanicNode", "BombMatch5", 0, "BombMatch5", "BombMatch5"},              // BombsMatch5
    {"ClassicM3MechanicNode", "BombMatch6", 0, "BombMatch6", "BombMatch6"},              // BombsMatch6
    {"ClassicM3MechanicNode", "BombMatch7", 0, "BombMatch7", "BombMatch7"},              // BombsMatch7
    {"BugsMechanicNode", "Bug", 0, "", "Mark"},                                          // Bugs
    {"JamJarMechanicNode", "Token", 0, "JamJarToken", "BigBag1"},                        // JamJar
    {"SmartRocketPackMechanicNode", "Token", 0, "SmartRocketPackToken", "RocketBomb"},   // SmartRockets
    {"LineMechanicNode", "EnemyTargetIcon", 0, "", "Instructor"},                        // Enemies
    {"MysterySackMechanicNode", "Token", 0, "MysterySackToken", "MysterySack_Red"},      // MysterySacks
    {"ColorMatchMechanicNode", "Token", 0, "ColorMatchToken", "ColorChanger2_Neutral"},  // ColorMatch
    {"TrayMechanicNode", "TrayBug", 0, "", "Mark"},                                      // TrayItems
    {"BeetleMechanicNode", "Beetle", 0, "", "Mark"},                                     // Beetles
    {"IceCubeMechanicNode", "Token", 0, "IceCubeToken", "Ice"},                          // IceCubes
    {"SculptureMechanicNode", "Token", 0, "SculptureToken", "2by2_Donut1"},              // Sculptures
    {"WaterMechanicNode", "Bobbers", 0, "", "FishingCork_Blue"},                         // Bobbers
    {"DogPathMechanicNode", "DogBoneToken", 0, "DogBoneToken", "Mark"},                  // DogBone
    {"CocosNutMechanicNode", "Token", 0, "CocosNutToken", "Nut2_2"},                     // Coconuts
    {"GrassMechanicNode", "GrassToken", 0, "GrassToken", "Snow1"},                       // Grass
    {"CarpetMechanicNode", "Covers", 0, "", "Slab1"},                                    // Carpet
    {"CarpetMechanicNode", "BlackieOnCarpet", 0, "BlackieOnCarpet", "BlackieInSnow2"},   // BlackieOnCarpet
    {"IvyMechanicNode", "Covers", 0, "", "VineBigBag1"},                                 // Ivy
    {"IceMechanicNode", "Ices", 0, "", "Ice1"},                                          // Ice
    {"CompassMechanicNode", "Token", 0, "CompassToken", "Mark"},                         // Compass
    {"HoseMechanicNode", "HandleToken", 0, "HoseHandleToken", "Mark"},                   // Hose
    {"PinjataNutMechanicNode", "Candy", 0, "PinjataCandyToken", "Mark"},                 // PinjataCandy
    {"RefrigeratorMechanicNode", "Bottles", 0, "", "Mark"},                              // RefrigeratorBottle
    {"ColorfulCupcakeMechanicNode", "Cupcakes", 0, "", "Mark"},                          // ColorfulCupcakes
}};

// Compares as a plain int, so a negative or too large value cast into the enumeration is caught
// before it indexes the table or the getters.
bool InRange(PuzzleTargetType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < PuzzleTargetTypeCount;
}

// The node's field wins over the token factory: for nuts, the Token field of NutMechanicNode is
// tried first, then the factory's NutToken. A row with an empty tokenKind, such as the one for
// crates, skips the factory and ends with an empty template, which sends MakeIcon to the sprite.
Platform::ObjectTemplate IconTemplate(const GoalIconSource& source) {
    if (Platform::ObjectTemplate t = AbstractMechanicBehaviour::NodeTemplate(source.node, source.field, source.index))
        return t;
    if (!source.tokenKind.empty()) return M3Templates::Instance().GetTokenByName(source.tokenKind);
    return {};
}

// Each call makes a new object, so two goals of one kind never share an icon, only the getter. The
// engine is checked first because both paths below create objects through it.
Platform::Anchored* MakeIcon(PuzzleTargetType type) {
    if (!Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    const GoalIconSource& source = GoalIconSourceOf(type);
    if (Platform::ObjectTemplate t = IconTemplate(source)) {
        Platform::SceneObject* made = engine.Instantiate(t);
        if (auto* token = made->GetComponent<AbstractToken>()) return token;
        return made;
    }
    Platform::SceneObject* made = engine.CreateObject(std::string(Platform::EnumName(type)) + "Icon");
    made->AddComponent<Platform::SpriteView>()->SetSprite(std::string(source.sprite));
    return made;
}

}  // namespace

const GoalIconSource& GoalIconSourceOf(PuzzleTargetType type) {
    // Static because a reference to it is returned and must outlive the call. Its views are all
    // empty, so reading any field of it is as valid as reading a table row.
    static const GoalIconSource kNone{};
    return InRange(type) ? kSources[static_cast<std::size_t>(type)] : kNone;
}

PuzzleTargetInst::IconMaker GoalIconMaker(PuzzleTargetType type) {
    // One slot per kind, filled at the first request and kept for the program's lifetime. The
    // lambda holds just the kind, so the template is looked up each time an icon is made: a getter
    // taken before its feature node is ready can still find the template later.
    static std::array<PuzzleTargetInst::IconMaker, PuzzleTargetTypeCount> makers;
    if (!InRange(type)) return {};
    auto& maker = makers[static_cast<std::size_t>(type)];
    if (!maker) maker = [type] { return MakeIcon(type); };
    return maker;
}

std::string TargetIconSprite(PuzzleTargetType type) {
    return std::string(GoalIconSourceOf(type).sprite);
}

}  // namespace Quorvane::Match3
