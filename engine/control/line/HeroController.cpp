/*
 * Turns counted tokens into bonus pieces and card levels into attack. Each call of
 * IncBonusPorgress moves the count; at the limit it goes back to 0 and AddLineBomb trades a plain
 * token near the top of the board for the hero's piece. Attack and bonus level are worked out from
 * heroData on request, so new card data takes effect without a further call.
 */
#include "engine/control/line/HeroController.h"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "engine/control/line/LineControl.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "platform/json/Json.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3::Control {

namespace {

constexpr std::size_t kBonusCandidates = 5;

}  // namespace

// Each field's present value is the fallback, so a description may name just the keys it changes.
// Bonus may be a template name or an inline template; a value of another type leaves it as it was.
void HeroController::Configure(const Platform::Json& description) {
    Color = static_cast<TokenColor>(description.value("Color", static_cast<int>(Color)));
    if (description.contains("Bonus")) {
        const Platform::Json& bonus = description["Bonus"];
        if (bonus.is_string())
            Bonus = Platform::TemplateRegistry::FindOrLoad(bonus.get<std::string>());
        else if (bonus.is_object())
            Bonus = Platform::ObjectTemplate::FromJson(bonus);
    }
    ArrivesAtLevel = description.value("ArrivesAtLevel", ArrivesAtLevel);
    BaseAttack = description.value("BaseAttack", BaseAttack);
    if (description.contains("AttackIncrements") && description["AttackIncrements"].is_array())
        AttackIncrements = description["AttackIncrements"].get<std::vector<int>>();
}

int HeroController::GetAttack() const {
    if (!heroData || heroData->cardLevel <= 1) return BaseAttack;
    int attack = BaseAttack;
    // Step i is the rise from card level i to i + 1. With base 100, increments {10, 20} and card
    // level 6, steps 1 to 3 add 10 each and steps 4 and 5 add 20 each, giving 170.
    for (int i = 1; i < heroData->cardLevel; ++i) {
        const auto index = static_cast<std::size_t>(i / 4);
        // A designer table shorter than the card levels adds nothing past its end.
        if (index < AttackIncrements.size()) attack += AttackIncrements[index];
    }
    return attack;
}

int HeroController::BonusLevel() const {
    return heroData ? heroData->GetBonusLevel() : HeroData{}.GetBonusLevel();
}

void HeroController::IncBonusPorgress() {
    ++_bonusPorgress;
    if (_bonusPorgress >= BonusLimit) {
        // Reset before the piece is placed, so BonusPlaced listeners already see 0, and a board
        // without a candidate still uses up the full count.
        _bonusPorgress = 0;
        AddLineBomb();
    }
    BonusProgressChanged.Raise(this);
    if (LineControl* line = LineControl::Instance()) line->UpdateHeroes();
}

AbstractToken* HeroController::AddLineBomb() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!Bonus || !board) return nullptr;
    std::vector<AbstractToken*> candidates = core->GetTokensForBonusPosition(true, true, true);
    // A board with no free plain token beside a playable one gets no bonus this time; the count starts again.
    if (candidates.empty()) return nullptr;
    // A larger y is higher on the board. The stable sort keeps the core's order among tokens of
    // one row, which decides who makes the cut when a row is only partly kept.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AbstractToken* a, const AbstractToken* b) { return a->Point.y > b->Point.y; });
    const std::size_t kept = std::min(candidates.size(), kBonusCandidates);
    AbstractToken* picked =
        candidates[static_cast<std::size_t>(Platform::EngineRandom::Global().Range(0, static_cast<int>(kept)))];
    // Copied before the removal, so that picked is not read after the board has let go of it.
    const Platform::GridPoint cell = picked->Point;
    board->RemoveToken(picked);
    if (M3SoundController* sound = core->SoundController()) {
        const LineMechanicNode* node = LineMechanicNode::Instance();
        if (node && node->AddBonusSound) sound->Play(node->AddBonusSound, 1.0f);
    }
    AbstractToken* piece = board->AddByPoint(cell, Bonus, TokenColor::All, nullptr);
    if (!piece) return nullptr;
    if (auto* coloured = dynamic_cast<AbstractColorToken*>(piece)) coloured->SetColor(Color);
    if (auto* levelled = dynamic_cast<ICanChangeLevelMechanic*>(piece)) levelled->SetIntValue(BonusLevel());
    // Raised last, so listeners get the piece with its colour and level already set.
    BonusPlaced.Raise(this, piece);
    return piece;
}

std::string HeroController::GetBonusProgressText() const {
    return std::to_string(_bonusPorgress) + "/" + std::to_string(BonusLimit);
}

// Only the count restarts; the card data, and with it the attack, stays.
void HeroController::Clear() {
    _bonusPorgress = 0;
    BonusProgressChanged.Raise(this);
}

}  // namespace Quorvane::Match3::Control
