// Goal icons for the goals panel: one shared icon getter per goal kind, reading the kind's template from its
// feature node by name. Owned by the goals subsystem; the panel strips and places what the getter makes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/PuzzleTargetInst.h"

namespace Quorvane::Match3 {

/// Where a kind's icon template comes from: a template field of a feature node (element `index` of a list field),
/// else the factory's template of a token kind; while neither gives one, a stand-in sprite.
struct GoalIconSource {
    std::string_view node;
    std::string_view field;
    int index = 0;
    std::string_view tokenKind;  // empty: no token fallback
    std::string_view sprite;
};

/// The kind's source; a kind outside the enumeration has an empty one.
const GoalIconSource& GoalIconSourceOf(PuzzleTargetType type);

/// The kind's getter, made on first use and shared by every goal of the kind. It makes a live copy of the icon
/// template (a token answers as itself, so a plain one can be recoloured) or an object showing the stand-in
/// sprite. None without an engine; an empty getter outside the enumeration.
PuzzleTargetInst::IconMaker GoalIconMaker(PuzzleTargetType type);

/// The stand-in sprite of a kind; empty outside the enumeration.
std::string TargetIconSprite(PuzzleTargetType type);

}  // namespace Quorvane::Match3
