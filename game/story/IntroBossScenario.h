// The new player's first battle, against the boss of map -1: a wall of clouds opens on the knights and three spells
// placed on the board, the boss speaks, the first match is taught, three game turns pass, the boss speaks again, the
// clouds close, and the player starts over on map 0 in the menu. A scenario object made by the story node's row of
// that location; it stores nothing before its last step, so quitting earlier keeps the map -1 save.
#pragma once

#include <string_view>

#include "game/story/BattleStoryScenario.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}
namespace Mirelock::UI::Map {
class VeskCloudWall;
}

namespace Mirelock::VeskStory {

class IntroBossScenario : public BattleStoryScenario {
    PLATFORM_TYPE(IntroBossScenario, BattleStoryScenario, "Mirelock.VeskStory.IntroBossScenario")

public:
    static inline const char* const kBossLine1 = "Вам все равно не удастся сокрушить меня!";
    static inline const char* const kBossLine2 = "Вы за это поплатитесь!";
    static inline const char* const kKnightsRootName = "KnightsRoot";

    /// The cloud wall: an object with a VeskCloudWall whose halves start closed.
    Platform::ObjectTemplate bg;
    Platform::Ref<Platform::SceneObject> bgInst;

    /// Knights 1..3 of the wave handler to battle cells (1, 0), (0, 1), (3, 2) at once, and the three spells onto
    /// board cells (2, 1), (4, 1), (5, 2). False (logged) when a knight or a spell was missing.
    static bool SetUp();
    /// The spell's bomb token in place of the board's token at the point, asked for as TokenColor::All (a board that
    /// loads no colours gives it one of its own); none (logged) when the card node has no such spell or the point
    /// is off the board.
    static Quorvane::Match3::AbstractToken* PutOnBoard(std::string_view name, Platform::GridPoint point);

    // Template field: "bg" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    Platform::FrameRoutine Script() override;
    /// Quitting before the end is logged as a skipped story; the save is untouched.
    void OnDestroy() override;

private:
    /// The cloud wall of bgInst, none when the template had none.
    UI::Map::VeskCloudWall* Wall() const;
    /// The save thrown away for a new map-0 one, the menu loaded.
    void Finish();

    bool _started = false;
    bool _finished = false;
};

}  // namespace Mirelock::VeskStory
