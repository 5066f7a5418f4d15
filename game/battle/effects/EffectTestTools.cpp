/*
 * Hand-operated triggers for trying out attacks and swooshes: each component polls the current
 * input in its own Update and, on a fresh press, passes the work to a controller, a swoosh or a
 * tween.
 */
#include "game/battle/effects/EffectTestTools.h"

#include "game/battle/effects/Swooshes.h"
#include "game/battle/unit/AnimController.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

void KeyboardInput1::Update() {
    ::AnimController* controller = AnimController.Get();
    if (!controller) return;
    const Platform::Input& input = Platform::Input::Current();
    if (input.GetKeyDown(AttackKey))
        controller->PlayAttack(AttackTarget.Get());
    else if (input.GetKeyDown(Attack2Key))
        controller->PlayAttack2(AttackTarget.Get());
    else if (input.GetKeyDown(Attack3Key))
        controller->PlayAttack3(AttackTarget.Get());
}

void SwooshTriggerTest::Update() {
    if (!Platform::Input::Current().GetMouseButtonDown(0)) return;
    RangedSwoosh* swoosh = _rangedSwoosh.Get();
    Platform::SceneObject* target = _target.Get();
    if (swoosh && target) swoosh->PlaySwoosh(target->Node().Position(), 0);
}

void TransRightVec::Update() {
    if (!Platform::Input::Current().GetKeyDown(Platform::KeyCode::L)) return;
    Platform::SceneNode& node = Node();
    // A mirrored node slides the other way: with a right axis of (1, 0, 0), an x scale of 1 ends
    // one unit lower in x, an x scale of -1 one unit higher.
    const float facing = node.LocalScale().x < 0.0f ? -1.0f : 1.0f;
    Platform::DOMove(node, node.Position() - node.Right() * facing, kSlideTime).SetEase(Platform::EaseKind::OutCubic);
}
