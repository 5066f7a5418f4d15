// The bar block above a battle unit (health, mana and points fills, one or two colour markers), which fades while a
// hero stands over it, and the colour marker itself, whose table also tints the unit's glows. Components of the bar
// block templates of the heroes' node; the unit instantiates one when it is set up in battle.
#pragma once

#include "engine/core/TokenColor.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
class SceneObject;
}  // namespace Platform
namespace Quorvane::Match3::Utils {
class ProgressBar;
}

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnightColorHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightColorHandler, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.VeskKnightColorHandler")

public:
    using TokenColor = Quorvane::Match3::TokenColor;

    Platform::Ref<Platform::SpriteDrawer> colorSprite;
    TokenColor color = TokenColor::All;

    TokenColor KnightColor() const { return color; }
    /// Stores the colour and tints the sprite with it.
    void SetKnightColor(TokenColor value);
    /// All white, Red #EA2311, Green #32CA2F, Blue #1362EA, Purple #843BFF, Yellow #E7C300, Orange magenta.
    static Platform::ColorRgba GetColorByTokenColor(TokenColor value);
    static Platform::ColorRgba Parse(const char* hex);

protected:
    void Awake() override;
};

class DrawOrderGroup;
class StatusItems;

class VeskKnightProgressBar : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightProgressBar, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.VeskKnightProgressBar")

public:
    Platform::Ref<Quorvane::Match3::Utils::ProgressBar> healthProgressBar;
    Platform::Ref<Quorvane::Match3::Utils::ProgressBar> manaProgressBar;  // its child sprite "BG/FG" blinks when full
    Platform::Ref<VeskKnightColorHandler> primaryColorHandler;
    Platform::Ref<VeskKnightColorHandler> secondaryColorHandler;
    Platform::Ref<Quorvane::Match3::Utils::ProgressBar> pointsBar;  // none on blocks without points
    Platform::Ref<StatusItems> statusItems;                         // left empty by the battle
    Platform::Ref<DrawOrderGroup> sortingGroup;                     // the whole block's draw order
    float hp = 0, mp = 0, points = 0;                               // the fill fractions shown last
    bool enableFloatingUp = false;  // fade to half while a hero's hit area covers the block

    static constexpr int kRaisedOrder = 20;
    static constexpr int kRestingOrder = 10;
    static constexpr float kFadedAlpha = 0.5f;

    float HP() const { return hp; }
    void SetHP(float fraction);
    float MP() const { return mp; }
    void SetMP(float fraction);
    float Points() const { return points; }
    void SetPoints(float fraction);
    /// Enemies show no points.
    void HidePoints();
    /// The mana bar's blinking sprite ("BG/FG" under the mana bar), none without a mana bar.
    Platform::SpriteDrawer* ManaBlinkSprite() const;

    /// Reads "enableFloatingUp".
    void Configure(const Platform::Json& description) override;

protected:
    // The template names its parts: "Health", "Mana", "Points" (bars), "Primary", "Secondary" (colour markers).
    void Awake() override;
    /// With enableFloatingUp: over a shape of the layer "Heroes" the block is raised to order 20 and fades to half
    /// at once; off it again, back to full alpha and order 10.
    void Update() override;

private:
    void SetAlphaOfDrawings(float alpha);
};

}  // namespace Mirelock::Battlefield::Board::Knight
