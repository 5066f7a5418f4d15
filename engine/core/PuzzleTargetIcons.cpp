#include "engine/core/PuzzleTargetIcons.h"

#include <array>
#include <functional>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Templates.h"
#include "engine/core/TemplateNodes.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

using Kind = PuzzleTargetType;
using TemplateSource = std::function<Platform::ObjectTemplate()>;

template <class Node>
TemplateSource FieldOf(Platform::ObjectTemplate Node::*field) {
    return [field] {
        Node* node = Node::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

// As FieldOf, for a node that holds a list of templates. The emptiness test has to come before
// front(), which is undefined on an empty vector.
template <class Node>
TemplateSource FirstOf(std::vector<Platform::ObjectTemplate> Node::*field) {
    return [field] {
        Node* node = Node::Instance();
        return node && !(node->*field).empty() ? (node->*field).front() : Platform::ObjectTemplate();
    };
}

// A token kind of the factory: the feature's own template once its library or the control gives one.
TemplateSource TokenKind(const char* name) {
    // Only the pointer is captured, so the text must live as long as the table; the rows pass
    // string literals.
    return [name] { return M3Templates::Instance().GetTokenByName(name); };
}

// The first source that gives a template wins.
TemplateSource AnyOf(std::vector<TemplateSource> sources) {
    return [sources = std::move(sources)] {
        for (const TemplateSource& source : sources)
            if (Platform::ObjectTemplate t = source(); t) return t;
        return Platform::ObjectTemplate();
    };
}

// An empty source is a legal value here, so it must be tested before the call: invoking an empty
// std::function throws std::bad_function_call.
struct IconRule {
    TemplateSource source;  // none: the kind has no template holder built
    const char* sprite;     // stand-in while the holder gives nothing
};

// There is no range check here; TargetIconMaker and TargetIconSprite check the kind before it gets
// this far. Rows must stay in enumeration order because the value is the index: Honey is 7, so it
// takes the eighth row and its sprite "Goo". A row left out at the end would still compile and
// leave a null sprite name.
const IconRule& RuleOf(Kind kind) {
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const std::array<IconRule, PuzzleTargetTypeCount> rules{{
        {nullptr, "GoldCell2"},                                                               // Tiles
        {nullptr, "BlackieInSnow1"},                                                          // Blackies
        {TokenKind("NutToken"), "Nut2_1"},                                                    // Nuts
        {TokenKind("EggToken"), "Egg"},                                                       // Eggs
        {FieldOf(&CellMechanicNode::SimpleToken), "NewTokenRed"},                             // CollectTokens
        {FieldOf(&ConeMechanicNode::Token), "Cone"},                                          // Cones
        {nullptr, "RockOwl0"},                                                                // Treasures
        {TokenKind("HoneyToken"), "Goo"},                                                     // Honey
        {TokenKind("ButterflyToken"), "Ballon_Red"},                                          // Butterfly
        {nullptr, "Star"},                                                                    // Points
        {FieldOf(&CountdownMechanicNode::Token), "BoomBomb"},                                 // CountdownTokens
        {FirstOf(&CrateMechanicNode::Crates), "Box"},                                         // Crates
        {TokenKind("BombMatch4"), "BombMatch4"},                                              // BombsMatch4
        {TokenKind("BombMatch5"), "BombMatch5"},                                              // BombsMatch5
        {TokenKind("BombMatch6"), "BombMatch6"},                                              // BombsMatch6
        {TokenKind("BombMatch7"), "BombMatch7"},                                              // BombsMatch7
        {FieldOf(&BugsMechanicNode::Bug), "Mark"},                                            // Bugs
        {AnyOf({FieldOf(&JamJarMechanicNode::Token), TokenKind("JamJarToken")}), "BigBag1"},  // JamJar
        {AnyOf({FieldOf(&SmartRocketPackMechanicNode::Token), TokenKind("SmartRocketPackToken")}),
         "RocketBomb"},           // SmartRockets
        {nullptr, "Instructor"},  // Enemies
        {AnyOf({FieldOf(&MysterySackMechanicNode::Token), TokenKind("MysterySackToken")}),
         "MysterySack_Red"},  // MysterySacks
        {AnyOf({FieldOf(&ColorMatchMechanicNode::Token), TokenKind("ColorMatchToken")}),
         "ColorChanger2_Neutral"},                                                                      // ColorMatch
        {FieldOf(&TrayMechanicNode::TrayBug), "Mark"},                                                  // TrayItems
        {nullptr, "Mark"},                                                                              // Beetles
        {AnyOf({FieldOf(&IceCubeMechanicNode::Token), TokenKind("IceCubeToken")}), "Ice"},              // IceCubes
        {AnyOf({FieldOf(&SculptureMechanicNode::Token), TokenKind("SculptureToken")}), "2by2_Donut1"},  // Sculptures
        {nullptr, "FishingCork_Blue"},                                                                  // Bobbers
        {TokenKind("DogBoneToken"), "Mark"},                                                            // DogBone
        {FieldOf(&CocosNutMechanicNode::Token), "Nut2_2"},                                              // Coconuts
        {TokenKind("GrassToken"), "Snow1"},                                                             // Grass
        {nullptr, "Slab1"},                                                                             // Carpet
        {TokenKind("BlackieOnCarpet"), "BlackieInSnow2"},           // BlackieOnCarpet
        {nullptr, "VineBigBag1"},                                   // Ivy
        {FirstOf(&IceMechanicNode::Ices), "Ice1"},                  // Ice
        {FieldOf(&CompassMechanicNode::Token), "Mark"},             // Compass
        {FieldOf(&HoseMechanicNode::HandleToken), "Mark"},          // Hose
        {FieldOf(&PinjataNutMechanicNode::Candy), "Mark"},          // PinjataCandy
        {FieldOf(&RefrigeratorMechanicNode::Bottles), "Mark"},      // RefrigeratorBottle
        {FieldOf(&ColorfulCupcakeMechanicNode::Cupcakes), "Mark"},  // ColorfulCupcakes
    }};
    return rules[static_cast<int>(kind)];
}

// Gives null without an engine; otherwise the caller receives a new live object on each call.
Platform::Anchored* MakeIcon(Kind kind) {
    if (!Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    const IconRule& rule = RuleOf(kind);
    // A rule without a source and a source that currently has nothing both end as an empty
    // template, so one test covers both and falls through to the sprite object.
    if (Platform::ObjectTemplate t = rule.source ? rule.source() : Platform::ObjectTemplate(); t) {
        Platform::SceneObject* made = engine.Instantiate(t);
        // A token answers as itself so the panel can recolour a plain one.
        if (auto* token = made->GetComponent<AbstractToken>()) return token;
        return made;
    }
    // The object is named after the kind, for example "HoneyIcon".
    Platform::SceneObject* made = engine.CreateObject(std::string(Platform::EnumName(kind)) + "Icon");
    made->AddComponent<Platform::SpriteView>()->SetSprite(rule.sprite);
    return made;
}

}  // namespace

// Returns a copy of the kind's cached closure, or an empty function for a value outside the
// enumeration, which the caller must test before calling. No engine is needed yet; MakeIcon checks
// for one when the closure runs.
PuzzleTargetInst::IconMaker TargetIconMaker(PuzzleTargetType type) {
    static std::array<PuzzleTargetInst::IconMaker, PuzzleTargetTypeCount> makers;
    const int i = static_cast<int>(type);
    // Must precede makers[i], and it also protects RuleOf, which the closure reaches later with
    // the same kind.
    if (i < 0 || i >= PuzzleTargetTypeCount) return {};
    if (!makers[i]) makers[i] = [type] { return MakeIcon(type); };
    return makers[i];
}

// Tests the range itself because RuleOf indexes unchecked; a value such as -1 or 39 gives an empty
// string.
std::string TargetIconSprite(PuzzleTargetType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < PuzzleTargetTypeCount ? RuleOf(type).sprite : std::string();
}

}  // namespace Quorvane::Match3
