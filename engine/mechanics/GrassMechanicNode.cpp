/*
 * Tells gravity that grass tufts let tokens through, by answering two separate questions while the
 * node is enabled. Both handlers rest on the same type check and look only at the token.
 */
#include "engine/mechanics/GrassMechanicNode.h"

#include "engine/core/AbstractToken.h"

namespace Quorvane::Match3 {

std::vector<NodeField> GrassMechanicNode::Fields() {
    return {
        {"GrassToken", &GrassToken, nullptr, PoolIt{}},
        {"Snows", nullptr, &Snows, PoolIt{}},
    };
}

void GrassMechanicNode::OnEnable() {
    _hollowBelowToken = M3Gravity::HollowBelowEvent.Subscribe(
        [](M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell) {
            OnHollowBelow(response, token, cell);
        });
    _tokenHollowToken = M3Gravity::TokenHollowEvent.Subscribe(
        [](M3Gravity::EventResponse& response, AbstractToken* token) { OnTokenHollow(response, token); });
}

void GrassMechanicNode::OnDisable() {
    M3Gravity::HollowBelowEvent.Unsubscribe(_hollowBelowToken);
    M3Gravity::TokenHollowEvent.Unsubscribe(_tokenHollowToken);
    _hollowBelowToken = _tokenHollowToken = 0;
}

bool GrassMechanicNode::IsGrassToken(const AbstractToken* token) {
    // A null token is not grass, so the handlers need no check of their own.
    return token && token->Type().IsNamed("GrassToken");
}

void GrassMechanicNode::OnHollowBelow(M3Gravity::EventResponse& response, AbstractToken* token, CellController*) {
    // Only yes is ever written; for other tokens the response stays as earlier subscribers left
    // it, so several mechanics can share the event.
    if (IsGrassToken(token)) response.success = true;
}

void GrassMechanicNode::OnTokenHollow(M3Gravity::EventResponse& response, AbstractToken* token) {
    if (IsGrassToken(token)) response.success = true;
}

}  // namespace Quorvane::Match3
