/*
 * Lets a bot play a loaded level to its end and says how it ended. PlayToEnd keeps running engine
 * frames; the LateUpdate hook calls OnFrame, which is where the outcome gets set. Once the board
 * has been quiet long enough, OnFrame reports the finished move, checks for an end and then asks
 * for the next move. Static engine events feed the pop count and the move record in between, so
 * the object has to unsubscribe before it goes.
 */
#include "tools/standalone/LevelPlayer.h"

#include <algorithm>

#include "engine/control/AutoPlayUtils.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "platform/loop/Engine.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
namespace Ctl = Quorvane::Match3::Control;
using Quorvane::Match3::Control::AutoPlayUtils;

namespace {

std::string MoveText(const AutoPlayUtils::PlayedMove& move) {
    using Kind = AutoPlayUtils::MoveKind;
    switch (move.kind) {
        case Kind::BombTap:
            return "bomb tap " + move.from.ToString();
        case Kind::BombSwap:
            return "bomb swap " + move.from.ToString() + "-" + move.to.ToString();
        case Kind::RainbowSwap:
            return "rainbow swap " + move.from.ToString() + "-" + move.to.ToString();
        case Kind::Swap:
            break;
    }
    return "swap " + move.from.ToString() + "-" + move.to.ToString();
}

// Counts up for the life of the process, so two players on one engine have different hook names
// and each removes its own.
int NextHookId() {
    static int id = 0;
    return ++id;
}

}  // namespace

std::string_view OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won:
            return "win";
        case LevelOutcome::OutOfMoves:
            return "out-of-moves";
        case LevelOutcome::OutOfTime:
            return "out-of-time";
        case LevelOutcome::Failed:
            return "failed";
        case LevelOutcome::Stuck:
            return "stuck";
        case LevelOutcome::Hang:
            return "hang";
        case LevelOutcome::Playing:
            break;
    }
    return "playing";
}

LevelPlayer::LevelPlayer(StandaloneScene& scene, LevelPlayerOptions options)
    : _scene(scene),
      _engine(scene.Engine()),
      _options(options),
      _hookName("LevelPlayer#" + std::to_string(NextHookId())) {
    // Starting from an empty report keeps the last move's numbers out of the new one; OnFrame
    // fills them in later.
    _movedToken = AutoPlayUtils::MovePlayedEvent.Subscribe([this](const AutoPlayUtils::PlayedMove& move) {
        _movePlayed = true;
        _pending = MoveReport{};
        _pending.move = MoveText(move);
    });
    _poppedToken = M3::AbstractToken::SubscribeTokenPopped([this](M3::AbstractToken*) { ++_popped; });
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] {
        if (onPartLoaded) onPartLoaded(_scene.core->puzzleName);
    });
    // After the components' Update, so a move starts on the frame the board was seen quiet.
    scene.Engine().AddPhaseHook(Platform::Engine::Phase::LateUpdate, _hookName, [this](float dt) { OnFrame(dt); });
}

LevelPlayer::~LevelPlayer() {
    // The engine outlives every scene, so the hook goes even when the scene went first.
    if (Platform::Engine::Exists()) _engine.RemovePhaseHook(_hookName);
    AutoPlayUtils::MovePlayedEvent.Unsubscribe(_movedToken);
    M3::AbstractToken::UnsubscribeTokenPopped(_poppedToken);
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
}

// Ends because OnFrame sets the outcome, at the latest when maxSeconds has passed. The callback
// also runs after the deciding frame; a level already ended runs none.
LevelOutcome LevelPlayer::PlayToEnd(const std::function<void()>& afterFrame) {
    Platform::Engine& engine = _engine;
    while (_outcome == LevelOutcome::Playing) {
        engine.RunFrame(engine.FrameDelta());
        if (afterFrame) afterFrame();
    }
    return _outcome;
}

// Joins the goals with spaces and adds a colour where a goal names one: two uncoloured goals could
// read "Tiles 3/10 Blackies 0/2".
std::string LevelPlayer::GoalsText() const {
    std::string text;
    for (const auto& goal : _scene.core->targets) {
        if (!goal) continue;
        if (!text.empty()) text += ' ';
        text += Platform::EnumName(goal->Type());
        if (goal->tokenColor != M3::TokenColor::All) text += ":" + std::string(Platform::EnumName(goal->tokenColor));
        text += " " + std::to_string(M3::UI::AbstractTargetSimpleWrappedItems::CounterOf(*goal)) + "/" +
                std::to_string(goal->amount);
    }
    return text.empty() ? "none" : text;
}

void LevelPlayer::OnFrame(float dt) {
    if (_outcome != LevelOutcome::Playing) return;
    _elapsed += dt;
    if (_elapsed > _options.maxSeconds) {
        _outcome = LevelOutcome::Hang;
        _problem = "the level did not end within " + std::to_string(static_cast<int>(_options.maxSeconds)) +
                   " simulated seconds";
        return;
    }
    if (_scene.IsQuiet()) {
        // Capped at quietFrames; one busy frame starts it again from 0. With quietFrames at 3, two
        // quiet frames, a busy one and two more are still not enough.
        _quiet = std::min(_quiet + 1, _options.quietFrames);
    } else {
        _quiet = 0;
        _quietSince = _elapsed;
    }
    if (_quiet < _options.quietFrames) {
        // Quiet frames between busy ones do not count: a board that flickers between the two never settles either.
        if (_elapsed - _settledAt > _options.settleSeconds) {
            _outcome = LevelOutcome::Hang;
            _problem = "the board did not settle within " + std::to_string(static_cast<int>(_options.settleSeconds)) +
                       " simulated seconds";
        }
        return;
    }
    // Moves on with each settled frame, so the settle limit measures the time since the board was
    // last settled, not since the start.
    _settledAt = _elapsed;

    // A move is reported when the board has settled after it, so the pop count includes the
    // cascades it set off.
    if (_moveOpen) {
        _moveOpen = false;
        _pending.number = _botMoves;
        _pending.popped = _popped;
        _pending.movesUsed = _scene.core->currentStep;
        _pending.moveLimit = _scene.core->maxSteps;
        _pending.goals = GoalsText();
        if (onMove) onMove(_pending);
    }
    CheckEnd();
    if (_outcome == LevelOutcome::Playing && _options.bot) TryMove();
}

void LevelPlayer::CheckEnd() {
    M3Core* core = _scene.core;
    const M3::PuzzleValues* values = core->PuzzleValues();
    if (!values || !core->Puzzle()) return;
    // Tested before the action count, so a win on the last move is still a win.
    if (values->IsComplete) {
        // The remaining bombs go off, or the second part loads, on the core's own steps.
        if (values->AllBombsCleared && !core->Part2Json())
            _outcome = LevelOutcome::Won;
        else if (_elapsed - _quietSince > _options.settleSeconds) {
            // Measured from the last busy frame: _settledAt was set to this frame's time just
            // before the call and would give 0.
            _outcome = LevelOutcome::Hang;
            _problem = "the won level did not finish its last bombs";
        }
        return;
    }
    if (!core->IsOutOfActions()) return;
    if (values->IsFailed)
        _outcome = LevelOutcome::Failed;
    else
        _outcome = core->maxTime > 0 ? LevelOutcome::OutOfTime : LevelOutcome::OutOfMoves;
}

void LevelPlayer::TryMove() {
    M3Core* core = _scene.core;
    // Cleared before the move is asked for, since the MovePlayedEvent handler sets it and it is
    // read straight after NextMove.
    _movePlayed = false;
    _popped = 0;
    // The line mode has no automatic move of its own: the bot draws the line its idle hint finds.
    if (auto* line = dynamic_cast<Ctl::LineControl*>(core->control.Get())) {
        const auto drawn = line->PlayHintLine();
        if (!drawn.empty()) {
            _movePlayed = true;
            _pending = MoveReport{};
            _pending.move = "line " + drawn.front().ToString() + "-" + drawn.back().ToString() + " of " +
                            std::to_string(drawn.size());
        }
    } else {
        core->NextMove();
    }
    // The bot's own drive would keep playing on every fixed step and open the next level at the end; here the
    // player asks for each move on a quiet board instead.
    core->autoPlay = false;
    if (_movePlayed) {
        ++_botMoves;
        _moveOpen = true;
        // A full new run of quiet frames is needed before the move is reported, which gives the
        // board time to start moving.
        _quiet = 0;
        _settledAt = _elapsed;
        _idleSince = -1.0f;
        return;
    }
    // A negative value means not idle. The clock starts at the first failed request, and later
    // quiet frames ask again: failing first at 12 with stuckSeconds at 5, the bot is stuck once
    // the time passes 17.
    if (_idleSince < 0.0f) _idleSince = _elapsed;
    if (_elapsed - _idleSince > _options.stuckSeconds) {
        _outcome = LevelOutcome::Stuck;
        _problem = "the bot found no move to play";
    }
}

}  // namespace Mirelock::Tools
