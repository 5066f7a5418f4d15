// Goal icons for the goals panel: one shared icon getter per goal kind.
// Owned by the match-3 core (goal model); the panel strips and places what the getter makes.
#pragma once

#include <string>

#include "engine/core/PuzzleTargetInst.h"

namespace Quorvane::Match3 {

// The kind's getter, made on first use and shared by every goal of the kind. It makes a live copy of the
// kind's icon template (a token, or a plain object); when the feature has no template yet, an object that
// shows the kind's stand-in sprite. None without an engine.
PuzzleTargetInst::IconMaker TargetIconMaker(PuzzleTargetType type);

// The sprite shown when the kind's feature gives no template; empty for a kind without one.
std::string TargetIconSprite(PuzzleTargetType type);

}  // namespace Quorvane::Match3
