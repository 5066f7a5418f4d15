/*
 * Serves the arrow both as a card, whose equipping and storing go through the save, and as a shot,
 * which PrepareToAttack readies on the same object.
 */
#include "game/battle/cards/ArrowCard.h"

#include <nlohmann/json.hpp>

#include "game/battle/spell/ShotPaths.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Cards {

void VeskArrowGlow::SetColor(Platform::ColorRgba color) {
    Awake();  // a glow that has never been shown has not woken yet
    for (auto& ref : renderers)
        if (Platform::SpriteDrawer* sprite = ref.Get()) {
            // Each sprite's own alpha is read back first, so soft edges or faint layers keep their
            // strength under the new tint.
            const float alpha = sprite->Color().a;
            sprite->SetColor({color.r, color.g, color.b, alpha});
        }
}

// Returns at once when the list is filled, so SetColor's direct call and the regular wake-up do
// not add the sprites twice.
void VeskArrowGlow::Awake() {
    if (!renderers.empty()) return;
    for (auto* sprite : Object().GetComponentsInChildren<Platform::SpriteDrawer>(true)) renderers.emplace_back(sprite);
}

void VeskArrow::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    App::Json::Persistence::Save()->EquipArrow(holder);
}

// The object name is what identifies the arrow in the save.
void VeskArrow::AddWeaponToSave() {
    App::Json::Persistence::Save()->AddArrow(Object().Name());
    App::Json::Persistence::Commit();
}

void VeskArrow::PrepareToAttack(Quorvane::Match3::TokenColor tokenColor) {
    // An arrow prepared a second time keeps the check it already has.
    if (!Object().GetComponent<Board::Spell::Projectile::OnScreenProjectile>())
        Object().AddComponent<Board::Spell::Projectile::OnScreenProjectile>();
    if (auto* collider = Object().GetComponent<Platform::Collider2D>()) {
        // The shape and the component have separate switches, and both are turned on.
        collider->Shape().enabled = true;
        collider->SetEnabled(true);
    }
    if (VeskArrowGlow* shine = glow.Get()) {
        // Tinted before it is shown, so the glow does not appear in an earlier shot's colour.
        shine->SetColor(Board::Knight::VeskKnightColorHandler::GetColorByTokenColor(tokenColor));
        shine->Object().SetActive(true);
    }
}

void VeskArrow::Configure(const Platform::Json& d) {
    // The present value is passed along as the fallback for a missing key.
    desc = UI::ReadText(d, "desc", desc);
    _glowPath = UI::ReadText(d, "glow", _glowPath);
}

void VeskArrow::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
    if (!_glowPath.empty()) UI::ResolveRef(glow, Object(), _glowPath);
}

}  // namespace Mirelock::Battlefield::Cards
