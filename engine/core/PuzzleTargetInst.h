// One live goal of the running puzzle: the abstract base of the 39 goal kinds and their factory.
// Owned by the match-3 core (goal model); the kinds themselves belong to the goals subsystem, which gives the
// factory their classes when it registers (RegisterGoalKinds).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/PuzzleTarget.h"
#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"

class M3Core;

namespace Quorvane::Match3 {

class PuzzleTargetInst {
public:
    // Produces the goal's icon for the goals panel: a token (component) or a scene object.
    using IconMaker = std::function<Platform::Anchored*()>;
    using Maker = std::shared_ptr<PuzzleTargetInst> (*)();

    int amount = 0;  // the number to reach
    TokenColor tokenColor = TokenColor::All;
    std::vector<JsonTargetArgs> argsList;

    PuzzleTargetInst() = default;
    virtual ~PuzzleTargetInst() = default;

    virtual PuzzleTargetType Type() const = 0;
    // Empty when the kind has no icon maker.
    virtual IconMaker IconGO() const = 0;
    virtual std::vector<Platform::GridPoint> GetTargetPoints() = 0;
    virtual int CountTargets() = 0;
    // The extra arguments to save; none by default.
    virtual std::vector<JsonTargetArgs> GetArgsList();
    // amount, colour and a copy of the record's arguments.
    virtual void LoadArgs(const PuzzleTarget& record);

    // A goal of the kind's class; std::out_of_range naming "targetType" outside the enumeration, std::logic_error
    // for a kind whose class was not registered.
    static std::shared_ptr<PuzzleTargetInst> NewByType(PuzzleTargetType targetType);
    static std::shared_ptr<PuzzleTargetInst> NewByType(PuzzleTargetType targetType, int amount);
    static std::shared_ptr<PuzzleTargetInst> NewByJson(const PuzzleTarget& record);

    /// Gives a kind its class; a later call for the same kind replaces the maker.
    static void RegisterKind(PuzzleTargetType type, Maker maker);
    static bool IsKindRegistered(PuzzleTargetType type);

    PuzzleTarget ToPuzzleTarget();
    // Honey, Carpet and Ivy: the amount is the number of cells to cover.
    bool IsOneValueTargetType() const;
    // The scene's core, looked up the first time and kept while it lives.
    M3Core* Core();
    // Amount of the core's first live goal of the type; 0 when there is none (or no core).
    int GetFromCoreTargets(PuzzleTargetType type);

protected:
    Platform::Ref<M3Core> _core;
};

}  // namespace Quorvane::Match3
