#include "engine/pieces/PinjataNutToken.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/SimpleToken.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kFlight = "CandyFlight";

// The emitted piece rests in its cell, is no longer moving, and its column and match check are due.
void OnEmittedLanded(const Platform::Ref<AbstractToken>& held, Platform::Vec3 rest) {
    AbstractToken* token = held.Get();
    M3Core* core = M3Core::Instance();
    if (!token || !core) return;
    token->Node().SetLocalPosition(rest);
    if (Board* board = core->Board()) board->ClearMovingMark(token, kFlight);
    if (auto* gravity = core->Gravity.Get()) gravity->TEST_MarkedForFallDown.insert_or_assign(token->Point.x, true);
    if (Is<AbstractColorToken>(token)) core->GoingToPopAttempt.Add(token);
}

}  // namespace

std::vector<AbstractToken*> PinjataNutToken::ListOfReadySimpleTokens() {
    std::vector<AbstractToken*> ready;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return ready;
    for (const auto& [point, token] : board->Tokens())
        if (Is<SimpleToken>(token) && token->IsFree() && !token->IsMoving()) ready.push_back(token);
    return ready;
}

void PinjataNutToken::EmitToken(const std::string& tokenName, AbstractToken* source, int max,
                                const JsonToken* jsonToken) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    std::vector<AbstractToken*> ready = ListOfReadySimpleTokens();
    if (!board || !source || ready.empty()) return;
    const int n = std::clamp(static_cast<int>(ready.size()), 1, std::max(1, max));
    Platform::Shuffle(ready);
    ready.resize(static_cast<std::size_t>(n));
    const Platform::GridPoint from = source->Point;
    const TokenColor sourceColor = source->Color();
    for (AbstractToken* chosen : ready) {
        const Platform::GridPoint cell = chosen->Point;
        board->RemoveByPoint(cell);
        AbstractToken* made = board->AddByPointForceColor(cell, tokenName, jsonToken);
        if (!made) continue;
        if (!jsonToken && Is<AbstractColorToken>(made)) made->SetColor(sourceColor);
        board->MarkAsMoving(made, kFlight);
        const Platform::Vec3 rest = made->Node().LocalPosition();
        Platform::Vec3 start = board->GetPosition(from);
        start.z = rest.z - 10.0f;
        made->Node().SetLocalPosition(start);
        Platform::Vec3 target = rest;
        target.z -= 10.0f;
        const float distance = std::hypot(rest.x - start.x, rest.y - start.y);
        const float side = static_cast<float>(std::max(1, core->Side()));
        const float duration = core->simulationDurationPerCell * distance / side;
        Platform::Ref<AbstractToken> held(made);
        Platform::DOLocalMove(made->Node(), target, duration).OnKill([held, rest] { OnEmittedLanded(held, rest); });
    }
}

}  // namespace Quorvane::Match3
