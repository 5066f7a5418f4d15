/*
 * Stages a scripted battle behind a cloud wall: Script() covers the field, has SetUp() place
 * knights and spells, uncovers it, teaches one move, and closes the wall again before calling
 * Finish(). A missing wall, boss, knight, spell or focus is passed over, so the script can still
 * reach Finish(), where the save is replaced and the menu loaded. _started and _finished let
 * OnDestroy() tell an abandoned battle from a completed one.
 */
#include "game/story/IntroBossScenario.h"

#include <array>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/meta/map/VeskCloudWall.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskText.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/story/PracticeSteps.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace Mirelock::VeskStory {

namespace {

using Battlefield::VeskKnightsWaveHandler;
using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;

constexpr float kWallMadeSeconds = 1.0f;
constexpr float kWallOpeningSeconds = 2.0f;
constexpr float kBossBackSeconds = 1.0f;
constexpr float kWallClosingSeconds = 3.5f;
constexpr const char* kMenuScene = "VeskUI";

// Handed out in the order of the wave handler's list, so the first knight found goes to (1, 0) and
// the third to (3, 2).
constexpr std::array<GridPoint, 3> kKnightCells{GridPoint(1, 0), GridPoint(0, 1), GridPoint(3, 2)};

struct SpellPlace {
    const char* name;
    GridPoint point;
};
constexpr std::array<SpellPlace, 3> kSpellPlaces{SpellPlace{"BombSpell", GridPoint(2, 1)},
                                                 SpellPlace{"PoisonBubbleTrinket", GridPoint(4, 1)},
                                                 SpellPlace{"ShieldBubbleTrinket", GridPoint(5, 2)}};

const std::string kSkipped = "story: IntroBossScenario skipped: ";

}  // namespace

void IntroBossScenario::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "bg", bg);
}

// Looked up anew at each use through bgInst, so a wall that was never made or has gone gives
// nullptr. Script() then leaves out the opening or closing but still waits the full time for it.
UI::Map::VeskCloudWall* IntroBossScenario::Wall() const {
    Platform::SceneObject* wall = bgInst.Get();
    return wall ? wall->GetComponentInChildren<UI::Map::VeskCloudWall>(true) : nullptr;
}

// Places as much as it can: a missing knight or spell makes the result false but does not stop the
// rest from being placed.
bool IntroBossScenario::SetUp() {
    bool complete = true;
    auto* waves = Platform::Engine::Instance().FindObjectOfType<VeskKnightsWaveHandler>();
    // Counts knights moved, not entries read. With a list of empty, A, B, knight A takes (1, 0), B
    // takes (0, 1), and the warning reports 2 of 3.
    std::size_t placed = 0;
    if (waves) {
        for (const auto& ref : waves->knights) {
            if (placed == kKnightCells.size()) break;
            if (Battlefield::Board::Knight::VeskKnight* knight = ref.Get()) knight->MoveTo(kKnightCells[placed++]);
        }
    }
    if (placed < kKnightCells.size()) {
        Platform::Log::Warning("story: the intro boss set-up found " + std::to_string(placed) + " of 3 knights");
        complete = false;
    }
    for (const SpellPlace& spell : kSpellPlaces)
        if (!PutOnBoard(spell.name, spell.point)) complete = false;
    return complete;
}

AbstractToken* IntroBossScenario::PutOnBoard(std::string_view name, GridPoint point) {
    auto* cards = App::Node::Nodes::Cards();
    M3Core* core = M3Core::Instance();
    Quorvane::Match3::Board* board = core ? core->Board() : nullptr;
    const Platform::ObjectTemplate spell = cards ? cards->GetTrinketTemplateByName(name) : Platform::ObjectTemplate();
    const std::string where =
        std::string(name) + " at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
    // Tested before the removal below, so that a missing template or an unusable cell leaves the
    // token already there in place.
    if (!spell || !board || board->IsNoCellOrHidden(point)) {
        Platform::Log::Warning("story: no place for the spell " + where);
        return nullptr;
    }
    // The cell's present token has to go first, as the spell is added at the same point.
    board->RemoveByPoint(point);
    AbstractToken* token = board->AddByPoint(point, spell, TokenColor::All, nullptr);
    if (!token) Platform::Log::Warning("story: the spell " + where + " was not made");
    return token;
}

Platform::FrameRoutine IntroBossScenario::Script() {
    _started = true;
    Platform::Engine& engine = Platform::Engine::Instance();

    // The player cannot leave the first battle; the clouds cover the field while it is set.
    Practice::HideBackButton("IntroBossScenario");
    if (bg)
        bgInst = Platform::Ref<Platform::SceneObject>(engine.Instantiate(bg));
    else
        Platform::Log::Warning("story: the intro boss has no cloud wall");
    co_await Platform::WaitSeconds(kWallMadeSeconds);

    // The boss leaves the knights' root while its line shows, keeping its place on screen.
    Platform::Ref<Platform::SceneObject> boss;
    if (auto* footprint = engine.FindObjectOfType<Battlefield::Board::Knight::VeskKnightLordSize>()) {
        boss = Platform::Ref<Platform::SceneObject>(&footprint->Object());
        footprint->Object().SetParent(nullptr, true);
    }
    // The result is not used: whatever is missing has been logged by then, and the battle goes on
    // with what was placed.
    SetUp();
    co_await StorySteps::ShowCloudTextBottom(kBossLine1);

    if (UI::Map::VeskCloudWall* wall = Wall()) wall->Open();
    co_await Platform::WaitSeconds(kWallOpeningSeconds);

    // The boss may have gone during the waits, so it is reached through the reference. It keeps
    // its place on screen here too, as it did when it left the root.
    if (Platform::SceneObject* knight = boss.Get()) knight->SetParent(engine.Find(kKnightsRootName), true);
    const App::Utils::VeskTextTab texts = App::Utils::VeskTextTab::Story();
    co_await Platform::WaitSeconds(kBossBackSeconds);

    // The first move is taught. Without its focus the lesson is skipped, but the battle still runs to its end:
    // only the last step takes the player off map -1.
    if (UI::MessageWindow* opened = StorySteps::OpenFocusWindowLevel1(texts["match_tokens"].value_or(""))) {
        const Platform::Ref<UI::MessageWindow> focus(opened);
        // OnPopped() ignores which token it is given, so a pop anywhere on the board ends this
        // wait, not just the run under the focus.
        co_await Platform::WaitUntil([this] { return isPopped; });
        StorySteps::Close(focus.Get());
    } else {
        Platform::Log::Warning(kSkipped + "no focus on the first move; the battle goes on");
    }
    co_await Practice::WaitForGameTurn(1);
    co_await Practice::WaitForGameTurn(3);

    co_await StorySteps::ShowCloudTextBottom(kBossLine2);
    if (UI::Map::VeskCloudWall* wall = Wall()) wall->Close();
    co_await Platform::WaitSeconds(kWallClosingSeconds);
    Finish();
}

void IntroBossScenario::Finish() {
    using App::Json::Persistence;
    // Set before the object is destroyed, so that OnDestroy() does not log a completed battle as
    // one left early.
    _finished = true;
    Platform::Engine& engine = Platform::Engine::Instance();
    // The steps after this use only the engine and static calls, none of this object's own
    // members.
    engine.Destroy(&Object());
    Persistence::Delete();
    // The new save is set and committed before the menu scene is asked for, so the menu does not
    // start from the deleted one.
    App::Json::DevSaveFactory::GetAndSet(0, 1);
    Persistence::Commit();
    // The board may still be falling behind the closed clouds: it is cleared first, as leaving a battle does, so
    // that no token's fall is cut short by the tweens' end.
    if (M3Core* core = M3Core::Instance()) core->Clear();
    engine.Tweens().KillAll();
    engine.Scenes().LoadScene(kMenuScene);
}

void IntroBossScenario::OnDestroy() {
    // Silent in two cases: the script never started, or it reached Finish(). Leaving in between
    // replaces nothing, since the save is deleted only in Finish().
    if (_started && !_finished) Platform::Log::Info(kSkipped + "the battle was left before the end; the save stays");
    BattleStoryScenario::OnDestroy();
}

}  // namespace Mirelock::VeskStory
