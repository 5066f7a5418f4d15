// A hero of the line mode: one per token colour, whose attack (growing with its card level) sets the damage of
// lines of that colour. Made from the mode's templates; the line control keeps the live ones.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/TokenColor.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Control {

// The card data a hero fights with.
struct HeroData {
    int cardLevel = 0;
    int GetBonusLevel() const { return cardLevel / 4 + 1; }
};

class HeroController : public Platform::SceneComponent {
    PLATFORM_TYPE(HeroController, Platform::SceneComponent, "Quorvane.Match3.Control.HeroController")

public:
    static constexpr int BonusLimit = 16;

    TokenColor Color = TokenColor::All;
    int ArrivesAtLevel = 1;
    int BaseAttack = 0;
    /// Attack added per card level above 1; entry k serves levels 4k+1 .. 4k+4.
    std::vector<int> AttackIncrements;
    std::shared_ptr<HeroData> heroData;

    int GetAttack() const;
};

}  // namespace Quorvane::Match3::Control
