// The story layer's component types for scene templates (the scenario objects of the story node's rows), with
// every lower game layer's. Called by whoever builds the game's scenes: the app and the tests.
#pragma once

namespace Mirelock::VeskStory {

/// Registers the story scenarios and, through the menus' registration, the battle's and the shell's types;
/// safe to call more than once.
void RegisterStoryComponentTypes();

}  // namespace Mirelock::VeskStory
