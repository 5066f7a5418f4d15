// A hero of the line mode: one per token colour, whose attack (growing with its card level) sets the damage of
// lines of that colour, and who drops its bonus piece every 16 tokens of its colour. Made from the mode's
// templates; the line control keeps the live ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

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

    // ---- fields, in declared order ----
    TokenColor Color = TokenColor::All;
    /// The line bonus piece the hero places; none for the empty hero.
    Platform::ObjectTemplate Bonus;
    int ArrivesAtLevel = 1;
    int BaseAttack = 0;
    /// Attack added per card level above 1; entry k serves levels 4k+1 .. 4k+4.
    std::vector<int> AttackIncrements;
    std::shared_ptr<HeroData> heroData;
    int _bonusPorgress = 0;

    /// Raised when the bonus progress changes (a counted token, a placed bonus, a clear).
    Platform::Event<HeroController*> BonusProgressChanged;
    /// Raised with the piece the hero has just put on the board.
    Platform::Event<HeroController*, AbstractToken*> BonusPlaced;

    int GetAttack() const;
    int BonusProgress() const { return _bonusPorgress; }
    /// The card level's bonus level, cardLevel div 4 + 1 (1 without card data).
    int BonusLevel() const;
    /// Counts one popped token of the hero's colour; the 16th places the bonus piece and starts again at 0.
    void IncBonusPorgress();
    /// Replaces one of the five highest free plain tokens with a bonus piece of the hero's colour and level.
    /// Returns the piece; none without a template or a candidate cell.
    AbstractToken* AddLineBomb();
    /// "progress/16".
    std::string GetBonusProgressText() const;
    void Clear();

    void Configure(const Platform::Json& description) override;
};

}  // namespace Quorvane::Match3::Control
