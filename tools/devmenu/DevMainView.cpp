/*
 * Fills the developer window with battle shortcuts and two labels taken from the current save.
 * Start adds the sub-menu button first and the battle entries after it, and their handlers look up
 * their targets at the click, so a unit or scene object that is gone by then is skipped or logged.
 * Plain entries act at once, with the window closed first unless they keep it open. Entries made
 * by AddRoutine run as a routine on the view and close the window only when that routine has
 * ended.
 */
#include "tools/devmenu/DevMainView.h"

#include "engine/core/Board.h"
#include "game/battle/turn/BattleWindows.h"
#include "game/battle/turn/CratePopHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/devmenu/menus/TextsMenu.h"

namespace Mirelock::UI::DevUI {

using App::Json::Persistence;
using Battlefield::VeskKnightsWaveHandler;
using Battlefield::Board::Knight::VeskKnight;

namespace {

// The first live unit of a roster; logged under the entry when there is none.
VeskKnight* First(const std::vector<Platform::Ref<VeskKnight>>& units, const char* entry) {
    // References that give null are skipped, so the result can come from further down the roster;
    // the error covers an empty roster and one with no unit left.
    for (const auto& ref : units)
        if (VeskKnight* unit = ref.Get()) return unit;
    Platform::Log::Error(std::string(entry) + ": the roster is empty");
    return nullptr;
}

// The damage routine runs on the unit itself, so a death that the window's close would cut short ends as usual.
void Hurt(VeskKnight* unit, int damage) {
    // Null is accepted, so a caller can pass on a failed search without a check of its own.
    if (unit) unit->StartRoutine(unit->TakeDamage(damage, {}, {}));
}

}  // namespace

void DevMainView::Configure(const Platform::Json& d) {
    AbstractDevView::Configure(d);
    _labelPaths[0] = ReadText(d, "enemyPowerText");
    _labelPaths[1] = ReadText(d, "levelNumberText");
}

void DevMainView::Awake() {
    AbstractDevView::Awake();
    ResolveRef(enemyPowerText, Object(), _labelPaths[0]);
    ResolveRef(levelNumberText, Object(), _labelPaths[1]);
}

void DevMainView::Start() {
    SetBuildLabel();
    AddMenu<DevMenu::TextsMenu>();
    // A handler that is already set is kept; the scene is searched only when there is none.
    if (!waveHandler)
        waveHandler = Platform::Ref<VeskKnightsWaveHandler>(
            Platform::Engine::Instance().FindObjectOfType<VeskKnightsWaveHandler>());
    AddBattleEntries();
    auto save = Persistence::Save();
    // The buttons are in place by now, so without a save or a location only the two labels keep
    // their template text.
    if (!save || !save->location) return;
    if (Platform::TextLabel* label = enemyPowerText.Get()) {
        CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
        const int power = cards ? cards->GetEnemyPowerAtLocation(*save->location) : 0;
        label->SetText("Enemy power: " + std::to_string(power));
    }
    if (Platform::TextLabel* label = levelNumberText.Get()) label->SetText("Level: " + save->location->ToEventLabel());
}

// The entry is added with keepOpen true because the routine runs on this view, which lives and
// dies with the window: closing at the click would take away its owner. RunThenClose does the
// closing instead.
void DevMainView::AddRoutine(const std::string& title, std::function<Platform::FrameRoutine()> routine) {
    Platform::Ref<DevMainView> self(this);
    Add(
        title,
        [self, routine = std::move(routine)] {
            if (DevMainView* view = self.Get()) view->StartRoutine(view->RunThenClose(routine));
        },
        true);
}

Platform::FrameRoutine DevMainView::RunThenClose(std::function<Platform::FrameRoutine()> routine) {
    // `routine` is taken by value and `inner` is a local, so both live in this coroutine's frame
    // across the wait and do not depend on the click handler.
    Platform::FrameRoutine inner = routine();
    co_await inner;
    // Asked for only after the wait, since the window may have gone while the routine ran.
    if (MessageWindow* window = messageWindow.Get()) window->Close();
}

void DevMainView::AddBattleEntries() {
    Platform::Ref<VeskKnightsWaveHandler> waves = waveHandler;
    AddRoutine("Defeat", [waves]() -> Platform::FrameRoutine {
        // A plain return: the lambda is no coroutine itself but hands over the routine that
        // GoDownAll made, and RunThenClose awaits that one.
        if (VeskKnightsWaveHandler* handler = waves.Get()) return handler->GoDownAll();
        Platform::Log::Error("Defeat: no wave handler in the scene");
        return {};
    });
    Add(
        "Victory Event",
        [waves] {
            if (VeskKnightsWaveHandler* handler = waves.Get())
                if (VeskKnight* hero = First(handler->knights, "Victory Event")) hero->Victory();
        },
        false);
    Add(
        "Victory View", [] { Battlefield::BattleWindows::OpenVictoryWindow(); }, false);
    Add(
        "Take Damage",
        [] {
            // Takes whichever unit the scene search gives, from no particular roster. When there
            // is none the error is logged and Hurt ignores the null.
            auto* unit = Platform::Engine::Instance().FindObjectOfType<VeskKnight>();
            if (!unit) Platform::Log::Error("Take Damage: no unit in the scene");
            Hurt(unit, 33);
        },
        false);
    Add(
        "Fill MP",
        [waves] {
            if (VeskKnightsWaveHandler* handler = waves.Get())
                for (const auto& ref : handler->knights)
                    if (VeskKnight* hero = ref.Get()) hero->SetMP(2147483648.0f);  // the setter caps it at maxMP
        },
        false);
    Add(
        "Kill Hero",
        [waves] {
            // The damage is the full maxHP, whatever health is left: a hero with a maxHP of 120 is
            // dealt 120 even at 10.
            if (VeskKnightsWaveHandler* handler = waves.Get())
                if (VeskKnight* hero = First(handler->knights, "Kill Hero")) Hurt(hero, hero->maxHP);
        },
        true);
    Add(
        "Kill Enemy",
        [waves] {
            if (VeskKnightsWaveHandler* handler = waves.Get())
                if (VeskKnight* enemy = First(handler->enemies, "Kill Enemy")) Hurt(enemy, enemy->maxHP);
        },
        true);
    Platform::Ref<DevMainView> self(this);
    AddRoutine("Skeleton Death Anim", [self]() -> Platform::FrameRoutine {
        if (DevMainView* view = self.Get()) return view->SkeletonArrowTest();
        return {};
    });
    Add(
        "Wave",
        [waves] {
            if (VeskKnightsWaveHandler* handler = waves.Get()) handler->ShowWaveText();
        },
        false);
    Add(
        "SkipTurn",
        [] {
            // Searched for at each click, so no dispatcher has to exist when the menu is built.
            auto* dispatcher =
                Platform::Engine::Instance().FindObjectOfType<Battlefield::VeskKnightNextTurnDispatcher>();
            if (!dispatcher) {
                Platform::Log::Error("SkipTurn: no turn dispatcher in the scene");
                return;
            }
            dispatcher->SkipTurn();
        },
        false);
}

Platform::FrameRoutine DevMainView::SkeletonArrowTest() {
    VeskKnightsWaveHandler* handler = waveHandler.Get();
    Platform::Ref<VeskKnight> skeleton;
    // Units are told apart by object name; the first enemy in roster order with "Skeleton" in its
    // name becomes the target.
    if (handler)
        for (const auto& ref : handler->enemies)
            if (VeskKnight* enemy = ref.Get(); enemy && enemy->Object().Name().find("Skeleton") != std::string::npos) {
                skeleton = ref;
                break;
            }
    // Without a skeleton the routine ends with no log entry, and RunThenClose still closes the
    // window.
    if (!skeleton) co_return;
    auto* board = Platform::Engine::Instance().FindObjectOfType<Quorvane::Match3::Board>();
    auto save = Persistence::Save();
    auto record = save ? save->GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor::Red) : nullptr;
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    const Platform::ObjectTemplate arrow =
        record && cards ? cards->GetArrowTemplateByName(record->name) : Platform::ObjectTemplate();
    // Checked once before the shots. A board without columns would leave the search below nothing
    // to compare, and `start` would stay at column 0.
    if (!board || board->Width() <= 0 || !record || !arrow) {
        Platform::Log::Error("Skeleton Death Anim: no board, red arrow or arrow card");
        co_return;
    }
    record->level = 30;
    record->tempering = 3;
    // Up to five shots. The reference is tested again before each one because the skeleton can
    // disappear during the wait, and the loop body reads its position.
    for (int shot = 0; shot < 5 && skeleton; ++shot) {
        // The top cell of the board column nearest below the skeleton.
        const float x = skeleton->Node().Position().x;
        Platform::GridPoint start{0, board->Height() - 1};
        // Minus one means no column measured yet; a real distance is never negative.
        float best = -1.0f;
        for (int column = 0; column < board->Width(); ++column) {
            const Platform::GridPoint p{column, board->Height() - 1};
            const float distance = std::abs(board->Node().TransformPoint(board->GetPosition(p)).x - x);
            // Strictly smaller, so on a tie the lower column stays. With columns at x 0, 1 and 2
            // and the skeleton at 1.4 the distances are 1.4, 0.4 and 0.6, which picks column 1; at
            // 1.5 columns 1 and 2 tie and column 1 is kept.
            if (best < 0.0f || distance < best) {
                best = distance;
                start = p;
            }
        }
        Battlefield::CratePopHandler::BoomArrow(start, Platform::GridPoint::N, arrow, *record,
                                                Quorvane::Match3::TokenColor::Green);
        // Spaces the shots and lets the game go on between them. The last shot waits too, so five
        // shots take about 1.5 seconds before the window closes.
        co_await Platform::WaitSeconds(0.3f);
    }
}

}  // namespace Mirelock::UI::DevUI
