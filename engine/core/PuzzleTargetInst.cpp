/*
 * Makes goals through a table of factory function pointers, one slot per goal kind. RegisterKind
 * has to fill a slot before NewByType can use it; the overloads taking an amount or a record build
 * on NewByType and then fill in the new goal. ToPuzzleTarget goes the other way, from live goal to
 * record. Goals also reach the core's list of live goals through a cached reference.
 */
#include "engine/core/PuzzleTargetInst.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

namespace {

// As a function-local static the table exists as soon as anyone asks for it, even during static
// initialisation. The braces null every slot, and null is what marks a kind as unregistered.
std::array<PuzzleTargetInst::Maker, PuzzleTargetTypeCount>& Makers() {
    static std::array<PuzzleTargetInst::Maker, PuzzleTargetTypeCount> makers{};
    return makers;
}

}  // namespace

std::vector<JsonTargetArgs> PuzzleTargetInst::GetArgsList() {
    return {};
}

void PuzzleTargetInst::LoadArgs(const PuzzleTarget& record) {
    amount = record.amount;
    tokenColor = record.tokenColor;
    argsList = record.argsList;
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByType(PuzzleTargetType targetType) {
    const int index = static_cast<int>(targetType);
    if (index < 0 || index >= PuzzleTargetTypeCount)
        throw std::out_of_range("targetType: " + std::to_string(index) + " is not a puzzle target type");
    const Maker maker = Makers()[static_cast<std::size_t>(index)];
    if (!maker)
        throw std::logic_error("targetType: the goal kind " + std::string(Platform::EnumName(targetType)) +
                               " has no class (RegisterGoalKinds was not called)");
    return maker();
}

void PuzzleTargetInst::RegisterKind(PuzzleTargetType type, Maker maker) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= PuzzleTargetTypeCount)
        throw std::out_of_range("targetType: " + std::to_string(index) + " is not a puzzle target type");
    Makers()[static_cast<std::size_t>(index)] = maker;
}

// Answers false for a value outside the enumeration, where RegisterKind and NewByType throw.
bool PuzzleTargetInst::IsKindRegistered(PuzzleTargetType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < PuzzleTargetTypeCount && Makers()[static_cast<std::size_t>(index)] != nullptr;
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByType(PuzzleTargetType targetType, int amount) {
    auto goal = NewByType(targetType);
    goal->amount = amount;
    return goal;
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByJson(const PuzzleTarget& record) {
    auto goal = NewByType(record.type);
    goal->LoadArgs(record);
    return goal;
}

// The arguments come from the virtual GetArgsList, not from the argsList that LoadArgs fills, so a
// kind with arguments to save must override it.
PuzzleTarget PuzzleTargetInst::ToPuzzleTarget() {
    PuzzleTarget record;
    record.type = Type();
    record.amount = amount;
    record.tokenColor = tokenColor;
    record.argsList = GetArgsList();
    return record;
}

bool PuzzleTargetInst::IsOneValueTargetType() const {
    const auto type = Type();
    return type == PuzzleTargetType::Honey || type == PuzzleTargetType::Carpet || type == PuzzleTargetType::Ivy;
}

M3Core* PuzzleTargetInst::Core() {
    if (!_core) _core = M3Core::Instance();
    return _core.Get();
}

int PuzzleTargetInst::GetFromCoreTargets(PuzzleTargetType type) {
    M3Core* core = Core();
    if (!core) return 0;
    // Colour is ignored and null entries are skipped: with CollectTokens goals of 10 and then 15,
    // the answer is 10.
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == type) return goal->amount;
    return 0;
}

}  // namespace Quorvane::Match3
