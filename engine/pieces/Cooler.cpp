/*
 * Shows its level as a number and a set of ice cubes, and puts ice on random plain tokens after
 * its level drops. OnLevelDecreased does not freeze at once: it queues a CoolerAction in
 * ReadyToActivateTokens, and Freeze picks its tokens from the board as it is when that action
 * runs.
 */
#include "engine/pieces/Cooler.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/EggToken.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/grid/Collections.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// The queued freezes live until the activation queue has run them.
std::vector<std::unique_ptr<Cooler::CoolerAction>>& Actions() {
    // The activation queue holds bare pointers to these actions. Each is allocated on its own, so
    // its address stays good when the vector grows.
    static std::vector<std::unique_ptr<Cooler::CoolerAction>> actions;
    return actions;
}

}  // namespace

void Cooler::CoolerAction::Activate() {
    // The cooler may be gone before its turn comes; then nothing freezes.
    if (Cooler* cooler = _cooler.Get()) cooler->Freeze();
}

void Cooler::Awake() {
    AbstractSack::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        countText = text->GetComponent<Platform::TextLabel>();
    for (int i = 0; i < kHits * kCubesPerHit; ++i)
        if (Platform::SceneObject* cube = Object().FindChild("Scaler/Cubes/" + std::to_string(i)))
            iceCubeItems.push_back(cube);
}

void Cooler::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ice, false, true, false);
}

void Cooler::OnSelectedInToolbar() {
    if (!EggToken::AddMechanicTools) return;
    EggToken::AddMechanicTools({{"Добавить лёд в задания", [] {
                                     M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ice, true, true, false);
                                     M3Core::MarkEditorDirty();
                                 }}});
}

void Cooler::InitLevel() {
    // Emptied first, so a new level does not keep the random choice of cubes from the last one.
    _shownCubes.clear();
    AbstractSack::InitLevel();
}

void Cooler::UpdateView() {
    if (countText) countText->SetText(std::to_string(_level));
    // A negative level would become a huge unsigned count, so it is held at zero. Going from nine
    // cubes to six drops three at random and keeps the rest in place; growing adds hidden cubes in
    // list order.
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, kCubesPerHit * _level));
    auto& rng = Platform::EngineRandom::Global();
    while (_shownCubes.size() > wanted)
        _shownCubes.erase(_shownCubes.begin() + rng.Range(0, static_cast<int>(_shownCubes.size())));
    for (Platform::SceneObject* cube : iceCubeItems) {
        if (_shownCubes.size() >= wanted) break;
        if (std::find(_shownCubes.begin(), _shownCubes.end(), cube) == _shownCubes.end()) _shownCubes.push_back(cube);
    }
    for (Platform::SceneObject* cube : iceCubeItems)
        cube->SetActive(std::find(_shownCubes.begin(), _shownCubes.end(), cube) != _shownCubes.end());
}

void Cooler::OnLevelDecreased() {
    M3Core* core = Core();
    if (!core) return;
    Platform::Log::Info("new action added");
    auto& actions = Actions();
    // Run freezes are dropped once the queue no longer holds them.
    std::erase_if(actions, [core](const std::unique_ptr<CoolerAction>& a) {
        // An action still queued must not be destroyed, as the queue would be left with a dangling
        // pointer.
        return !core->ReadyToActivateTokens.Contains(a.get());
    });
    actions.push_back(std::make_unique<CoolerAction>(this));
    core->ReadyToActivateTokens.Add(actions.back().get());
}

void Cooler::Freeze() {
    Board* b = board();
    if (!b) return;
    std::vector<AbstractToken*> candidates;
    for (const auto& [p, token] : b->Tokens())
        if (Is<SimpleToken>(token) && token->IsFree() && !token->IsMoving() && (*token)["Ice"] == 0)
            candidates.push_back(token);
    // Needed before the clamp, whose lower bound of 1 would otherwise index an empty list.
    if (candidates.empty()) return;
    const int n = std::clamp(static_cast<int>(candidates.size()), 1, kMostFrozen);
    // Taking the first n after a shuffle gives random tokens with no repeats; when there are fewer
    // than kMostFrozen, all of them freeze.
    Platform::Shuffle(candidates);
    for (int i = 0; i < n; ++i) candidates[static_cast<std::size_t>(i)]->SetLevel("Ice", 1);
    Platform::Log::Info("now in ice: " + std::to_string(n));
}

}  // namespace Quorvane::Match3
