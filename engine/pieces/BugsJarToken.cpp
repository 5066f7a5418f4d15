/*
 * Lowers a jar's bug count by one per pop and redraws the label and bar from it. A pop beside a
 * free jar adds the jar to the victims; OnPop then restarts the cork lift, lowers the count,
 * credits the goal and launches a bug sprite. The two animations are decoration: neither changes
 * the count. The size and the count are separate, and only the size goes into the level data.
 */
#include "engine/pieces/BugsJarToken.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/FlightTweens.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kSizeKey = "bugsCount";
constexpr int kDefaultSize = 10;

void RestoreScale(const Platform::Ref<Platform::SpriteView>& held, Platform::Vec3 scale) {
    if (Platform::SpriteView* view = held.Get()) view->Node().SetLocalScale(scale);
}

}  // namespace

// Each child may be absent; its pointer then stays null, and the code that uses it tests for that.
// The cork's rest position is read here, before a lift has moved it, because every later lift and
// reset is measured from it.
void BugsJarToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        CountText = text->GetComponent<Platform::TextLabel>();
    if (Platform::SceneObject* fill = Object().FindChild("Scaler/Bar/Fill")) Slider = &fill->Node();
    if (Platform::SceneObject* cork = Object().FindChild("Scaler/Cork")) {
        Cork = cork->GetComponent<Platform::SpriteView>();
        _corkInitPos = cork->Node().LocalPosition();
    }
}

void BugsJarToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Bugs, true, true, false);
}

int BugsJarToken::ValuesLimit() const {
    return std::numeric_limits<int>::max();
}

void BugsJarToken::SetIntValue(int value) {
    _intValue = value;
    // Shrinking a jar from 10 to 4 with 7 bugs left gives 4; growing it keeps the count. The inner
    // max keeps the upper bound at 1 or more, since std::clamp needs ordered bounds.
    _count = std::clamp(_count, 1, std::max(1, _intValue));
    UpdateTextView();
}

// Takes the value as it is, without a clamp, so that OnPop can bring the count down to 0.
void BugsJarToken::SetCount(int value) {
    _count = value;
    UpdateTextView();
}

void BugsJarToken::UpdateTextView() {
    if (CountText) CountText->SetText(std::to_string(_count) + "/" + std::to_string(_intValue));
    if (Slider) {
        // 7 of 10 gives an x scale of 0.7. The casts avoid integer division, and a size of 0 shows
        // an empty bar instead of dividing by zero.
        const float progress = _intValue > 0 ? static_cast<float>(_count) / static_cast<float>(_intValue) : 0.0f;
        const Platform::Vec3 scale = Slider->LocalScale();
        Slider->SetLocalScale(Platform::Vec3(progress, scale.y, scale.z));
    }
}

JsonArgs BugsJarToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kSizeKey, _intValue);
    return args;
}

void BugsJarToken::Clear() {
    AbstractToken::Clear();
    _corkSeq.Kill();
    // Called directly as well, so the cork is back at rest even if no lift was running.
    OnCorkSequenceEnded();
    // A jar from the pool starts at the default size, not at the size of its last use.
    _intValue = kDefaultSize;
    SetCount(_intValue);
}

bool BugsJarToken::CanBeRemovedByThisPop() const {
    return _count > 1 ? false : IsFree();
}

void BugsJarToken::LoadArgsImpl(const JsonArgs& args) {
    const int* size = args.ints.get(kSizeKey);
    if (!size) return;
    SetIntValue(PieceUtils::ClampLoaded(*size, 1, ValuesLimit(), TypeName(), kSizeKey));
    // SetIntValue alone would keep an old count that fits the new size: a cleared jar at 10 loaded
    // with size 30 would show 10/30. This fills it to 30/30.
    SetCount(_intValue);
}

void BugsJarToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (IsFree()) victims.Add(this);
}

void BugsJarToken::OnPop() {
    // An empty jar ignores further hits, so the count can't go negative and the goal isn't
    // credited twice for one bug.
    if (_count <= 0) return;
    CorkPop();
    SetCount(_count - 1);
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::Bugs);
    BugFlight();
}

void BugsJarToken::OnCorkSequenceEnded() {
    if (Cork) Cork->Node().SetLocalPosition(_corkInitPos);
    _corkSeq.Reset();
}

void BugsJarToken::CorkPop() {
    if (!Cork) return;
    // A hit during a lift ends the old sequence first; otherwise two sequences would move the same
    // cork. The new one goes up for 0.45 s and back for 0.45 s.
    _corkSeq.Kill();
    Platform::SceneNode& cork = Cork->Node();
    _corkSeq = Platform::Tweens::NewSequence();
    _corkSeq.SetTarget(this)
        .Append(Platform::DOLocalMove(cork, _corkInitPos + Platform::Vec3(0, 35, -5), 0.45f)
                    .SetEase(Platform::EaseKind::OutElastic))
        .Append(Platform::DOLocalMove(cork, _corkInitPos, 0.45f).SetEase(Platform::EaseKind::InElastic))
        .OnKill(Platform::Guarded(this, [this] { OnCorkSequenceEnded(); }));
}

void BugsJarToken::BugFlight() {
    const Platform::Vec3 target = PieceUtils::FlightTarget(Quorvane::Match3::PuzzleTargetType::Bugs);
    BugsMechanicNode* node = BugsMechanicNode::Instance();
    M3Core* core = Core();
    if (!node || !core || !core->Pool || !node->Bug) return;
    Platform::SceneObject* bug = core->Pool->Spawn(node->Bug);
    if (!bug) return;
    const Platform::Vec3 at = Node().Position();
    // The bug starts at the jar's x and y but already at the goal's depth.
    bug->Node().SetPosition(Platform::Vec3(at.x, at.y, target.z));
    PieceUtils::Play(node->LidRemovalSound);
    constexpr float kFlight = 1.5f;
    Platform::Ref<Platform::SceneObject> held(bug);
    Utils::FlightTweens::DOBugFlight(bug->Node(), target, kFlight).OnKill([held] { PieceUtils::DespawnHeld(held.Get()); });
    if (Platform::SpriteView* view = PieceUtils::FirstSprite(bug)) GetScaleSeq(*view, kFlight);
}

Platform::Sequence BugsJarToken::GetScaleSeq(Platform::SpriteView& sprite, float duration) {
    // The pulse ends at scale 1, so the sprite's own scale is kept to be put back: a sprite at 0.8
    // would otherwise stay at 1 when its object is used again.
    const Platform::Vec3 scale = sprite.Node().LocalScale();
    Platform::Ref<Platform::SpriteView> held(&sprite);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOScale(sprite.Node(), Platform::Vec3(1.5f, 1.5f, 1), duration / 2)
                   .SetEase(Platform::EaseKind::InFlash))
        .Append(Platform::DOScale(sprite.Node(), Platform::Vec3(1, 1, 1), duration / 2)
                    .SetEase(Platform::EaseKind::OutFlash))
        .OnKill([held, scale] { RestoreScale(held, scale); });
    return seq;
}

}  // namespace Quorvane::Match3
