/*
 * Keeps the snow level of one token and turns it into a layer picture and an outline. A pop lowers
 * the level, and a view update rebuilds the picture at once but queues the outline on the snow
 * node, which later calls back UpdateSnowBorders. Since an outline depends on neighbouring snow,
 * changes in level or position also refresh the tokens around. Grass tufts take part in the levels
 * but have no outline.
 */
#include "engine/mechanics/SnowIntMechanic.h"

#include <cstddef>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/mechanics/GrassMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/OverlayParts.h"
#include "engine/mechanics/SnowBordersHandler.h"
#include "engine/mechanics/SnowMechanicNode.h"
#include "engine/pieces/SnowToken.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

const std::string kPart = "snow";

}  // namespace

SnowIntMechanic::SnowIntMechanic(AbstractToken* token) : AbstractTokenIntMechanic(token) {
    // Without a token there is no outline handler and no subscription, which is why later methods
    // test for both.
    if (!token) return;
    _snowBordersHandler = std::make_unique<SnowBordersHandler>(token);
    _tokenEvents.Add(
        token->VisualPositionChangedEvent,
        [this](bool self, bool around, const std::vector<GridPoint>& points) { UpdateVisual(self, around, points); });
    if (!IsGrass()) _tokenEvents.Add(token->UpdateConnectedToolbarEvent, [] { TokenOnUpdateConnectedToolbarEvent(); });
}

void SnowIntMechanic::TokenOnUpdateConnectedToolbarEvent() {
    for (bool creature : {false, true})
        MechanicPalette::TokenTile("SnowToken", [creature](AbstractToken* token) {
            if (!token) return;
            token->SetLevel("Snow", 1);
            if (auto* heap = As<AbstractSnowToken>(token)) {
                // The creature flag is set before the redraw so that the new picture can take it
                // into account.
                heap->SetHasBlackie(creature);
                heap->UpdateSnowView();
            }
        });
    MechanicPalette::MechOnToken("Snow");
}

SnowIntMechanic::~SnowIntMechanic() {
    // The node queues raw pointers, so the overlay must leave the queue before it is destroyed, or
    // the next Update would call a dead object.
    if (SnowMechanicNode* node = SnowMechanicNode::_instance.Get()) node->Forget(this);
}

bool SnowIntMechanic::IsGrass() const {
    return Token && Token->Type().IsNamed("GrassToken");
}

// The limit is exclusive: 4 allows levels 0 to 3, and 3 allows 0 to 2.
int SnowIntMechanic::ValuesLimit() const {
    return IsGrass() ? 3 : 4;
}

bool SnowIntMechanic::IsSnowToken() const {
    return Token && Token->Type().IsNamed("SnowToken");
}

// False also for a token that is no snow piece at all, so UpdateSnowView treats snow over an
// ordinary token like snow with a creature.
bool SnowIntMechanic::IsEmptySnow() const {
    const auto* piece = As<const ISnowPiece>(Token);
    return piece && !piece->HasBlackie();
}

// With two layers, the first pop leaves level 1 and returns false, so the token is kept; the
// second leaves 0 and returns true. A token without snow returns true at once, with no sound or
// debris.
bool SnowIntMechanic::OnPop() {
    if (_intValue <= 0) return true;
    M3Core* core = M3Core::Instance();
    SnowMechanicNode* node = SnowMechanicNode::Instance();
    if (core && core->SoundController() && node) core->SoundController()->Play(node->SnowCrack, 1.0f);
    Hit();
    if (Token && node) Token->ShowDebrisTween(node->DebrisSnow);
    if (_intValue == 0 && core && Token) core->GoingToPopAttempt.Add(Token);
    if (!IsGrass()) {
        UpdateSnowBorders();
        // Forced, because after the last layer the level is 0 and an unforced call would return
        // early, leaving the neighbours without their new edge on this side.
        UpdateSnowBordersAround(true);
    }
    // Unlike the other layers, snow lets the pop through once its last layer is gone.
    return _intValue == 0;
}

void SnowIntMechanic::UpdateMechanicView() {
    UpdateSnowView();
    if (SnowMechanicNode* node = SnowMechanicNode::Instance()) node->AddForSnowBordersUpdate(this);
}

void SnowIntMechanic::UpdateSnowView() {
    if (!Token) return;
    const std::vector<Platform::ObjectTemplate>* templates = nullptr;
    float z = -0.3f;
    // Three cases: empty snow on grass uses the grass node's list, another empty snow piece uses
    // Snows almost level with the token, and everything else uses SnowsBanks further forward.
    if (IsEmptySnow() && IsGrass()) {
        if (GrassMechanicNode* grass = GrassMechanicNode::Instance()) templates = &grass->Snows;
        z = -0.2f;
    } else if (SnowMechanicNode* node = SnowMechanicNode::Instance()) {
        templates = IsEmptySnow() ? &node->Snows : &node->SnowsBanks;
        if (IsEmptySnow()) z = -0.0003f;
    }
    // Rebuilt on every update: a level never reuses the part of another.
    OverlayParts::Remove(*Token, kPart);
    // At level 0 the old part has just been removed and nothing replaces it.
    if (_intValue <= 0 || !templates) return;
    // Level 1 is the first template, index 0. A level beyond the list shows no part.
    const auto index = static_cast<std::size_t>(_intValue - 1);
    if (index < templates->size()) OverlayParts::Show(*Token, kPart, (*templates)[index], z);
}

void SnowIntMechanic::UpdateSnowBorders() {
    if (IsGrass() || !_snowBordersHandler) return;
    _snowBordersHandler->UpdateBorders();
}

void SnowIntMechanic::UpdateSnowBordersAround(bool force) {
    if (IsGrass() || !Token) return;
    UpdateSnowBordersAround(Token->Point, force);
}

void SnowIntMechanic::UpdateSnowBordersAround(GridPoint point, bool force) {
    // A token without snow normally has no effect on its neighbours' outlines; force is for the
    // moment its snow has just gone.
    if (!force && _intValue == 0) return;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const auto& directions = AbstractToken::directions;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const GridPoint side = point + directions[i];
        UpdateSnowBordersOf(board->GetToken(side));
        // Adding the next direction reaches the diagonal: up plus right gives the upper right
        // cell. Corners depend on these cells too, and the modulo pairs the last direction with
        // the first.
        UpdateSnowBordersOf(board->GetToken(side + directions[(i + 1) % directions.size()]));
    }
}

void SnowIntMechanic::UpdateSnowBordersOf(AbstractToken* token) {
    if (!token || (*token)["Snow"] <= 0 || token->IsMoving()) return;
    if (auto* snow = dynamic_cast<SnowIntMechanic*>(token->TryGetMechanic("Snow"))) snow->UpdateSnowBorders();
}

void SnowIntMechanic::UpdateVisual(bool isUpdateSelf, bool isUpdateAround, const std::vector<GridPoint>& points) {
    if (isUpdateSelf) UpdateSnowBorders();
    if (isUpdateAround) UpdateSnowBordersAround(false);
    // Only the first point is used; it refreshes the tokens around that cell instead of around the
    // token's own place.
    if (!points.empty()) UpdateSnowBordersAround(points.front(), false);
}

void SnowIntMechanic::Toggle() {
    int level = (_intValue + 1) % 4;
    // From level 3 the cycle gives 0, which a heap turns into 1 while other tokens become bare.
    if (IsSnowToken() && level < 1) level = 1;
    SetIntValue(level);
    M3Core::MarkEditorDirty();
}

void SnowIntMechanic::Clear() {
    // The level drops first, so that the redraws below find no snow and take the layer and outline
    // away. The subscriptions end last, and later position events no longer reach this overlay.
    _intValue = 0;
    UpdateMechanicViewImmediate();
    UpdateSnowBorders();
    _tokenEvents.Clear();
}

void SnowIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    // Loaded levels are held to 0..2 on grass and 0..3 elsewhere, which keeps them within
    // ValuesLimit.
    _intValue = OverlayArgs::Clamp(_intValue, 0, ValuesLimit() - 1, MechanicKey(), Token);
}

}  // namespace Quorvane::Match3
