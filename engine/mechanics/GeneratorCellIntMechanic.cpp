/*
 * Keeps the chosen kind of a generator cell and carries it between the level's args, the cell's
 * mark and the level's weight settings. A kind arrives from the args in LoadArgsInternal or from
 * the picker through OnCurrentTokenChanged, and both redraw the mark and register the kind's
 * setting. That setting is the one the generator node reads when it names a refill token, so the
 * two must build the same key.
 */
#include "engine/mechanics/GeneratorCellIntMechanic.h"

#include <memory>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/GeneratorMechanicNode.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

const char* const kPart = "generatorExitMark";
const char* const kRecordKey = "jsonToken";
constexpr int kDefaultWeight = 4;

}  // namespace

GeneratorCellIntMechanic::GeneratorCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    // The handler captures this, so the subscription is held in _cellEvents and Clear drops it.
    if (cell) _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
}

std::string GeneratorCellIntMechanic::TokenName() const {
    return JsonToken ? JsonToken->KindName() : std::string("BombMatch4");
}

void GeneratorCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // The node is asked for only at a positive level, so drawing an empty cell doesn't bring the
    // node into being.
    GeneratorMechanicNode* node = _intValue > 0 ? GeneratorMechanicNode::Instance() : nullptr;
    CellLayerParts::ShowMark(*Cell, _intValue > 0, kPart, node ? &node->GeneratorMark : nullptr, -5.0f);
    if (_intValue <= 0) return;
    if (Platform::SceneObject* mark = CellLayerParts::Find(*Cell, kPart))
        if (auto* behaviour = mark->GetComponent<GeneratorBehaviour>()) behaviour->Init(this, TokenName());
}

void GeneratorCellIntMechanic::RunOnEditorInsert() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    JsonIntMap values;
    values.insert_or_assign("tFreq", kDefaultWeight);
    // An existing setting of the kind is kept as the level has it.
    core->AddJsonMechanic(TokenName() + "Generator", std::make_shared<JsonMechanic>(values));
}

void GeneratorCellIntMechanic::OnCurrentTokenChanged(bool makeEditorDirty) {
    UpdateMechanicView();
    RunOnEditorInsert();
    if (makeEditorDirty) M3Core::MarkEditorDirty();
}

void GeneratorCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void GeneratorCellIntMechanic::SetArgs(JsonArgs& args) {
    AbstractCellIntMechanic::SetArgs(args);
    // Level 0 or no chosen kind writes no record; a reload then finds nothing under "Generator"
    // and leaves JsonToken as it was.
    if (_intValue == 0 || !JsonToken) return;
    Platform::OrderedMap<std::string, Quorvane::Match3::JsonToken> record;
    record.insert_or_assign(kRecordKey, *JsonToken);
    args.mechTokenArgs.insert_or_assign(MechanicKey(), record);
}

void GeneratorCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    const auto* tokens = args.mechTokenArgs.get(MechanicKey());
    const Quorvane::Match3::JsonToken* record = tokens ? tokens->get(kRecordKey) : nullptr;
    if (!record) return;
    JsonToken = *record;
    // The mark's picture follows TokenName(), so it is drawn again once the record is in place.
    UpdateMechanicView();
    RunOnEditorInsert();
}

void GeneratorCellIntMechanic::OnToolbarPreview() {
    if (!Cell) return;
    Platform::Vec3 position = Cell->Node().LocalPosition();
    position.y = -55.0f;
    Cell->Node().SetLocalPosition(position);
}

}  // namespace Quorvane::Match3
