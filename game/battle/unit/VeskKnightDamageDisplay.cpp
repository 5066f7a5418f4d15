/*
 * Shows one hit on a unit: a pooled damage number, a burst of blood and a separate label that can
 * carry the attacker's icon. PlayTakeDamageAnimations picks a slot, places the number there and
 * then marks the slot as taken, while Update counts the cooldowns down each frame. The slots
 * spread quick successive hits so that their numbers don't cover each other.
 */
#include "game/battle/unit/VeskKnightDamageDisplay.h"

#include <algorithm>

#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

void VeskKnightDamageDisplay::Start() {
    // A controller assigned beforehand is kept; otherwise the one of the VeskKnight on the same
    // object is used.
    if (!animController)
        if (auto* unit = Object().GetComponent<VeskKnight>()) animController = unit->animController;
    positionCooldowns = {0, 0, 0};
}

void VeskKnightDamageDisplay::Update() {
    const float dt = Platform::FrameClock::DeltaTime();
    // Clamped at 0, so a finished cooldown rests there and its slot counts as free.
    for (float& cooldown : positionCooldowns)
        if (cooldown > 0) cooldown = std::max(0.0f, cooldown - dt);
}

int VeskKnightDamageDisplay::GetFreePositionIndex() const {
    // Hits at 0, 0.1, 0.2 and 0.3 s take slots 0, 1, 2 and 0 again: at the fourth, all three are
    // still cooling down, so the number overlaps the first and slot 0 starts a new 0.7 s.
    for (int i = 0; i < static_cast<int>(positionCooldowns.size()); ++i)
        if (positionCooldowns[static_cast<std::size_t>(i)] <= 0) return i;
    return 0;
}

Platform::Vec3 VeskKnightDamageDisplay::GetPositionByIndex(int index) const {
    const AnimController* controller = animController.Get();
    // Without a controller the unit's own position serves as the origin.
    const Platform::Vec3 o = controller ? controller->DamageTextOrigin().Position() : Node().Position();
    switch (index) {
        case 1:
            return o + Platform::Vec3(50.0f, 62.5f, 0.0f);
        case 2:
            return o + Platform::Vec3(-62.5f, 50.0f, 0.0f);
        default:
            return o;
    }
}

void VeskKnightDamageDisplay::SetCooldown(int index) {
    // An index outside the array is ignored.
    if (index >= 0 && index < static_cast<int>(positionCooldowns.size()))
        positionCooldowns[static_cast<std::size_t>(index)] = kCooldown;
}

void VeskKnightDamageDisplay::PlayTakeDamageAnimations(int damage, Platform::SceneObject* icon,
                                                       Platform::SceneObject* attacker) {
    auto* texts = Texts::TextsNode::Instance();
    AnimController* controller = animController.Get();
    // Chosen once and used both for the position and for the cooldown; asking again after
    // SetCooldown would give another slot.
    const int slot = GetFreePositionIndex();
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    // Only the pooled number depends on this test. The slot is marked as taken and the blood
    // spawned even when no number could be made.
    if (texts && texts->damageNumberText2 && pool) {
        if (Platform::SceneObject* number = pool->Spawn(texts->damageNumberText2)) {
            number->Node().SetPosition(GetPositionByIndex(slot));
            if (controller) number->Node().SetRotationZ(controller->DamageTextOrigin().RotationZ());
            // The number's own animation sets the text when present; a plain label is the
            // fallback.
            if (auto* animation = number->GetComponent<Texts::CombatNumbersAnimation>())
                animation->SetText(std::to_string(damage));
            else if (auto* label = number->GetComponentInChildren<Platform::TextLabel>())
                label->SetText(std::to_string(damage));
        }
    }
    SetCooldown(slot);
    if (controller) controller->SpawnBlood(attacker ? &attacker->Node() : nullptr);
    if (!texts || !texts->damageNumberText) return;
    Platform::SceneObject* origin = controller ? &controller->DamageTextOrigin().Object() : &Object();
    Platform::SceneObject* labelObject =
        Platform::Engine::Instance().Instantiate(texts->damageNumberText, origin->Node().Position());
    labelObject->Node().SetRotationZ(origin->Node().RotationZ());
    // A copy of the icon is shown and faded, so the caller's object stays as it was. Without an
    // icon or an "IconCenter" the label simply has none.
    if (icon)
        if (Platform::SceneObject* iconCenter = labelObject->FindDescendant("IconCenter")) {
            Platform::SceneObject* shown = Platform::Engine::Instance().InstantiateCopy(*icon, iconCenter);
            shown->Node().SetLocalScale(0.01f);
            Quorvane::Match3::Utils::FadeUtils::DOFadeTransform(*shown, 0.0f, 0.2f, 0.75f);
        }
    if (auto* label = labelObject->GetComponentInChildren<Platform::TextLabel>()) {
        // The label's text is cleared; the digits come from the pooled number above.
        label->SetText("");
        label->Node().SetLocalScale(100.0f);
        // A draw of 0 enlarges the font by half, for example from 40 to 60.
        if (Platform::Random::Range(0, 4) == 0) label->SetFontSize(label->FontSize() * 1.5f);
    }
}

}  // namespace Mirelock::Battlefield::Board::Knight
