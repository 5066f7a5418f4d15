/*
 * Keeps the tray's number of items, draws some of them and sends one to the TrayItems goal for a
 * hit. _intValue is the starting amount that is saved, _count is what is left; clearing and
 * loading make them equal. Changes of the count end in UpdateTextView, which redraws the label and
 * brings the drawn slots into line. _donuts records the pooled objects on the tray, so they must
 * be returned before it is emptied. The item that flies off is a separate spawn, not one of those
 * drawn.
 */
#include "engine/pieces/TrayToken.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/BugsJarToken.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kCountKey = "trayCount";
constexpr float kFlight = 1.5f;

}  // namespace

void TrayToken::Awake() {
    MultiCellToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        countText = text->GetComponent<Platform::TextLabel>();
    if (Platform::SceneObject* middle = Object().FindChild("Scaler/Center")) center = &middle->Node();
}

void TrayToken::OnDisable() {
    DespawnDonuts();
    MultiCellToken::OnDisable();
}

void TrayToken::UpdateToolbarTile() {
    MultiCellToken::UpdateToolbarTile();
    if (countText) countText->Object().SetActive(false);
    // Removes what the count had drawn, since the tile shows a single item, which then takes slot
    // 0 and is returned like the others.
    DespawnDonuts();
    TrayMechanicNode* node = TrayMechanicNode::Instance();
    M3Core* core = Core();
    if (!node || !node->TrayBug || !core || !core->Pool || !sprite) return;
    if (Platform::SceneObject* item = core->Pool->Spawn(node->TrayBug)) {
        item->SetParent(&sprite->Object(), false);
        item->Node().SetLocalPosition(Platform::Vec3(0, 0, -0.1f));
        _donuts.insert_or_assign(0, item);
    }
}

void TrayToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::TrayItems, true, true, false);
}

int TrayToken::ValuesLimit() const {
    return std::numeric_limits<int>::max();
}

void TrayToken::SetIntValue(int value) {
    _intValue = value;
    // Lowering the value to 5 cuts a count of 10 to 5, while raising it to 20 leaves the count at
    // 10. The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    _count = std::clamp(_count, 1, std::max(1, value));
    UpdateTextView();
}

void TrayToken::SetCount(int value) {
    _count = value;
    UpdateTextView();
}

JsonArgs TrayToken::GetArgs() const {
    JsonArgs args = MultiCellToken::GetArgs();
    // Saves the starting amount, not the items left, so a half-emptied tray loads full.
    args.ints.insert_or_assign(kCountKey, _intValue);
    return args;
}

void TrayToken::Clear() {
    MultiCellToken::Clear();
    _intValue = kDefaultCount;
    SetCount(_intValue);
}

bool TrayToken::CanBeRemovedByThisPop() const {
    return _count <= 1 && IsNewFreeHit();
}

void TrayToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    const int* count = args.ints.get(kCountKey);
    if (!count) return;
    SetIntValue(PieceUtils::ClampLoaded(*count, MinValue(), ValuesLimit(), TypeName(), kCountKey));
    // SetIntValue does not raise the count to the new value: loading 25 over a count of 10 would
    // leave 10 without this line.
    SetCount(_intValue);
}

void TrayToken::PartPop(const std::shared_ptr<PopContext>& request) {
    if (TakeRequest(request)) OnHit(request);
}

void TrayToken::OnHit(const std::shared_ptr<PopContext>&) {
    // A hit on an emptied tray takes nothing, counts nothing and starts no flight.
    if (_count <= 0) return;
    SetCount(_count - 1);
    // The goal is counted before the flight, so it does not depend on an item being spawned for
    // it.
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::TrayItems);
    BugFlight();
}

void TrayToken::UpdateTextView() {
    if (countText) countText->SetText(std::to_string(_count));
    DrawDonuts();
}

// Compares the drawn slots with the count and touches just the difference. Going from 10 to 9
// changes nothing, as eight stay drawn; going from 8 to 5 returns slots 5, 6 and 7, and the rest
// keep their sprites.
void TrayToken::DrawDonuts() {
    const int wanted = std::clamp(_count, 0, kDrawnItems);
    M3Core* core = Core();
    for (auto it = _donuts.begin(); it != _donuts.end();) {
        if (it->first < wanted) {
            ++it;
            continue;
        }
        if (core && core->Pool) core->Pool->Despawn(it->second);
        // The erase hands back the next entry, so this branch must not advance the iterator again.
        it = _donuts.erase(it);
    }
    // A slot whose spawn failed is still absent from the map and is tried again at the next
    // redraw.
    for (int slot = 0; slot < wanted; ++slot)
        if (!_donuts.contains(slot)) UpdateItem(slot);
}

void TrayToken::DespawnDonuts() {
    M3Core* core = M3Core::Instance();
    for (auto& [slot, item] : _donuts)
        if (core && core->Pool) core->Pool->Despawn(item);
    _donuts.clear();
}

void TrayToken::UpdateItem(int slot) {
    TrayMechanicNode* node = TrayMechanicNode::Instance();
    M3Core* core = Core();
    if (!node || !node->TrayBug || !core || !core->Pool) return;
    Platform::SceneObject* item = core->Pool->Spawn(node->TrayBug);
    if (!item) return;
    PieceUtils::ShowSprite(PieceUtils::FirstSprite(item),
                           "2by2_Donut" + std::to_string(Platform::EngineRandom::Global().Range(1, 5)));
    item->SetParent(&Object(), false);
    const Board* b = board();
    const auto side = static_cast<float>(b ? b->cellSide : 115);
    // Four items fill a layer, two to a row. Slot 6 is layer 1, cell 2: with a side of 115 it lies
    // at x 0, y 130 and z -1.1.
    const int layer = slot / 4;
    const int cell = slot % 4;
    item->Node().SetLocalPosition(Platform::Vec3(
        side * static_cast<float>(cell % 2), 15.0f * static_cast<float>(layer) + side * static_cast<float>(cell / 2),
        -1.0f - 0.1f * static_cast<float>(layer)));
    _donuts.insert_or_assign(slot, item);
}

void TrayToken::BugFlight() {
    const Platform::Vec3 target = PieceUtils::FlightTarget(Quorvane::Match3::PuzzleTargetType::TrayItems);
    TrayMechanicNode* node = TrayMechanicNode::Instance();
    M3Core* core = Core();
    if (!node || !core || !core->Pool || !node->TrayBug) return;
    Platform::SceneObject* item = core->Pool->Spawn(node->TrayBug);
    if (!item) return;
    const Platform::Vec3 from = center ? center->Position() : Node().Position();
    // Starts above the tray's centre but at the target's depth; without a centre node the tray's
    // own position serves.
    item->Node().SetPosition(Platform::Vec3(from.x, from.y, target.z));
    PieceUtils::Play(node->DonutRemovalSound);
    Platform::Ref<Platform::SceneObject> held(item);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Utils::FlightTweens::DOBugFlight(item->Node(), target, kFlight).OnKill([held] {
        PieceUtils::DespawnHeld(held.Get());
    }));
    // Joined, not appended, so the scaling runs alongside the flight and is given the same length.
    if (Platform::SpriteView* view = PieceUtils::FirstSprite(item)) seq.Join(BugsJarToken::GetScaleSeq(*view, kFlight));
}

}  // namespace Quorvane::Match3
