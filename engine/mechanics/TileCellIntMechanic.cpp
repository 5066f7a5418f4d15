/*
 * Keeps the plate level of one cell and draws it: 0 shows nothing, 1 gold, 2 silver. Play lowers
 * the level through Hit and the editor cycles it through Toggle; both redraw with
 * UpdateMechanicView after the level has changed. The view supports two kinds of template, one
 * with separate gold and silver children and one with a single sprite whose picture is chosen by
 * the level.
 */
#include "engine/mechanics/TileCellIntMechanic.h"

#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/TileMechanicNode.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

const char* const kPart = "tile";

void ShareGoldMaterial(Platform::SceneObject* part, const TileMechanicNode& node) {
    if (!part || !node.tileMaterial) return;
    // Only the views below "Gold" get the shared material, so the moving shine leaves silver
    // plates alone.
    if (Platform::SceneObject* gold = part->FindChild("Gold"))
        for (auto* view : gold->GetComponentsInChildren<Platform::SpriteView>(true))
            view->SetSharedMaterial(node.tileMaterial);
}

}  // namespace

TileCellIntMechanic::TileCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    // Both handlers capture this; Clear drops the subscriptions.
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [this] { OnConnectedToolbar(); });
    _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
}

void TileCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    if (_intValue < 1) {
        CellLayerParts::ShowMark(*Cell, false, kPart, nullptr, -0.2f);
        return;
    }
    TileMechanicNode* node = TileMechanicNode::Instance();
    if (!node) return;
    CellLayerParts::ShowMark(*Cell, true, kPart, &node->Tile, -0.2f,
                             [node](Platform::SceneObject* part) { ShareGoldMaterial(part, *node); });
    Platform::SceneObject* part = CellLayerParts::Find(*Cell, kPart);
    if (!part) return;
    // The two-tone template is recognised by the "2" in the part's name and needs no sprite
    // change: level 1 shows the gold child, level 2 the silver one.
    if (part->Name().find('2') != std::string::npos) {
        if (Platform::SceneObject* gold = part->FindChild("Gold")) gold->SetActive(_intValue == 1);
        if (Platform::SceneObject* silver = part->FindChild("Silver")) silver->SetActive(_intValue != 1);
        return;
    }
    M3Core* core = M3Core::Instance();
    Control::IControl* control = core ? core->Control() : nullptr;
    auto* view = part->GetComponentInChildren<Platform::SpriteView>(true);
    if (!control || !view) return;
    // The one-sprite template takes its picture from the current control: the first name is gold,
    // the second silver.
    const auto names = control->GetTileNames();
    view->SetSprite(_intValue == 1 ? names[0] : names[1]);
}

void TileCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void TileCellIntMechanic::Toggle() {
    // Steps 0, 1, 2 and back to 0, as ValuesLimit is 3.
    _intValue = (_intValue + 1) % ValuesLimit();
    UpdateMechanicView();
    if (!Cell || !Cell->IsForToolbarOnly) M3Core::UpdateTarget(PuzzleTargetType::Tiles, true, true, false);
    M3Core::MarkEditorDirty();
}

void TileCellIntMechanic::Hit() {
    // An empty cell must not go below 0 or add to the goal. Each plate counts once, so a silver
    // tile gives 2 to the Tiles goal over its two hits.
    if (_intValue <= 0) return;
    --_intValue;
    UpdateMechanicView();
    if (M3Core* core = M3Core::Instance(); core && core->PuzzleValues())
        core->PuzzleValues()->IncTarget(PuzzleTargetType::Tiles, TokenColor::All, 1);
}

void TileCellIntMechanic::OnConnectedToolbar() {
    MechanicPalette::MechOnCell(MechanicKey());
    // The callback may receive no mechanic, hence the null test before the toggle.
    MechanicPalette::MechOnCell(MechanicKey(), [](IMechanic* mechanic) {
        if (mechanic) mechanic->Toggle();
    });
}

void TileCellIntMechanic::OnToolbarPreview() {
    if (!Cell) return;
    const Platform::Vec3 scale = Cell->Node().LocalScale();
    // Shrinks the preview in x and y only; z keeps its value.
    Cell->Node().SetLocalScale({0.8f, 0.8f, scale.z});
}

}  // namespace Quorvane::Match3
