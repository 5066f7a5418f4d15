/*
 * Tracks how far a lily pad is closed, from 0 to 2, picks the matching picture, and lets a
 * half-open pad close again after a move that didn't open it further. SetClosedLevel is the way in
 * for changes and counts each drop in level; the end of the move reads that count and clears it.
 */
#include "engine/mechanics/LillyController.h"

#include <algorithm>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

// Indexed by closed level: 0 takes the first name, 2 the last.
const std::array<std::string, 3> LillyController::spriteNames{"UnfoldingLillyPad_3", "UnfoldingLillyPad_2",
                                                              "UnfoldingLillyPad_1"};
const std::array<std::string, 3> LillyController::spriteNamesNoTriple{"LillyPad3", "UnfoldingLillyPad_3",
                                                                      "UnfoldingLillyPad_2"};

void LillyController::Awake() {
    if (!sprite) sprite = Object().GetComponentInChildren<Platform::SpriteView>(true);
}

void LillyController::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { OnMoveCompleted(); });
}

void LillyController::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

void LillyController::SetClosedLevel(int value) {
    // Clamped before use because the value indexes arrays of three names.
    value = std::clamp(value, 0, 2);
    if (value < _closedLevel) ++_levelPops;
    _closedLevel = value;
    // Once closed at all, the pad keeps the triple pictures, even back at 0, until ResetPad.
    if (value >= 1) _isTriple = true;
    if (sprite)
        sprite->SetSprite(_isTriple ? spriteNames[static_cast<std::size_t>(value)]
                                    : spriteNamesNoTriple[static_cast<std::size_t>(value)]);
}

void LillyController::ResetPad() {
    // Zeroed before the call below, so the reset is not counted as a pop and the picture comes
    // from spriteNamesNoTriple.
    _closedLevel = 0;
    _levelPops = 0;
    _isTriple = false;
    SetClosedLevel(0);
}

void LillyController::OnMoveCompleted() {
    // A pad popped from 2 to 1 has a count of 1 and stays at 1 for that move; the next move
    // without a pop closes it to 2. A pad at 0 stays open.
    if (_levelPops == 0 && _closedLevel == 1) {
        SetClosedLevel(2);
        // The water of the cell that made the pad redraws (its closed-pad token follows its pad).
        Platform::SceneObject* parent = Object().Parent();
        auto* cell = parent ? parent->GetComponent<CellController>() : nullptr;
        if (auto* water = cell ? dynamic_cast<ArrowCellIntMechanic*>(cell->TryGetMechanic("ArrowCell")) : nullptr)
            water->UpdateView();
    }
    // Cleared after every move, so pops count only for the move they fell in.
    _levelPops = 0;
}

}  // namespace Quorvane::Match3
