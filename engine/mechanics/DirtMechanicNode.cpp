/*
 * Ties three static dirt rules to the refill, pre-pop and collect events for as long as the node
 * is enabled. The handlers keep nothing in the node; what they share is the "Dirt" level on the
 * tokens, which a refill sets, the pre-pop step spreads through a match and the collect check
 * reads.
 */
#include "engine/mechanics/DirtMechanicNode.h"

#include "engine/control/PopTokensHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/RandomUtils.h"
#include "engine/core/SimpleToken.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

std::vector<NodeField> DirtMechanicNode::Fields() {
    return {
        {"Dirt", &Dirt, nullptr, PoolIt{}},
    };
}

void DirtMechanicNode::OnEnable() {
    if (M3Core* core = M3Core::Instance()) {
        _subscribedCore = Platform::Ref<M3Core>(core);
        _refillToken = core->TopTokenAddedEvent.Subscribe(
            [](const std::string& name, AbstractToken* token) { TryAddFlasher(name, token); });
    }
    _prePopToken = Control::PopTokensHandler::PrePopTokensEvent.Subscribe(
        [](Control::PopContext& context) { DirtMarkAllMatchedTokens(context); });
    _collectToken = SimpleToken::StopCollectableEvent.Subscribe(
        [](SimpleToken* token, M3Gravity::EventResponse& response) { StopCollectable(token, response); });
}

void DirtMechanicNode::OnDisable() {
    // The core subscribed to in OnEnable is used rather than the current instance, so the token
    // goes back to the event that issued it, or nowhere if that core is gone.
    if (M3Core* core = _subscribedCore.Get()) core->TopTokenAddedEvent.Unsubscribe(_refillToken);
    Control::PopTokensHandler::PrePopTokensEvent.Unsubscribe(_prePopToken);
    SimpleToken::StopCollectableEvent.Unsubscribe(_collectToken);
    _refillToken = _prePopToken = _collectToken = 0;
    _subscribedCore.Reset();
}

void DirtMechanicNode::TryAddFlasher(const std::string& tokenName, AbstractToken* newToken) {
    M3Core* core = M3Core::Instance();
    if (!core || !newToken) return;
    const int freq = core->GetMechanicValue("Dirt", "freq");
    // Checked before the goal is looked up, so a puzzle without dirty refills logs no warning
    // about a missing one.
    if (freq == 0) return;
    const PuzzleTargetInst* goal = nullptr;
    for (const auto& target : core->targets)
        if (target && target->Type() == PuzzleTargetType::CollectTokens) {
            // The first collect goal decides; the colour of a second one gets no dirty refills.
            goal = target.get();
            break;
        }
    if (!goal) {
        Platform::Log::Warning("No collectTokensTarget");
        return;
    }
    if (tokenName != "SimpleToken" || newToken->Color() != goal->tokenColor) return;
    // The weights are 10 for clean and freq for dirty: with freq 5 a matching token is dirty 5
    // times in 15, one in three. The throw catches a level added to MechanicLevels without a
    // weight.
    const int level = Utils::CollectionUtils::RandomUtils::Random(MechanicLevels, [freq](int mechanicLevel) {
        if (mechanicLevel == 0) return 10;
        if (mechanicLevel == 1) return freq;
        throw std::out_of_range("mechanicLevel: " + std::to_string(mechanicLevel) + " is not a dirt level");
    });
    newToken->SetLevel("Dirt", level);
}

void DirtMechanicNode::DirtMarkAllMatchedTokens(Control::PopContext& context) {
    int dirt = 0;
    for (AbstractToken* token : context.tokens)
        if (token) dirt += (*token)["Dirt"];
    // The sum is 0 only when no token is dirty, given that levels are not negative.
    if (dirt == 0 || context.IsHostBomb() || context.byPickaxe) return;
    for (AbstractToken* token : context.tokens)
        if (token && (*token)["Dirt"] == 0) token->SetLevel("Dirt", 1);
    context.events.Add("dirtMarkedAllMatchedTokens");
}

void DirtMechanicNode::StopCollectable(SimpleToken* token, M3Gravity::EventResponse& response) {
    // Success is only raised here and never cleared, so an answer already given by another
    // subscriber stands.
    if (token && (*token)["Dirt"] > 0) response.success = true;
}

}  // namespace Quorvane::Match3
