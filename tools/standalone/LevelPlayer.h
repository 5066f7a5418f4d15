// Plays a standalone scene's level to its end with the bot, one move per quiet board, and reports each move; or
// watches a person's game for its end. Owned by whoever runs the scene; it hooks into the engine's frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace Platform {
class Engine;
}

namespace Mirelock::Tools {

class StandaloneScene;

enum class LevelOutcome {
    Playing,
    Won,
    OutOfMoves,
    OutOfTime,
    Failed,  // a piece lost the puzzle (a countdown ran out, a balloon flew off)
    Stuck,   // the bot found nothing to play
    Hang,    // the board did not settle, or the level did not end, within the time bounds
};

// One word each: "win", "out-of-moves", "out-of-time", "failed", "stuck", "hang", "playing".
std::string_view OutcomeName(LevelOutcome outcome);

// What one bot move did, counted from the move until the board was quiet again.
struct MoveReport {
    int number = 0;     // 1 for the bot's first move
    std::string move;   // "swap (3,4)-(4,4)", "bomb tap (2,2)", ...
    int popped = 0;     // tokens popped by the move and its cascades
    int movesUsed = 0;  // the core's move count afterwards
    int moveLimit = 0;
    std::string goals;  // "CollectTokens:Red 9/20 Nuts 3/10"
};

struct LevelPlayerOptions {
    bool bot = true;              // false: a person plays; the player only watches for the end
    float maxSeconds = 1800.0f;   // simulated seconds the whole level may take
    float settleSeconds = 60.0f;  // simulated seconds one move may take to settle
    float stuckSeconds = 5.0f;    // quiet seconds in which the bot finds no move before it gives up
    int quietFrames = 6;          // consecutive quiet frames that count as settled
};

class LevelPlayer {
public:
    // The player must go before the scene.
    LevelPlayer(StandaloneScene& scene, LevelPlayerOptions options = {});
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // Called once per settled bot move; it may not destroy the scene.
    std::function<void(const MoveReport&)> onMove;
    // Called when another puzzle loads while the level runs (the second part of a two-part level), with its name.
    std::function<void(const std::string&)> onPartLoaded;

    // Runs frames of the engine's frame delta until the level ends or a bound is hit; `afterFrame` runs after
    // each frame.
    LevelOutcome PlayToEnd(const std::function<void()>& afterFrame = {});

    LevelOutcome Outcome() const { return _outcome; }
    float SimulatedSeconds() const { return _elapsed; }
    int BotMoves() const { return _botMoves; }
    // The running puzzle's goals as in a move report.
    std::string GoalsText() const;
    // What went wrong for Stuck and Hang; empty otherwise.
    const std::string& Problem() const { return _problem; }

private:
    void OnFrame(float dt);
    void CheckEnd();
    void TryMove();

    StandaloneScene& _scene;
    Platform::Engine& _engine;
    LevelPlayerOptions _options;
    LevelOutcome _outcome = LevelOutcome::Playing;
    std::string _problem;
    std::string _hookName;
    Platform::EventToken _movedToken = 0;
    Platform::EventToken _poppedToken = 0;
    Platform::EventToken _loadedToken = 0;
    float _elapsed = 0.0f;
    float _settledAt = 0.0f;   // when the board was last settled (quiet for quietFrames) or the last move started
    float _quietSince = 0.0f;  // the last frame the board was not quiet
    float _idleSince = -1.0f;  // when the bot last found nothing, -1 while it finds moves
    int _quiet = 0;
    int _botMoves = 0;
    int _popped = 0;
    bool _moveOpen = false;
    bool _movePlayed = false;
    MoveReport _pending;
};

}  // namespace Mirelock::Tools
