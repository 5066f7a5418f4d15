// The first hero's introduction: the privacy notice, the story's first plate, a fresh save for map 0 level 1, the
// rogue named by the player, a chest and the monsters guarding it, then the first battle. A component of the story
// scene's rogue introduction object; its slimes are figures of that scene, inactive until shown.
#pragma once

#include <string>
#include <vector>

#include "game/story/IntroScript.h"

namespace Mirelock::VeskStory::Intro {

class RogueIntro : public IntroScript {
    PLATFORM_TYPE(RogueIntro, IntroScript, "Mirelock.VeskStory.Intro.RogueIntro")

public:
    static inline const char* const kHeroName = "Rogue";

    Platform::ObjectTemplate chest;  // made under this object after the rogue has gone
    std::vector<Platform::Ref<Battlefield::Board::Knight::VeskKnight>> slimes;

    /// Each slime in turn: clear, switched on, faded in over 1 s; the next one 1 s later. No slimes: ends at once.
    Platform::FrameRoutine ShowMonsters();
    /// The story's cloud with the text, until the player taps it away.
    static Platform::FrameRoutine ShowCloudText(std::string text);
    /// The chest made by the script, none before.
    Platform::SceneObject* Chest() const { return _chest.Get(); }

    // Template fields: those of IntroScript, "chest" (a template), "slimes" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    Platform::FrameRoutine Script() override;
    void Awake() override;

private:
    /// The new player's save for map 0 level 1 made current and committed.
    static void StartNewSave();
    void ShowChest();

    std::vector<std::string> _slimePaths;
    Platform::Ref<Platform::SceneObject> _chest;
};

}  // namespace Mirelock::VeskStory::Intro
