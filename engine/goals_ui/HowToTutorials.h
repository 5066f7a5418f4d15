// The nine how-to scripts of the first levels: each leads the player through one prescribed swap, then ends or runs
// a second step (a text for the rest of the puzzle, a bomb to fire, a touch to dismiss). One family driven by a
// table of values; owned by their listener objects under "HowToTutorials".
#pragma once

#include <string_view>

#include "engine/goals_ui/TutorialController.h"
#include "platform/math/Vec.h"

namespace Platform {
class MaskRect;
}

namespace Quorvane::Match3::Tutorials {

/// Fills the controller's puzzle and script tables; safe to call again.
void RegisterHowToTutorials();

/// One member's values.
struct HowToScript {
    enum class Look { Default, Winking, Worried, Penguin };
    enum class Mask { None, TemplateSize, Sized };
    enum class Second { None, Text, Bomb, Touch };

    std::string_view name;
    std::string_view puzzle;
    Look look;                     // step 1's look
    Platform::Vec3 position;       // step 1's instructor position
    bool moveThere;                // moves its world position there with duration 0 instead
    std::string_view text;         // step 1's text key
    Platform::GridPoint from, to;  // the swap to make
    Mask mask;
    Platform::Vec2 maskSize;  // with Mask::Sized
    Second second;
    std::string_view secondText;
    Look secondLook;              // Text: the look of step 2
    Platform::GridPoint bomb;     // Bomb: where the new bomb lies
    bool instructorMovesForBomb;  // Bomb: the instructor moves to (78, 992, 0) first
};

/// A script of the family.
class HowToTutorial : public AbstractTutorial {
public:
    HowToTutorial(TutorialController& controller, const HowToScript& script);

    std::string_view Name() const override { return _script.name; }
    void StartStep1() override;
    void StartStep2();
    void StartFinalStep();

    const HowToScript& Script() const { return _script; }

private:
    void OnStep1Swap(Platform::GridPoint p1, Platform::GridPoint p2);
    void SetLook(HowToScript::Look look);
    void ResizeMask(Platform::Vec2 size, float duration);
    void DestroyFinger();
    void DestroyMask();
    void DestroyInstructor();
    void ListenForAnySwapToEnd();

    const HowToScript& _script;
    Platform::Ref<Platform::MaskRect> _mask;
};

// The nine members, each a class of its own name: X(ClassName).
// clang-format off
#define QUORVANE_HOW_TO_SCRIPTS(X) \
    X(LearnHowToMatch3)            \
    X(LearnHowToUseBombs)          \
    X(LearnHowToUseCrystal)        \
    X(LearnHowToUseHugeBombs)      \
    X(LearnAboutSnowAndBlackies)   \
    X(LearnHowToBreakChains)       \
    X(LearnAboutSilverTiles)       \
    X(LearnAboutGuns)              \
    X(LearnAboutEggs)
// clang-format on

#define QUORVANE_HOW_TO(Name)                          \
    class Name : public HowToTutorial {                \
    public:                                            \
        explicit Name(TutorialController& controller); \
    };
QUORVANE_HOW_TO_SCRIPTS(QUORVANE_HOW_TO)
#undef QUORVANE_HOW_TO

}  // namespace Quorvane::Match3::Tutorials
