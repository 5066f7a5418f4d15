/*
 * Ties a scenario's script and its pop flag to two static events for as long as the component is
 * enabled. The set-up event starts the derived Script(), and a popped token raises isPopped.
 */
#include "game/story/BattleStoryScenario.h"

#include <utility>

#include "engine/core/AbstractToken.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"

namespace Mirelock::VeskStory {

using Quorvane::Match3::AbstractToken;

void BattleStoryScenario::OnSetUp() {
    _script = StartRoutine(Script());
}

void BattleStoryScenario::OnPopped(AbstractToken*) {
    isPopped = true;
}

void BattleStoryScenario::OnEnable() {
    _setUpToken = Battlefield::VeskKnightsWaveHandler::SetUpEvent.Subscribe([this] { OnSetUp(); });
    if (ListensToPops())
        _popToken = AbstractToken::TokenPoppedEvent.Subscribe([this](AbstractToken* token) { OnPopped(token); });
}

void BattleStoryScenario::OnDisable() {
    Battlefield::VeskKnightsWaveHandler::SetUpEvent.Unsubscribe(std::exchange(_setUpToken, 0));
    // The token is still 0 if ListensToPops() was false on enabling.
    if (_popToken) AbstractToken::TokenPoppedEvent.Unsubscribe(std::exchange(_popToken, 0));
}

}  // namespace Mirelock::VeskStory
