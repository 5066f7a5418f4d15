/*
 * Offers itself as a victim to each neighbouring pop, whatever its colour, then plays its effects
 * and adds one to the Cones target in OnPop.
 */
#include "engine/pieces/ConeToken.h"

#include <limits>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"

namespace Quorvane::Match3 {

void ConeToken::Init() {
    AbstractToken::Init();
    InitWithFrequencySetting();
}

void ConeToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void ConeToken::OnPop() {
    M3Core* core = Core();
    if (ConeMechanicNode* node = ConeMechanicNode::Instance()) {
        if (core && core->SoundController() && node->CrackSound) core->SoundController()->Play(node->CrackSound, 1.0f);
        if (node->WoodDebris) ShowDebrisTween(node->WoodDebris);
    }
    // Debris needs only the mechanic node, but the count and the target view need the core.
    if (!core) return;
    if (auto* values = core->PuzzleValues()) values->IncTarget(PuzzleTargetType::Cones, TokenColor::All, 1);
    core->UpdateTargetsView();
}

// The lower bound is the number of cones now on the board: five cones give 5 and no upper limit,
// and without a board it starts at 0.
std::array<int, 2> ConeToken::GetClampRange() const {
    int n = 0;
    M3Core* core = M3Core::Instance();
    if (Board* b = core ? core->Board() : nullptr)
        for (const auto& [point, token] : b->Tokens())
            if (dynamic_cast<ConeToken*>(token)) ++n;
    return {n, std::numeric_limits<int>::max()};
}

}  // namespace Quorvane::Match3
