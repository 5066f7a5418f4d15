// Steps-and-goals handlers of one- and two-part levels, chosen at every load from the shape of the level name.
// Owned by the match-3 core.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTarget.h"

namespace Quorvane::Match3 {

class NPartCoreHandler {
public:
    virtual ~NPartCoreHandler() = default;

    virtual void SetSteps(const NewPuzzleJson& document) = 0;
    virtual void SetStepsRelease(const NewPuzzleJson& document) = 0;
    virtual void SetTargets(const NewPuzzleJson& document) = 0;
    virtual void SetTargetsRelease(const NewPuzzleJson& document) = 0;
    virtual void ClearTargets() = 0;
    virtual void ClearSteps() = 0;
    virtual void OnRestart() = 0;

    // Three pieces of the core's name give the part-2 handler, anything else (or a puzzle that looks up no parts)
    // the part-1 handler.
    static std::shared_ptr<NPartCoreHandler> Create();
};

// Ordinary levels and part 1 of a two-part level.
class Part1CoreHandlerImpl : public NPartCoreHandler {
public:
    void SetSteps(const NewPuzzleJson& document) override;
    void SetStepsRelease(const NewPuzzleJson& document) override;
    void SetTargets(const NewPuzzleJson& document) override;
    void SetTargetsRelease(const NewPuzzleJson& document) override;
    void ClearTargets() override;
    void ClearSteps() override;
    void OnRestart() override {}
};

// The second part of a level: the goals, counters and moves of the first part carry over.
class Part2CoreHandler : public NPartCoreHandler {
public:
    void SetSteps(const NewPuzzleJson&) override {}
    void SetStepsRelease(const NewPuzzleJson&) override {}
    void SetTargets(const NewPuzzleJson&) override {}
    void SetTargetsRelease(const NewPuzzleJson&) override {}
    void ClearTargets() override;
    void ClearSteps() override {}
    void OnRestart() override;
};

class NPartPuzzleHandler {
public:
    std::shared_ptr<NewPuzzleJson> Part2Json;

    virtual ~NPartPuzzleHandler() = default;
    virtual std::vector<PuzzleTarget> GetTargets(const NewPuzzleJson& document) = 0;

    // Looks for puzzleName + "-1" quietly.
    static std::shared_ptr<NPartPuzzleHandler> Create(const std::string& puzzleName);
};

class N2PartPuzzleHandler : public NPartPuzzleHandler {
public:
    explicit N2PartPuzzleHandler(std::shared_ptr<NewPuzzleJson> part2) { Part2Json = std::move(part2); }
    std::vector<PuzzleTarget> GetTargets(const NewPuzzleJson& document) override;

    // Goal records of both documents merged by kind, in the order of each kind's first record.
    static std::vector<PuzzleTarget> UnionPuzzleTargets(const NewPuzzleJson& first, const NewPuzzleJson* second);

    /// What one part writes back while both parts' goals run merged: a kind whose merged goal kept its amount
    /// writes the part's own records as they were; an edited one writes its amount less what `other` added to
    /// it (dropped at 0 or less); a goal added since writes itself. `own` is the part's document as loaded.
    static std::vector<PuzzleTarget> OwnPartTargets(const std::vector<PuzzleTarget>& live, const NewPuzzleJson& own,
                                                    const NewPuzzleJson& other, bool ownIsFirst);
};

class OnePartPuzzleHandler : public NPartPuzzleHandler {
public:
    std::vector<PuzzleTarget> GetTargets(const NewPuzzleJson& document) override { return document.targets; }
};

}  // namespace Quorvane::Match3
