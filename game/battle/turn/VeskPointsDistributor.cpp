#include "game/battle/turn/VeskPointsDistributor.h"

#include "engine/core/AbstractToken.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::Battlefield {

using Board::Knight::VeskKnight;
using Quorvane::Match3::TokenColor;

void VeskPointsDistributor::OnEnable() {
    _popToken = Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Subscribe(
        [this](Quorvane::Match3::Control::PopContext& context) { OnPopTokens(context); });
    _turnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { ++count; });
}

void VeskPointsDistributor::OnDisable() {
    Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Unsubscribe(_popToken);
    PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_turnToken);
}

void VeskPointsDistributor::Clear() {
    pointsMap.clear();
    mpMap.clear();
}

void VeskPointsDistributor::Init() {
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (!waves) return;
    for (VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights)) {
        pointsMap.try_emplace(knight, 0.0f);
        mpMap.try_emplace(knight, 0.0f);
    }
}

void VeskPointsDistributor::OnPopTokens(Quorvane::Match3::Control::PopContext& context) {
    if (context.tokens.Empty()) return;
    Quorvane::Match3::AbstractToken* first = context.tokens[0];
    const TokenColor firstColor = first ? first->Color() : TokenColor::All;
    if (first && firstColor != TokenColor::All && !disableArrows && FireArrow)
        if (auto save = App::Json::Persistence::Save(); save && save->GetArrowJsonByTokenColor(firstColor))
            FireArrow(first->Point, firstColor);
    Init();
    if (const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get())
        for (VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights)) {
            const Board::Knight::Weapon::VeskWeapon* weapon = knight->weaponInst.Get();
            if (!weapon) continue;
            for (Quorvane::Match3::AbstractToken* token : context.tokens)
                if (token) weapon->ScorePointsByTokenColor(token->Color(), pointsMap, mpMap);
        }
    totalTokens += static_cast<int>(context.tokens.Count());
    avgTokens = static_cast<float>(totalTokens) / static_cast<float>(count);
    Platform::Log::Info("it: " + std::to_string(count) + " avg:" + Platform::FormatFloat(avgTokens));
}

void ColorDustHandler::OnEnable() {
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] { Clear(); });
}

void ColorDustHandler::OnDisable() {
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
}

}  // namespace Mirelock::Battlefield
