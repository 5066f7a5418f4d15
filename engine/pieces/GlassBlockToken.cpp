/*
 * Hosts a bobber on a pad that itself stays put. The bobber is a child object made on first
 * demand, and pops, moves, level data and page keys are passed on to it. Calls that may need a new
 * one go through Bobber(); the others read the stored pointer and leave a pad without one alone.
 * When the pad's shown position changes, the water borders and the cell's lily view are redrawn.
 */
#include "engine/pieces/GlassBlockToken.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/pieces/BobberBehaviour.h"
#include "engine/pieces/LilyPadWater.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

const Platform::Vec3 kBobberPosition(0.0f, 47.9f, -0.1f);

void RefreshLilly(GlassBlockToken& pad) {
    if (Board* b = pad.board(); b && b->HasCells())
        if (CellController* cell = b->GetCell(pad.Point)) cell->UpdateLillyPad();
}

}  // namespace

// Makes the view once and returns the same one afterwards. It can return null, so callers test the
// result.
BobberBehaviour* GlassBlockToken::Bobber() {
    if (_bobberBehaviour) return _bobberBehaviour;
    if (!Platform::Engine::Exists()) return nullptr;
    Platform::SceneObject* made = nullptr;
    const Platform::ObjectTemplate templ = LilyPadWater::Bobber();
    M3Core* core = Core();
    // The pool is preferred; without one the template is instantiated directly, and without a
    // template a bare object is made.
    if (templ && core && core->Pool)
        made = core->Pool->Spawn(templ);
    else if (templ)
        made = Platform::Engine::Instance().Instantiate(templ);
    else
        // Without the water feature's view the bobber still keeps its colour and moves.
        made = Platform::Engine::Instance().CreateObject("Bobber");
    if (!made) return nullptr;
    Platform::SceneObject* scaler = Object().FindChild("Scaler");
    made->SetParent(scaler ? scaler : &Object(), false);
    // Set after the parent, as the position is relative to it.
    made->Node().SetLocalPosition(kBobberPosition);
    _bobberBehaviour = made->GetComponent<BobberBehaviour>();
    // A template may already carry the behaviour; the bare object does not, so it is added here.
    if (!_bobberBehaviour) _bobberBehaviour = made->AddComponent<BobberBehaviour>();
    _bobberBehaviour->hostToken = this;
    _bobberBehaviour->SetBobberColor(TokenColor::All);
    return _bobberBehaviour;
}

bool GlassBlockToken::HasBobber() const {
    // Having the view is not the same as having a bobber: the object stays after a clear or a
    // removal, so the behaviour is asked as well.
    return _bobberBehaviour && _bobberBehaviour->HasBobber();
}

bool GlassBlockToken::IsEmpty() const {
    // A duck alone also makes the pad occupied, even when no bobber view was ever made.
    return !HasBobber() && (*this)["RubberDuck"] == 0;
}

void GlassBlockToken::AddBobber() {
    if (BobberBehaviour* bobber = Bobber()) bobber->AddBobber();
}

void GlassBlockToken::RemoveBobber() {
    // Reads the pointer directly, since going through Bobber() would create a view just to empty
    // it.
    if (_bobberBehaviour) _bobberBehaviour->RemoveBobber();
}

// ---- board ---------------------------------------------------------------------------------------------------

void GlassBlockToken::OnEnable() {
    AbstractToken::OnEnable();
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveCompleted(source); });
    _visualToken = VisualPositionChangedEvent.Subscribe(
        [this](bool, bool, const std::vector<Platform::GridPoint>&) { UpdateVisual(); });
    _paletteToken = UpdateConnectedToolbarEvent.Subscribe([] { LilyPadWater::PaletteTiles(); });
}

void GlassBlockToken::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    VisualPositionChangedEvent.Unsubscribe(_visualToken);
    UpdateConnectedToolbarEvent.Unsubscribe(_paletteToken);
    _moveToken = _visualToken = _paletteToken = 0;
    AbstractToken::OnDisable();
}

void GlassBlockToken::OnMoveCompleted(const std::string& source) {
    if (_bobberBehaviour) _bobberBehaviour->OnMoveCompleted(source);
}

void GlassBlockToken::UpdateVisual() {
    Board* b = board();
    // The position can change before the cells exist or while the point has no cell; there is
    // nothing to redraw then.
    if (!b || !b->HasCells() || !b->GetCell(Point)) return;
    LilyPadWater::RedrawBorders();
    RefreshLilly(*this);
}

void GlassBlockToken::Clear() {
    AbstractToken::Clear();
    // The view is reset, not destroyed, so the pad's next use finds it ready.
    if (_bobberBehaviour) _bobberBehaviour->ResetBobber();
}

void GlassBlockToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    // The pad never adds itself to the victims; what happens to them is left to the bobber. The
    // lily view is refreshed either way.
    if (HasBobber()) _bobberBehaviour->OnNeighbourPop(popped, victims);
    RefreshLilly(*this);
}

void GlassBlockToken::OnPop() {
    if (HasBobber()) _bobberBehaviour->OnPop();
}

// ---- level file and editor -----------------------------------------------------------------------------------

JsonArgs GlassBlockToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    // The bobber writes into the pad's own record, so both are saved together and LoadArgsImpl()
    // can hand the whole record back.
    if (_bobberBehaviour) _bobberBehaviour->GetArgs(args);
    return args;
}

void GlassBlockToken::LoadArgsImpl(const JsonArgs& args) {
    // Returning before Bobber() keeps a pad with no stored numbers from creating a view.
    if (args.ints.empty()) return;
    if (BobberBehaviour* bobber = Bobber()) bobber->LoadArgsImpl(args);
}

void GlassBlockToken::RunOnEditorInsert() {
    AbstractToken::RunOnEditorInsert();
    Board* b = board();
    CellController* cell = b && b->HasCells() ? b->GetCell(Point) : nullptr;
    // A pad needs water beneath it, so the cell gets some if it has none; existing water keeps its
    // level. The level is set first so that the lookup below can find the new mechanic.
    if (cell && !cell->ContainsMechanic("ArrowCell")) {
        cell->SetLevel("ArrowCell", 1);
        if (IMechanic* water = cell->TryGetMechanic("ArrowCell")) water->RunOnEditorInsert();
    }
    if (HasBobber()) _bobberBehaviour->RunOnEditorInsert();
}

void GlassBlockToken::OnPageUp() {
    // Creates the view if needed, so the page keys also work on a pad that never had a bobber.
    if (BobberBehaviour* bobber = Bobber()) bobber->OnPageUp();
}

void GlassBlockToken::OnPageDown() {
    if (BobberBehaviour* bobber = Bobber()) bobber->OnPageDown();
}

void GlassBlockToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Bobbers, true, true, true);
}

}  // namespace Quorvane::Match3
