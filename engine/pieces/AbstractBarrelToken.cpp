/*
 * Keeps two numbers, the maximum and the units left, and shows them on the label. A pop beside a
 * free barrel makes it a victim; each OnPop then takes one unit off and adds one to the core's
 * Collectables under Key(). Only the maximum is written to the stored arguments, so loading or
 * clearing gives a full barrel.
 */
#include "engine/pieces/AbstractBarrelToken.h"

#include <algorithm>
#include <limits>

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
constexpr const char* kMaxKey = "bugsCount";
}  // namespace

void AbstractBarrelToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        CountText = text->GetComponent<Platform::TextLabel>();
    _count = IntValue();
    UpdateTextView();
}

int AbstractBarrelToken::IntValue() const {
    // The maximum is settled on first reading, which is why a const getter writes a mutable field.
    // After that a change to InitCount has no effect on this barrel.
    if (_maxCount == 0) _maxCount = InitCount;
    return _maxCount;
}

void AbstractBarrelToken::SetIntValue(int value) {
    _maxCount = std::max(value, 1);
    // The maximum has to be raised to at least 1 first, or the clamp would get crossed bounds.
    // With 5 of 5 left, a value of 3 gives 3/3; a following 8 gives 3/8, as raising the maximum
    // adds no units.
    _count = std::clamp(_count, 1, _maxCount);
    UpdateTextView();
}

int AbstractBarrelToken::ValuesLimit() const {
    return std::numeric_limits<int>::max();
}

void AbstractBarrelToken::UpdateTextView() {
    if (CountText) CountText->SetText(std::to_string(_count) + "/" + std::to_string(IntValue()));
}

void AbstractBarrelToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Bugs, true, true, false);
}

JsonArgs AbstractBarrelToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kMaxKey, IntValue());
    return args;
}

void AbstractBarrelToken::Clear() {
    AbstractToken::Clear();
    _count = IntValue();
    UpdateTextView();
}

bool AbstractBarrelToken::CanBeRemovedByThisPop() const {
    return _count > 1 ? false : IsFree();
}

void AbstractBarrelToken::LoadArgsImpl(const JsonArgs& args) {
    // No integers at all is accepted silently; integers without the maximum's key are logged as an
    // error.
    if (args.ints.empty()) return;
    const int* most = args.ints.get(kMaxKey);
    if (!most) {
        // A stored barrel must name its maximum; without it the barrel keeps the one it has.
        Platform::Log::Error(std::string(TypeName()) + ": the stored arguments lack \"" + kMaxKey + "\"");
        return;
    }
    SetIntValue(*most);
    // SetIntValue only clamps the units, so the refill is needed: 3 left and a loaded 7 would
    // otherwise show 3/7.
    _count = IntValue();
    UpdateTextView();
}

void AbstractBarrelToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (IsFree()) victims.Add(this);
}

void AbstractBarrelToken::OnPop() {
    // An emptied barrel pays nothing for a further pop.
    if (_count <= 0) return;
    --_count;
    UpdateTextView();
    Platform::Log::Info("ADD COINS");
    M3Core* core = M3Core::Instance();
    if (!core) return;
    const std::string key = Key();
    // A counter that does not exist yet starts from 0, so the first hit stores 1.
    const int* had = core->Collectables.get(key);
    core->Collectables.insert_or_assign(key, (had ? *had : 0) + 1);
}

}  // namespace Quorvane::Match3
