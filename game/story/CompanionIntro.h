// The introductions of the heroes who join the rogue: the mage's and the warrior's. Each shows its plate and its
// hero, lets the player name it, adds it to the save when the hero count calls for it, and returns to the menu.
// Components of the story scene's mage and warrior introduction objects.
#pragma once

#include <cstddef>

#include "game/story/IntroScript.h"

namespace Mirelock::VeskStory::Intro {

class CompanionIntro : public IntroScript {
    PLATFORM_TYPE(CompanionIntro, IntroScript, "Mirelock.VeskStory.Intro.CompanionIntro")

public:
    // What tells one joining hero's introduction from another's.
    struct Lines {
        const char* plate;        // the "Story" key of its plate
        const char* defaultName;  // the key of the name it starts with
        const char* greeting;     // the key of its answer, with the name in {0}
        const char* heroName;     // its record in the save's knightsMap
        int heroIndex;            // the default hero added for it
    };
    virtual Lines Details() const = 0;
    /// Whether the hero is added to a save that holds `heroes` heroes.
    virtual bool JoinsWith(std::size_t heroes) const = 0;

protected:
    Platform::FrameRoutine Script() override;

private:
    /// Adds the hero when the count calls for it and it is not there yet, names it and commits, all at once; false
    /// (logged) when the save has no such hero to name.
    bool JoinTheSave();
};

class MageIntro : public CompanionIntro {
    PLATFORM_TYPE(MageIntro, CompanionIntro, "Mirelock.VeskStory.Intro.MageIntro")

public:
    Lines Details() const override { return {"story_plate_2", "mage_name", "hi_my_name_m", "Mage", 1}; }
    bool JoinsWith(std::size_t heroes) const override { return heroes == 1; }
};

class WarriorIntro : public CompanionIntro {
    PLATFORM_TYPE(WarriorIntro, CompanionIntro, "Mirelock.VeskStory.Intro.WarriorIntro")

public:
    Lines Details() const override { return {"story_plate_3", "warrior_name", "hi_my_name_w", "Warrior", 2}; }
    bool JoinsWith(std::size_t heroes) const override { return heroes <= 2; }
};

}  // namespace Mirelock::VeskStory::Intro
