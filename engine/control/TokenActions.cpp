/*
 * Changes the current board's model for the line mode's do and undo steps. The board is looked up
 * through the core at every step, so without a core or board a step leaves the board as it was. A
 * swap exchanges two cells and snaps both tokens into place. Turning a bomb replaces it with its
 * inverted kind, so doing and undoing run the same code.
 */
#include "engine/control/TokenActions.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/NewPuzzleJson.h"

namespace Quorvane::Match3::Control {

namespace {
Quorvane::Match3::Board* CurrentBoard() {
    M3Core* core = M3Core::Instance();
    return core ? core->Board() : nullptr;
}
}  // namespace

void SwapTokenAction::Swap(Platform::GridPoint p1, Platform::GridPoint p2) {
    Quorvane::Match3::Board* board = CurrentBoard();
    if (!board) return;
    AbstractToken* a = board->GetToken(p1);
    AbstractToken* b = board->GetToken(p2);
    if (!a || !b) return;
    board->SwapTokensInModel(a, b);
    a->ResetTokenPosition();
    b->ResetTokenPosition();
}

void SwapTokenAction::Undo() {
    // Fewer than two listed tokens leave nothing to undo. A list ending in X, Y comes back ending
    // in Y, X, and Y is the token put up.
    if (!_tokens || _tokens->Count() < 2) return;
    AbstractToken* a = _tokens->Item(_tokens->Count() - 1);
    _tokens->Remove(a);
    AbstractToken* b = _tokens->Item(_tokens->Count() - 1);
    _tokens->Remove(b);
    Swap(_p2, _p1);
    _tokens->Add(a);
    _tokens->Add(b);
    if (PutUp) PutUp(a);
}

void RotateBombAction::Toggle() {
    Quorvane::Match3::Board* board = CurrentBoard();
    if (!board) return;
    AbstractToken* token = board->GetToken(_point);
    auto* invertible = dynamic_cast<IInvertibleToken*>(token);
    if (!invertible) return;
    const std::string inverted = invertible->InvertedTokenName();
    if (inverted.empty()) return;
    // Taken before the removal, because the replacement loads these arguments afterwards.
    const JsonToken saved = token->ToJson();
    board->RemoveByPoint(_point);
    AbstractToken* made =
        board->AddByPoint(_point, M3Templates::Instance().GetTokenByName(inverted), std::nullopt, nullptr);
    if (made && saved.args) made->LoadArgs(&*saved.args);
}

bool Comparer::operator()(const Pair& a, const Pair& b) const {
    return a.first.one == b.first.one && a.first.direction == b.first.direction && a.first.list == b.first.list &&
           a.first.count == b.first.count;
}

std::size_t Comparer::operator()(const Pair& p) const {
    const auto& r = p.first;
    std::size_t h = std::hash<int>()(r.one.x);
    // The list is left out: moves differing in it alone collide, and the equality test separates
    // them.
    for (int v : {r.one.y, r.direction.x, r.direction.y, r.count}) h = h * 31u + std::hash<int>()(v);
    return h;
}

}  // namespace Quorvane::Match3::Control
