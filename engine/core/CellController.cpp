/*
 * Holds the state of one board cell and answers what the fall, the walls and the editor ask of it.
 * Neighbours are found through the board by point, and UpdateDiagCells keeps a snapshot of the
 * nearest ones. The selection and visibility setters change a flag together with its scene child,
 * so a direct write to the field leaves the picture behind. Editor keys are passed on to the
 * attached mechanics. GetArgs feeds ToJson on saving, and LoadArgs takes such arguments back. Init
 * has to run before UpdateCellBorders can draw anything.
 */
#include "engine/core/CellController.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellBordersHandler.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/MECH.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {
using Platform::Guarded;

using Platform::GridPoint;

// The position in this array is the side number handed to ICellDividers and also the index into
// MainDirectionCells, so East is 1 in both. A new order would silently turn stored walls to other
// sides.
const std::array<GridPoint, 4> CellController::BorderDirections{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};

CellController::CellController() = default;
CellController::~CellController() = default;

// Fills only the fields that are still null, so a child assigned earlier is kept. The setters
// check these pointers again, since a lookup may find nothing.
void CellController::Awake() {
    if (!sprite) sprite = Object().FindChild("Sprite");
    if (!selection) selection = Object().FindChild("Selection");
    if (!inGameSelection) inGameSelection = Object().FindChild("InGameSelection");
}

// The cast lets const queries such as IsFixed reach board(). The result is null when the cell has
// no board, so callers must check it.
CellController* CellController::CellAt(GridPoint p) const {
    Board* b = const_cast<CellController*>(this)->board();
    return b ? b->GetCell(p) : nullptr;
}

// ---- holder slots ------------------------------------------------------------------------------------------

JsonArgs CellController::GetArgs() const {
    // The flag is written for hidden cells alone. A visible cell adds nothing here, which lets
    // ToJson leave it out when the base arguments are empty too.
    JsonArgs args = AbstractMechanicsHolder::GetArgs();
    if (!isVisible) args.flags.insert_or_assign("hidden", true);
    return args;
}

void CellController::OnPageUp() {
    for (auto& mechanic : _mechanics.values())
        if (mechanic) mechanic->OnPageUp();
}

void CellController::OnPageDown() {
    for (auto& mechanic : _mechanics.values())
        if (mechanic) mechanic->OnPageDown();
}

// ---- life cycle ----------------------------------------------------------------------------------------------

void CellController::Init() {
    // A repeated Init keeps the handler that is already there.
    if (!bordersHandler) {
        bordersHandler = std::make_unique<CellBordersHandler>(this);
        bordersHandler->Init();
    }
}

// The token is only let go here, not despawned; that stays with the caller. The flags go through
// their setters so that the scene children follow.
void CellController::Clear(bool skipEditorSelection) {
    Token = nullptr;
    if (!skipEditorSelection) SetIsInEditorSelected(false);
    SetIsInGameSelected(false);
    SetIsVisible(true);
    ClearMechanics();
}

void CellController::HideInEditor() {
    // Clear makes the cell visible again, so hiding must come second. Passing true keeps the
    // editor selection on the cell being hidden.
    Clear(true);
    SetIsVisible(false);
}

// ---- flags ---------------------------------------------------------------------------------------------------

void CellController::SetIsInEditorSelected(bool value) {
    isInEditorSelected = value;
    if (selection) selection->SetActive(value);
}

void CellController::SetIsInGameSelected(bool value) {
    isInGameSelected = value;
    if (inGameSelection) inGameSelection->SetActive(value);
}

void CellController::SetIsVisible(bool value) {
    // The flag is what the fall queries and GetArgs read, so a cell without a sprite child can
    // still be hidden.
    isVisible = value;
    if (sprite) sprite->SetActive(value);
}

// ---- glove selection -----------------------------------------------------------------------------------------

void CellController::StartGloveSelectionTween() {
    // A second start while the pulse runs would replace the handle and leave the first sequence
    // beyond the reach of StopGloveSelectionTween.
    if (_selectionSeq.IsActive()) return;
    SetIsInGameSelected(true);
    auto* view = inGameSelection ? inGameSelection->GetComponentInChildren<Platform::SpriteView>(true) : nullptr;
    _selectionSeq = Platform::Tweens::NewSequence();
    _selectionSeq.SetTarget(this);
    // One round takes 3 s: 1.5 s down from 0.95 to 0.25 and 1.5 s back, so the restart shows no
    // jump. Without a view, an interval of the same length keeps the sequence active, and the
    // guard above still works.
    if (view) {
        view->SetAlpha(0.95f);
        _selectionSeq.Append(Platform::DOFade(*view, 0.25f, 1.5f).SetEase(Platform::EaseKind::Linear))
            .Append(Platform::DOFade(*view, 0.95f, 1.5f).SetEase(Platform::EaseKind::Linear));
    } else {
        _selectionSeq.AppendInterval(3.0f);
    }
    _selectionSeq.SetLoops(-1, Platform::LoopType::Restart).OnKill(Guarded(this, [this] { _selectionSeq.Reset(); }));
}

void CellController::StopGloveSelectionTween() {
    SetIsInGameSelected(false);
    // The kill callback resets the handle as well; the reset below also covers a sequence that was
    // no longer active.
    if (_selectionSeq.IsActive()) _selectionSeq.Kill();
    _selectionSeq.Reset();
}

// ---- neighbours ----------------------------------------------------------------------------------------------

void CellController::UpdateDiagCells() {
    // These links are a snapshot and must be refreshed when the board's cells change;
    // CellMechanicNode::UpdateCellsBorders does that for the whole board. UpperCell, RightCell and
    // BottomCell repeat entries 0, 1 and 2 of MainDirectionCells. Entries can be null.
    for (int i = 0; i < 2; ++i) DiagCells[i] = CellAt(Point + M3Gravity::DiagDirections[i]);
    for (int i = 0; i < 4; ++i) MainDirectionCells[i] = CellAt(Point + BorderDirections[i]);
    UpperCell = CellAt(Point + GridPoint::N);
    BottomCell = CellAt(Point + GridPoint::S);
    RightCell = CellAt(Point + GridPoint::E);
}

std::vector<CellController*> CellController::StartOnNeighbours(
    const std::function<void(CellController*)>& action, const std::function<bool(CellController*)>& canSelectThisCell) {
    std::vector<CellController*> selected;
    // The action runs before the next neighbour is tested, so what it changes can affect whether
    // later neighbours are accepted. An empty filter accepts every neighbour, and an empty action
    // just collects them.
    for (const GridPoint& d : GridPoint::MainDirections) {
        CellController* neighbour = CellAt(Point + d);
        if (!neighbour || (canSelectThisCell && !canSelectThisCell(neighbour))) continue;
        selected.push_back(neighbour);
        if (action) action(neighbour);
    }
    return selected;
}

// ---- fall and emission ---------------------------------------------------------------------------------------

bool CellController::IsFixed() const {
    if (!isVisible) {
        // A hollow cell passes tokens through, so it counts as fixed only when nothing can land
        // further down. Other hidden cells are fixed, and so is a hollow one with no cell below.
        if ((*this)["HollowCell"] == 1)
            if (CellController* below = CellAt(Point + GridPoint::S)) return !below->HasSpaceForToken();
        return true;
    }
    // This must precede the check below: a cell with this token is not fixed, whatever the token's
    // own IsFixed or a cover would say.
    if (Token && Token->TypeName() == "GrassToken") return false;
    return (Token && Token->IsFixed()) || BoardMechanics().IsUnderCover(Point);
}

// Walks south through hollow cells to the first visible one and tells whether that one is empty.
// Two hollow cells above a visible empty cell give true. A hidden cell that isn't hollow, or a
// missing cell below, ends the walk with false.
bool CellController::HasSpaceForToken() const {
    const CellController* cell = this;
    while (!cell->isVisible) {
        CellController* below = (*cell)["HollowCell"] == 1 ? cell->CellAt(cell->Point + GridPoint::S) : nullptr;
        if (!below) return false;
        cell = below;
    }
    return cell->Token == nullptr;
}

bool CellController::CanEmitTokens() const {
    if ((*this)["ProductiveCell"] > 0 || (*this)["Generator"] > 0 || (*this)["TeleportExit"] > 0) return true;
    // Grass emits only at an open top, where the cell above is missing or hidden.
    if (Token && Token->TypeName() == "GrassToken") {
        CellController* above = CellAt(Point + GridPoint::N);
        return !above || !above->IsVisible();
    }
    return false;
}

int CellController::TreasureLevel() const {
    auto* treasure = TryGetMechanicByType<ITreasureMechanic>();
    return treasure ? treasure->TreasureLevel() : 0;
}

void CellController::SetTreasureLevel(int value) {
    // Without a treasure mechanic the value is dropped, and TreasureLevel goes on returning 0.
    if (auto* treasure = TryGetMechanicByType<ITreasureMechanic>()) treasure->SetTreasureLevel(value);
}

// ---- walls ---------------------------------------------------------------------------------------------------

namespace {
int SideIndex(GridPoint direction) {
    for (int i = 0; i < 4; ++i)
        if (CellController::BorderDirections[i] == direction) return i;
    // Only a single step in a main direction matches. A diagonal, a zero offset or a step of two
    // cells gives -1, which callers must test before using it as a side.
    return -1;
}
}  // namespace

// Takes a board point, whereas RemoveBorderWith takes a direction: Point + E gives side 1. Only
// this cell's own dividers are asked, so a wall stored by the neighbour isn't reported here.
bool CellController::HasBorderWith(GridPoint p1) const {
    auto* walls = dynamic_cast<ICellDividers*>(TryGetMechanic("CellDividers"));
    const int side = SideIndex(p1 - Point);
    return walls && side >= 0 && walls->HasBorderWithDirection(side);
}

void CellController::RemoveBorderWith(GridPoint direction) {
    const int side = SideIndex(direction);
    if (side < 0) return;
    auto* walls = dynamic_cast<ICellDividers*>(TryGetMechanic("CellDividers"));
    if (walls && walls->HasBorderWithDirection(side)) {
        walls->RemoveBorder(side);
        return;
    }
    // The wall may be stored on the neighbour's side instead, where the direction is reversed:
    // East, side 1 here, is West, side 3, over there.
    if (CellController* neighbour = CellAt(Point + direction))
        if (auto* theirs = dynamic_cast<ICellDividers*>(neighbour->TryGetMechanic("CellDividers")))
            theirs->RemoveBorder(SideIndex(-direction));
}

// Reports each wall from both sides, the neighbour first with the reversed direction, then this
// cell. At the board's edge only this cell is reported. The callback must not be empty, as it is
// called unchecked.
void CellController::DoWhenBorders(const std::function<void(CellController*, GridPoint)>& callback) {
    for (const GridPoint& d : BorderDirections) {
        if (!BoardMechanics().IsThereBorderBetweenWith(Point, d)) continue;
        if (CellController* neighbour = CellAt(Point + d)) callback(neighbour, -d);
        callback(this, d);
    }
}

void CellController::UpdateCellBorders() {
    // Before Init there is no handler, and the call does nothing.
    if (!disableBorders && bordersHandler) bordersHandler->Redraw();
}

void CellController::ShowVisualBorders(bool visible) {
    for (auto& [side, part] : _visualBorders)
        if (part) part->SetActive(visible);
}

// ---- pops and edits ------------------------------------------------------------------------------------------

void CellController::UpdateTargetOnToggle() {
    // Both targets are updated before the event is raised, so its listeners run after the new
    // counts are requested.
    M3Core::UpdateTarget(PuzzleTargetType::Treasures, true, true, false);
    M3Core::UpdateTarget(PuzzleTargetType::Tiles, true, true, false);
    OnCellModifiedEvent();
}

void CellController::UpdateTargetOnClearMechanics() {
    // Carpet is updated only when the level has a carpet target for all colours; Tiles is updated
    // regardless.
    M3Core* core = Core();
    if (core && core->puzzleTargetHandler &&
        core->puzzleTargetHandler->GetPuzzleTargetInstByType(PuzzleTargetType::Carpet, TokenColor::All))
        M3Core::UpdateTarget(PuzzleTargetType::Carpet, true, true, false);
    M3Core::UpdateTarget(PuzzleTargetType::Tiles, true, true, false);
}

// ---- lily pads -----------------------------------------------------------------------------------------------

Platform::SceneObject* CellController::GetLilly() const {
    // The map returns a pointer to the stored pointer, so a missing key has to be caught before it
    // is dereferenced.
    Platform::SceneObject* const* part = parts.get("lilly");
    return part ? *part : nullptr;
}

void CellController::UpdateLillyPad() {
    if (!Token || Token->TypeName() != "GlassBlockToken") return;
    // The current pad is switched off before the tuner gets the cell. With no tuner it simply
    // stays hidden.
    if (Platform::SceneObject* lilly = GetLilly()) lilly->SetActive(false);
    M3Core* core = Core();
    if (core && core->CustomUITuner) core->CustomUITuner->UpdateLillyPad(this);
}

// ---- editor keys ---------------------------------------------------------------------------------------------

void CellController::OnShiftPlus() {
    for (auto& mechanic : _mechanics.values())
        if (mechanic) mechanic->OnShiftPlus();
}

void CellController::OnShiftMinus() {
    for (auto& mechanic : _mechanics.values())
        if (mechanic) mechanic->OnShiftMinus();
}

void CellController::Rotate() {
    // Stops at the first mechanic that reports it has turned, so one key press rotates at most one
    // of them, in the order they are held.
    for (auto& mechanic : _mechanics.values())
        if (mechanic && mechanic->Rotate()) return;
}

void CellController::Fade(float target, float duration, float delay) {
    for (auto* view : Object().GetComponentsInChildren<Platform::SpriteView>(true))
        Platform::DOFade(*view, target, duration).SetDelay(delay);
}

// ---- saving and loading --------------------------------------------------------------------------------------

std::optional<NewJsonCell> CellController::ToJson() const {
    JsonArgs args = GetArgs();
    // Cells with nothing to save yield no record, which keeps plain visible cells out of the level
    // data.
    if (args.IsEmpty()) return std::nullopt;
    NewJsonCell record;
    record.x = Point.x;
    record.y = Point.y;
    record.args = std::move(args);
    return record;
}

// Loads in two passes: first the attached mechanics that name implicitly saved arguments, then
// those listed by key. A mechanic that fits both can get the same arguments twice, so its LoadArgs
// has to bear a repeat.
void CellController::LoadArgs(const JsonArgs* args) {
    if (!args) return;
    for (auto& mechanic : _mechanics.values())
        if (mechanic && !mechanic->SaveThisMechanicArgsImplicitly().empty()) mechanic->LoadArgs(*args);
    for (const std::string& key : args->mechArgs.keys())
        if (IMechanic* mechanic = GetMechanic(key)) mechanic->LoadArgs(*args);
    // A missing flag doesn't show the cell again; it relies on the cell being visible beforehand,
    // as Clear leaves it. The board keeps its own list of hidden points, which must agree with the
    // flag.
    if (args->flags.contains("hidden")) {
        SetIsVisible(false);
        if (Board* b = board()) b->HiddenCells.Add(Point);
    }
}

void CellController::AddMechanicByKey(const std::string& key) {
    AddMechanic(key, MECH::GetByKey(key, this));
}

}  // namespace Quorvane::Match3
