// The arrow card: a card of the inventory that goes into one of the five colour slots, and in battle the shot that
// the points send at the enemy, tinted for its token colour. Components on the arrow card templates; the card views
// read the card part, the projectile factory readies the shot part.
#pragma once

#include <string>
#include <vector>

#include "game/battle/spell/ShotFactory.h"
#include "game/shell/CardHandles.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
}

namespace Mirelock::Battlefield::Cards {

// The glow around a flying arrow: its sprites take the colour of the shot.
class VeskArrowGlow : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskArrowGlow, Platform::SceneComponent, "Mirelock.Battlefield.Cards.VeskArrowGlow")

public:
    std::vector<Platform::Ref<Platform::SpriteDrawer>> renderers;

    /// Tints every sprite, keeping each one's alpha.
    void SetColor(Platform::ColorRgba color);

protected:
    /// Without a list: every sprite under the glow.
    void Awake() override;
};

class VeskArrow : public Platform::SceneComponent,
                  public UI::CardUI::IVeskCard,
                  public Board::Spell::Projectile::IArrowShot {
    PLATFORM_TYPE(VeskArrow, Platform::SceneComponent, "Mirelock.Battlefield.Cards.VeskArrow")

public:
    Platform::Ref<UI::CardUI::Stats> stats;  // the template's own when not set
    std::string desc;
    Platform::Ref<VeskArrowGlow> glow;

    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    /// The object name.
    std::string Title() const override { return Object().Name(); }
    std::string Desc() const override { return desc; }
    /// Into the arrow slot of the handle's slot key.
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    std::string Name() const override { return Object().Name(); }

    /// A new record of this arrow in the save, committed.
    void AddWeaponToSave();
    /// The shot before it flies: an on-screen check, its collider on, the glow tinted for the token colour and shown.
    void PrepareToAttack(Quorvane::Match3::TokenColor tokenColor) override;

    // Template fields: "desc", "glow" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _glowPath;
};

// Marks a compact arrow view (a slot cell's small arrow picture).
class ArrowCompactView : public Platform::SceneComponent {
    PLATFORM_TYPE(ArrowCompactView, Platform::SceneComponent, "Mirelock.Battlefield.Cards.ArrowCompactView")
};

}  // namespace Mirelock::Battlefield::Cards
