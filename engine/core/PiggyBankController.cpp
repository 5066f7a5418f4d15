// The piggy bank: points from the moves left, turned into hints at the end of a won level.
#include "engine/core/PiggyBankController.h"

#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
// Null while there is no core, so callers test it and skip the animation.
IM3UIController* Display() {
    M3Core* core = M3Core::Instance();
    return core ? core->UIController() : nullptr;
}
}  // namespace

void PiggyBankController::SetValue(int value) {
    _value = value;
    // The casts keep the fraction: 7 points give 0.7, where integer division would give 0.
    if (ProgressBar) ProgressBar->SetValue(static_cast<float>(value) / static_cast<float>(PointsPerHint));
}

void PiggyBankController::Clear() {
    SetValue(0);
    Hide();
}

void PiggyBankController::Hide() {
    Object().SetActive(false);
}

bool PiggyBankController::IsVisible() const {
    return Object().ActiveInHierarchy();
}

void PiggyBankController::Show() {
    // Returning early keeps the stored scale and position from being overwritten while the bank is
    // already on show.
    if (IsVisible()) return;
    if (HintIcon) _initScale = HintIcon->LocalScale();
    _initPos = Object().Node().Position();
    if (auto* display = Display()) display->PiggyBankShow(this);
}

// Leaves _value as it is; the points and the callback are handed to the display.
void PiggyBankController::Increment(Platform::Vec3 startPos, int amount, std::function<void()> finalCallback) {
    if (auto* display = Display()) display->PiggyIncrement(this, startPos, amount, std::move(finalCallback));
}

void PiggyBankController::FinalizePiggy() {
    // Taken before SetValue overwrites the value: 27 points give 2 hints and leave 7 in the bank.
    const int hints = Value() / PointsPerHint;
    SetValue(Value() % PointsPerHint);
    if (auto* display = Display()) display->FinalizePiggy(this, hints);
}

}  // namespace Quorvane::Match3
