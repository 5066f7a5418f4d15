/*
 * Keeps a hidden bomb's flag, mark and saved value, and puts the bomb on the board when its
 * blocker goes. A derived OnPop sets _poppped on the last hit; the removal event then reads that
 * flag together with _bombMatch4.
 */
#include "engine/pieces/HiddenBombToken.h"

#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
constexpr const char* kBombKey = "BombMatch4";
}

void HiddenBombToken::Awake() {
    AbstractToken::Awake();
    bombMatch4Mark = Object().FindChild("Scaler/BombMark");
}

void HiddenBombToken::OnEnable() {
    AbstractToken::OnEnable();
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { OnRemovedFromModel(); });
}

void HiddenBombToken::OnDisable() {
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    _removedToken = 0;
    AbstractToken::OnDisable();
}

void HiddenBombToken::SetBombMatch4(int value) {
    _bombMatch4 = value;
    UpdateView();
}

void HiddenBombToken::UpdateView() {
    if (bombMatch4Mark) bombMatch4Mark->SetActive(_bombMatch4 > 0);
}

void HiddenBombToken::Clear() {
    AbstractToken::Clear();
    _poppped = false;
    // Set directly, without a redraw; the derived Clear methods redraw through their level setters
    // afterwards.
    _bombMatch4 = 0;
}

void HiddenBombToken::LoadBomb(const JsonArgs& args) {
    const int* bomb = args.ints.get(kBombKey);
    SetBombMatch4(bomb ? PieceUtils::ClampLoaded(*bomb, 0, 1, TypeName(), kBombKey) : 0);
}

void HiddenBombToken::WriteBomb(JsonArgs& args) const {
    // No key is written without a bomb, which LoadBomb reads back as 0.
    if (_bombMatch4 > 0) args.ints.insert_or_assign(kBombKey, 1);
}

void HiddenBombToken::OnRemovedFromModel() {
    // A removal without a last hit, or without a bomb, leaves the cell as it is.
    if (!_poppped || _bombMatch4 <= 0) return;
    if (Board* board = PieceUtils::CoreBoard()) board->AddByPoint(Point, "BombMatch4");
}

}  // namespace Quorvane::Match3
