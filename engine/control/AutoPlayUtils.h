// The level-testing bot of the swap modes: plays the scanner's best swap, or fires a bomb when no swap matches;
// a slow variant scores every move by its distance to the open goals. Owned by the controls subsystem.
#pragma once

#include <string>
#include <vector>

#include "engine/core/M3Scanner.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"

class M3Core;

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {
class PuzzleTargetInst;
}

namespace Quorvane::Match3::Control {

class ClassicM3Control;

class AutoPlayUtils {
public:
    AutoPlayUtils() = delete;

    // One scored candidate of the slow variant.
    struct Candidate {
        M3Scanner::ScannerResult move;
        int distance = 0;
    };
    using CandidateList = std::vector<Candidate>;

    // What one call played, for logs and replays.
    enum class MoveKind { Swap, RainbowSwap, BombSwap, BombTap };
    struct PlayedMove {
        MoveKind kind = MoveKind::Swap;
        Platform::GridPoint from;
        Platform::GridPoint to;  // equals `from` for a tap
        int step = 0;            // the core's move count before the move
        std::string ToString() const;
    };

    // ---- fields, in declared order ----
    static inline int autoMovePart = 0;
    static inline bool slowAutoPlay = false;
    static inline std::vector<Platform::Ref<Platform::SceneObject>> _marks;

    // Raised after each move the bot starts (not on the slow variant's show-only calls).
    static Platform::Event<const PlayedMove&> MovePlayedEvent;

    // Plays or prepares one move on the scene core's active control; nothing without a swap-mode control.
    static void NextMoveImpl();
    static void NextMoveImpl(ClassicM3Control& control);

    // Append (move, distance) for every open goal; see the .cpp for the order.
    static void PopulateListWithBestMatches(CandidateList& list);
    static void PopulateListWithBestBombs(CandidateList& list);
    static void PopulateListWithBestRainbows(CandidateList& list);
    // Shows each candidate's distance as a mark halfway across its swap.
    static void DrawMarks(const CandidateList& list, M3Core& core);
    static void DestroyMarks();

    // The puzzle's goals whose collected amount is below the required amount, in goal order.
    static std::vector<PuzzleTargetInst*> OpenGoals(M3Core& core);

    // Back to the initial phase and switch, marks destroyed; for tests and scene reloads.
    static void Reset();
};

}  // namespace Quorvane::Match3::Control
