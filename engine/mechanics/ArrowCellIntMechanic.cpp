#include "engine/mechanics/ArrowCellIntMechanic.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/LillyController.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/WaterBordersHandler.h"
#include "engine/mechanics/WaterMechanicNode.h"
#include "engine/pieces/GlassBlockToken2.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

const char* const kArrowPart = "hasArrow";
const char* const kLillyPart = "lilly";
constexpr float kArrowDepth = -0.05f;
constexpr float kLillyDepth = -0.1f;

LillyController* PadOf(const CellController* cell) {
    Platform::SceneObject* lilly = cell ? cell->GetLilly() : nullptr;
    return lilly ? lilly->GetComponent<LillyController>() : nullptr;
}

void ResetLilly(Platform::SceneObject* part) {
    if (auto* pad = part ? part->GetComponent<LillyController>() : nullptr) pad->ResetPad();
}

}  // namespace

ArrowCellIntMechanic::ArrowCellIntMechanic(CellController* cell)
    : AbstractCellIntMechanic(cell), _waterBordersHandler(std::make_unique<WaterBordersHandler>(cell)) {
    if (cell) _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { CellOnUpdateConnectedToolbarEvent(); });
}

ArrowCellIntMechanic::~ArrowCellIntMechanic() = default;

GridPoint ArrowCellIntMechanic::GetDirection() const {
    return CellController::BorderDirections[static_cast<std::size_t>(std::clamp(ArrowDirection, 0, 3))];
}

// ---- the lily pad --------------------------------------------------------------------------------------------

int ArrowCellIntMechanic::ClosedLevelOnLilly() const {
    const LillyController* pad = PadOf(Cell);
    return pad ? pad->ClosedLevel() : 0;
}

void ArrowCellIntMechanic::SetClosedLevelOnLilly(int value) {
    LillyController* pad = PadOf(Cell);
    if (!pad) return;
    pad->SetClosedLevel(value);
    UpdateMechanicView();
}

// ---- view ----------------------------------------------------------------------------------------------------

void ArrowCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    const bool water = _intValue > 0;
    WaterMechanicNode* node = water ? WaterMechanicNode::Instance() : nullptr;
    // Just in front of the cell's own picture, which a depth tie would let hide them.
    CellLayerParts::ShowMark(*Cell, water, kArrowPart, node ? &node->ArrowMark : nullptr, kArrowDepth);
    CellLayerParts::ShowMark(*Cell, water, kLillyPart, node ? &node->Lilly : nullptr, kLillyDepth, ResetLilly);
    if (water) UpdateArrow();
    Board* board = CellLayerParts::BoardOf();
    if (!board) return;
    AbstractToken* token = Cell->Token;
    const bool closedPadThere = token && token->Type().IsNamed("GlassBlockToken2");
    if (ClosedLevelOnLilly() > 0) {
        if (token && !closedPadThere) board->RemoveToken(token);
        if (!_forToolbarOnly && !Cell->Token) board->AddByPoint<GlassBlockToken2>(Cell->Point);
    } else if (closedPadThere && !_loadingClosedLevel) {
        // The pad opened in the middle of the closed-pad token's own pop: its moving mark goes with it.
        board->ClearMovingMark(token, "ArrowCellIntMechanic");
        board->RemoveToken(token);
        // The freed cell fills from above like any emptied cell.
        if (M3Core* core = M3Core::Instance())
            if (M3Gravity* gravity = core->Gravity.Get()) gravity->MarkColumnForFallDown(Cell->Point.x);
    }
}

void ArrowCellIntMechanic::UpdateArrow() {
    if (!Cell) return;
    if (Platform::SceneObject* arrow = CellLayerParts::Find(*Cell, kArrowPart))
        arrow->Node().SetLocalRotationZ(-90.0f * static_cast<float>(ArrowDirection));
}

void ArrowCellIntMechanic::UpdateWaterBorders() {
    if (_waterBordersHandler) _waterBordersHandler->UpdateBorders();
}

// ---- level file ----------------------------------------------------------------------------------------------

void ArrowCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    // The views drawn before the closed level is read would drop a closed pad the level file put on the cell.
    _loadingClosedLevel = true;
    try {
        LoadLevelAndDirection(args);
    } catch (...) {
        _loadingClosedLevel = false;
        throw;
    }
    _loadingClosedLevel = false;
    const int* closed = args.mechArgs.get(MechanicKey())->get("closedLevel");
    SetClosedLevelOnLilly(closed ? std::clamp(*closed, 0, 2) : 0);
}

void ArrowCellIntMechanic::LoadLevelAndDirection(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    const JsonIntMap& values = *args.mechArgs.get(MechanicKey());
    const int* direction = values.get("arrowDirection");
    if (!direction) throw std::out_of_range("mechArgs.ArrowCell.arrowDirection: missing");
    if (*direction < 0 || *direction > 3)
        throw std::out_of_range("mechArgs.ArrowCell.arrowDirection: " + std::to_string(*direction) +
                                " is not a side (0 to 3)");
    ArrowDirection = *direction;
    UpdateMechanicView();
}

void ArrowCellIntMechanic::LoadArgs(const JsonArgs& args) {
    LoadArgsInternal(args);
    UpdateMechanicViewImmediate();
    UpdateArrow();
}

void ArrowCellIntMechanic::SetArgs(JsonArgs& args) {
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    values.insert_or_assign("arrowDirection", ArrowDirection);
    values.insert_or_assign("closedLevel", ClosedLevelOnLilly());
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void ArrowCellIntMechanic::Clear() {
    _intValue = 0;
    UpdateMechanicViewImmediate();
    Unsubscribe();
    ArrowDirection = 0;
    UpdateWaterBorders();
    _cellEvents.Clear();
}

// ---- editor --------------------------------------------------------------------------------------------------

bool ArrowCellIntMechanic::Rotate() {
    if (_intValue == 0) return false;
    ArrowDirection = (ArrowDirection + 1) % 4;
    UpdateArrow();
    return true;
}

void ArrowCellIntMechanic::OnShiftPlus() {
    SetClosedLevelOnLilly(std::clamp(ClosedLevelOnLilly() + 1, 0, 2));
}

void ArrowCellIntMechanic::OnShiftMinus() {
    SetClosedLevelOnLilly(std::clamp(ClosedLevelOnLilly() - 1, 0, 2));
}

void ArrowCellIntMechanic::RunOnEditorInsert() {
    if (!Cell) return;
    const GridPoint v = Cell->Point - prevInsertPoint;
    for (int i = 0; i < 4; ++i) {
        if (CellController::BorderDirections[static_cast<std::size_t>(i)] != v) continue;
        ArrowDirection = i;
        UpdateArrow();
        // The previous water cell now points into this one: a stream drawn by dragging.
        if (CellController* previous = CellLayerParts::CellAt(prevInsertPoint))
            if (auto* water = dynamic_cast<ArrowCellIntMechanic*>(previous->TryGetMechanic("ArrowCell"));
                water && water->IntValue() > 0) {
                water->ArrowDirection = i;
                water->UpdateArrow();
            }
        break;
    }
    prevInsertPoint = Cell->Point;
    if (WaterMechanicNode* node = WaterMechanicNode::Instance()) node->UpdateWaterBorders();
}

void ArrowCellIntMechanic::CellOnUpdateConnectedToolbarEvent() {
    MechanicPalette::MechOnCell("ArrowCell");
    MechanicPalette::MechOnCell("ArrowCell", [](IMechanic* mechanic) {
        if (auto* water = dynamic_cast<ArrowCellIntMechanic*>(mechanic)) {
            water->_forToolbarOnly = true;
            water->SetClosedLevelOnLilly(2);
        }
    });
    MechanicPalette::TokenTile("GlassBlockToken");
    MechanicPalette::TokenTile("GlassBlockToken", [](AbstractToken* pad) {
        if (auto* bobbers = dynamic_cast<IBobberPad*>(pad); bobbers && !bobbers->HasBobber()) bobbers->AddBobber();
    });
    MechanicPalette::TokenTile("GlassBlockToken", [](AbstractToken* pad) {
        if (pad) pad->SetLevel("RubberDuck", 1);
    });
}

}  // namespace Quorvane::Match3
