/*
 * Turns some refilled plain tokens into flashers: while enabled, it hears of each token added at
 * the top and draws level 0 or 1 by weight.
 */
#include "engine/mechanics/FlasherMechanicNode.h"

#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/RandomUtils.h"

namespace Quorvane::Match3 {

std::vector<NodeField> FlasherMechanicNode::Fields() {
    return {
        {"Flasher", &Flasher, nullptr, PoolIt{}},
    };
}

void FlasherMechanicNode::OnEnable() {
    if (M3Core* core = M3Core::Instance()) {
        // The event belongs to this core object, so OnDisable must unsubscribe from the same one,
        // if it still exists.
        _subscribedCore = Platform::Ref<M3Core>(core);
        _refillToken = core->TopTokenAddedEvent.Subscribe(
            [](const std::string& name, AbstractToken* token) { TryAddFlasher(name, token); });
    }
}

void FlasherMechanicNode::OnDisable() {
    if (M3Core* core = _subscribedCore.Get()) core->TopTokenAddedEvent.Unsubscribe(_refillToken);
    _refillToken = 0;
    _subscribedCore.Reset();
}

int FlasherMechanicNode::GetFlasherWeight(int flasherLevel) {
    M3Core* core = M3Core::Instance();
    const int freq = core ? core->GetMechanicValue("Flasher", "freq") : 0;
    if (flasherLevel == 1) return freq;
    // With freq 5 and 4 colours the weights are 5 for a flasher and 45 for none, about one token
    // in ten.
    if (flasherLevel == 0) return freq + (core ? core->colors : 0) * 10;
    throw std::out_of_range("flasherLevel: " + std::to_string(flasherLevel) + " is not a flasher level");
}

void FlasherMechanicNode::TryAddFlasher(const std::string& tokenName, AbstractToken* newToken) {
    // Other kinds of token are left without a draw.
    if (!newToken || tokenName != "SimpleToken") return;
    newToken->SetLevel("Flasher", Utils::CollectionUtils::RandomUtils::Random(FlasherLevels, GetFlasherWeight));
}

}  // namespace Quorvane::Match3
