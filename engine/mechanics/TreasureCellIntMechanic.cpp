/*
 * Keeps a hidden treasure on its anchor cell as a level, which sets its size, and a direction, and
 * plays the reveal of the idol and rocket kinds. A level change ends in UpdateMechanicView, which
 * redraws and turns the part and then rebuilds the treasure node's set. The controller of that
 * node calls OnRevealed once the footprint is bare. Both kinds finish by setting the level to 0,
 * which takes them out of the set by the same route.
 */
#include "engine/mechanics/TreasureCellIntMechanic.h"

#include "engine/control/smart/SmartRocketPackToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/FxUtils.h"
#include "engine/core/HelpData.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/CoverCellIntMechanic.h"
#include "engine/mechanics/TreasureController.h"
#include "engine/mechanics/TreasureMechanicNode.h"
#include "platform/core/Ref.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

const char* const kPart = "treasure";

// Handed to UpdateCoverView to give a part its plain look. The idol's flight leaves the sprite
// view at alpha 0, so a reused part would stay invisible without this.
void ResetTreasurePart(Platform::SceneObject* part) {
    if (!part) return;
    Utils::FxUtils::SetAlpha(part->GetComponentInChildren<Platform::SpriteView>(true), 1.0f);
    if (Platform::SceneObject* sprite = part->FindChild("Sprite")) sprite->Node().SetLocalRotationZ(0.0f);
}

// The set lives with the treasure node; without one there is nothing to rebuild.
void RebuildTreasureSet() {
    if (TreasureMechanicNode* node = TreasureMechanicNode::_instance.Get()) node->TreasureController.UpdateAll();
}

}  // namespace

const std::vector<GridPoint> TreasureCellIntMechanicBase::TreasureDirections{GridPoint::N, GridPoint::E, GridPoint::S,
                                                                             GridPoint::W};

TreasureCellIntMechanicBase::TreasureCellIntMechanicBase(CellController* cell) : AbstractCellIntMechanic(cell) {
    // A mechanic without a cell gets no subscriptions. The second callback captures this, so it
    // must not outlive the mechanic; _cellEvents holds both until Clear.
    if (!cell) return;
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { CoverCellIntMechanic::AddTreasureTiles(); });
    _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
}

void TreasureCellIntMechanicBase::SetTreasureDirection(int value) {
    _treasureDirection = value;
    UpdateTreasure();
}

// Rocket treasures are limited by the idol templates too, as both kinds share this override. Three
// templates give 4: level 0 and one level per template.
int TreasureCellIntMechanicBase::ValuesLimit() const {
    TreasureMechanicNode* node = TreasureMechanicNode::Instance();
    return node ? static_cast<int>(node->Treasures.size()) + 1 : 1;
}

GridPoint TreasureCellIntMechanicBase::GetTreasureDirection() const {
    // The stored index may be any int, and % keeps the sign in C++, hence the added 4: -1 gives
    // (-1 + 4) % 4 = 3, and 5 gives 1.
    return CellController::BorderDirections[static_cast<std::size_t>(((_treasureDirection % 4) + 4) % 4)];
}

Utils::CollectionUtils::OrderedSet<GridPoint> TreasureCellIntMechanicBase::GetTreasurePoints() const {
    Utils::CollectionUtils::OrderedSet<GridPoint> points;
    if (!Cell) return points;
    const GridPoint d = GetTreasureDirection();
    const GridPoint side{d.y, -d.x};  // the direction turned by 270 degrees
    // At level 2 with d = (0, 1), side is (1, 0); i runs 0 to 1 and j 0 to 3, which makes 8 cells
    // up to Point + (1, 3). The anchor itself comes first, and level 0 yields no points.
    for (int i = 0; i < _intValue; ++i)
        for (int j = 0; j < 2 * _intValue; ++j) points.Add(Cell->Point + d * j + side * i);
    return points;
}

std::vector<GridPoint> TreasureCellIntMechanicBase::CoveredPoints() const {
    const auto points = GetTreasurePoints();
    return {points.begin(), points.end()};
}

Platform::SceneObject* TreasureCellIntMechanicBase::GetTreasure() const {
    return Cell ? CellLayerParts::Find(*Cell, kPart) : nullptr;
}

// Index 1 turns the part by -90 degrees, index 3 by -270. Without a drawn part only the stored
// index counts, until the next view update applies it.
void TreasureCellIntMechanicBase::UpdateTreasure() {
    if (Platform::SceneObject* part = GetTreasure())
        part->Node().SetLocalRotationZ(-90.0f * static_cast<float>(_treasureDirection));
}

// Only the level is passed on; the other cell's treasure keeps its own direction.
void TreasureCellIntMechanicBase::SetSameValueToCell(CellController* cell) const {
    if (cell) cell->SetLevel(MechanicKey(), _intValue);
}

void TreasureCellIntMechanicBase::UpdateMechanicView() {
    if (!Cell) return;
    // Level 0 passes false, so clearing a cell uses the template node only if it already exists.
    CellLayerParts::UpdateCoverView(*Cell, kPart, _intValue, Templates(_intValue > 0), ResetTreasurePart);
    // An emptied cell forgets its direction, so the next treasure placed here starts at index 0.
    if (_intValue == 0)
        SetTreasureDirection(0);
    else
        UpdateTreasure();
    RebuildTreasureSet();
}

void TreasureCellIntMechanicBase::SetArgs(JsonArgs& args) {
    // An empty cell writes no entry at all, so a missing key stands for level 0.
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    values.insert_or_assign("treasureDirection", _treasureDirection);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void TreasureCellIntMechanicBase::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    const JsonIntMap* values = args.mechArgs.get(MechanicKey());
    // Data without a direction leaves the current one in place. The value is only stored here;
    // LoadArgs turns the part after the base load.
    if (const int* direction = values ? values->get("treasureDirection") : nullptr) _treasureDirection = *direction;
}

void TreasureCellIntMechanicBase::LoadArgs(const JsonArgs& args) {
    AbstractIntMechanic::LoadArgs(args);
    UpdateTreasure();
}

void TreasureCellIntMechanicBase::Toggle() {
    // Any level goes to 0 or 1 by parity: 0 becomes 1, 1 becomes 0, and 2 becomes 1.
    _intValue = (_intValue + 1) % 2;
    UpdateMechanicView();
    M3Core::UpdateTarget(PuzzleTargetType::Treasures, true, true, false);
    M3Core::MarkEditorDirty();
}

bool TreasureCellIntMechanicBase::Rotate() {
    // False tells the caller that there was no treasure to turn. Otherwise index 3 wraps to 0.
    if (_intValue <= 0) return false;
    SetTreasureDirection((_treasureDirection + 1) % 4);
    return true;
}

void TreasureCellIntMechanicBase::Clear() {
    AbstractCellIntMechanic::Clear();
    // The constructor alone adds these subscriptions, so a cleared mechanic no longer answers the
    // toolbar events.
    _cellEvents.Clear();
    SetTreasureDirection(0);
}

void TreasureCellIntMechanicBase::OnSelectedInToolbar() {
    CoverCellIntMechanic::AddGrassButtons();
}

void TreasureCellIntMechanicBase::OnToolbarPreview() {
    if (!Cell) return;
    Cell->Node().SetLocalZ(-2.5f);
    if (Platform::SceneObject* part = GetTreasure())
        if (Platform::SceneObject* sprite = part->FindChild("Sprite")) {
            sprite->Node().SetLocalScale(0.25f);
            sprite->Node().SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
}

// ---- idol ----------------------------------------------------------------------------------------------------

const std::vector<Platform::ObjectTemplate>* TreasureCellIntMechanic::Templates(bool create) const {
    TreasureMechanicNode* node = create ? TreasureMechanicNode::Instance() : TreasureMechanicNode::_instance.Get();
    return node ? &node->Treasures : nullptr;
}

void TreasureCellIntMechanic::OnRevealed() {
    M3Core* core = M3Core::Instance();
    // The goal is counted before the view is looked up, so an idol with no drawn part still
    // counts; it then drops to level 0 at once instead of flying.
    if (core && core->PuzzleValues()) core->PuzzleValues()->IncTarget(PuzzleTargetType::Treasures, TokenColor::All, 1);
    Platform::SceneObject* part = GetTreasure();
    if (!part) {
        SetIntValue(0);
        return;
    }
    // Larger idols grow less: 1.1 times from level 3 up, 1.7 times below. Growth, the move in
    // depth and the sprite's turn share the first 1.4 seconds.
    const float s = _intValue >= 3 ? 1.1f : 1.7f;
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.SetLink(part);
    seq.Append(Platform::DOScale(part->Node(), Platform::Vec3(s, s, 1.0f), 1.4f));
    seq.Join(Platform::DOMoveZ(part->Node(), -10.0f, 1.4f));
    if (Platform::SceneObject* sprite = part->FindChild("Sprite"))
        seq.Join(Platform::DORotate(sprite->Node(), 0.0f, 1.4f));
    // The fade or the empty interval opens a second stage of 0.5 seconds. The interval matters
    // without a sprite view: the upward move below joins the last appended step, and would
    // otherwise start together with the growth. The whole flight takes 1.9 seconds.
    if (auto* view = part->GetComponentInChildren<Platform::SpriteView>(true))
        seq.Append(Platform::DOFade(*view, 0.0f, 0.5f));
    else
        seq.AppendInterval(0.5f);
    seq.Join(Platform::DOBlendableLocalMoveBy(part->Node(), Platform::Vec3(0.0f, 200.0f, 0.0f), 0.5f));
    // The flight ends the treasure: the part goes, the direction resets and the set is rebuilt.
    const Platform::Ref<CellController> cellRef(Cell);
    // The callback looks the mechanic up again through the cell instead of capturing this, as
    // either may be gone by the time the flight ends; then nothing is done.
    seq.OnComplete([cellRef] {
        if (CellController* cell = cellRef.Get())
            if (auto* treasure = dynamic_cast<TreasureCellIntMechanic*>(cell->TryGetMechanic("TreasureCell")))
                treasure->SetIntValue(0);
    });
}

void TreasureCellIntMechanic::FillHelpListImpl(HelpData& data) {
    data.dictionary.insert_or_assign("Ctrl+левая кнопка мышки", "Переместить фигурку");
}

// ---- rockets -------------------------------------------------------------------------------------------------

const std::vector<Platform::ObjectTemplate>* RocketsTreasureCellIntMechanic::Templates(bool create) const {
    RocketTreasureMechanicNode* node =
        create ? RocketTreasureMechanicNode::Instance() : RocketTreasureMechanicNode::_instance.Get();
    return node ? &node->Treasures : nullptr;
}

void RocketsTreasureCellIntMechanic::OnRevealed() {
    Board* board = CellLayerParts::BoardOf();
    const auto footprint = GetTreasurePoints();
    std::vector<Platform::Vec3> starts;
    // Without a board each cell still gets a zero position, so the number of rockets asked for
    // stays equal to the footprint's size.
    for (const GridPoint& p : footprint) starts.push_back(board ? board->GetPosition(p) : Platform::Vec3{});
    const std::vector<GridPoint> targets =
        Control::SmartRocketPackToken::GetTargetPoints(static_cast<int>(starts.size()));
    // Fewer goal cells mean fewer rockets: at level 2 there are 8 starts, and with 5 targets only
    // the first 5 footprint cells launch.
    starts.resize(std::min(starts.size(), targets.size()));
    Platform::Sequence rockets =
        Control::SmartRocketPackToken::LaunchRockets(targets, starts, nullptr, std::nullopt, {}, nullptr, {}, 0.0f);
    const Platform::Ref<CellController> cellRef(Cell);
    auto done = [cellRef] {
        if (CellController* cell = cellRef.Get())
            if (auto* treasure =
                    dynamic_cast<RocketsTreasureCellIntMechanic*>(cell->TryGetMechanic("RocketTreasureCell")))
                treasure->SetIntValue(0);
    };
    // With no active sequence there is no completion to wait for, so the level drops to 0 at once;
    // otherwise the treasure would remain in the set.
    if (rockets.IsActive())
        rockets.OnComplete(done);
    else
        done();
}

}  // namespace Quorvane::Match3
