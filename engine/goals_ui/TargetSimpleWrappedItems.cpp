/*
 * Turns puzzle goals into icons with progress text. The text and the check mark read one counter
 * of the running puzzle, so they agree. For a new icon, UpdateItem notes the goal, SetPicture asks
 * the templates for a live object of that goal, and PlaceIconObject strips it and hangs it under
 * the item.
 */
#include "engine/goals_ui/TargetSimpleWrappedItems.h"

#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplatePictures.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

int AbstractTargetSimpleWrappedItems::CounterOf(const PuzzleTargetInst& target) {
    M3Core* core = M3Core::Instance();
    const PuzzleValues* values = core ? core->PuzzleValues() : nullptr;
    return values ? values->GetValue(target.Type(), target.tokenColor) : 0;
}

std::string AbstractTargetSimpleWrappedItems::GetTextByTarget(PuzzleTargetInst* target) {
    return std::to_string(CounterOf(*target)) + "/" + std::to_string(target->amount);
}

bool AbstractTargetSimpleWrappedItems::IsChecked(PuzzleTargetInst* target) {
    // The counter is not capped: 7 collected of 5 reads "7/5" and is checked, and an amount of 0
    // is met from the start.
    return CounterOf(*target) >= target->amount;
}

void AbstractTargetSimpleWrappedItems::UpdateItem(PuzzleTargetInst* target) {
    // SetPicture is handed no goal; remember which one a new icon is being made for.
    _placing = target;
    MySimpleWrappedItems<PuzzleTargetInst>::UpdateItem(target);
    _placing = nullptr;
}

void AbstractTargetSimpleWrappedItems::SetPicture(Icon* icon, const Platform::ObjectTemplate*) {
    // Outside UpdateItem no goal is noted, so the icon is left as it is.
    if (!icon || !_placing) return;
    Platform::SceneObject* made = M3Templates::Instance().GetGOByTargetTypeInst(*_placing, _placing->tokenColor);
    PlaceIconObject(icon->Object(), made, kPictureScale);
}

Platform::SceneObject* PlaceIconObject(Platform::SceneObject& item, Platform::SceneObject* icon, float scale) {
    if (!icon) return nullptr;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* sprite = item.FindChild("Sprite");
    if (!sprite) {
        engine.Destroy(icon);
        return nullptr;
    }
    // Scripts and touch areas go before the icon is activated, so the picture neither plays nor
    // takes the item's clicks.
    StripAllGameScripts(*icon);
    for (auto* touch : icon->GetComponentsInChildren<Platform::TouchItem>(true)) engine.DestroyNow(touch);
    icon->SetParent(sprite, false);
    icon->SetActive(true);
    Platform::SceneNode& node = icon->Node();
    node.SetLocalPosition(Platform::Vec3(0, 0, -1));
    node.SetLocalRotationZ(0);
    node.SetLocalScale(Platform::Vec3(scale, scale, node.LocalScale().z));
    return icon;
}

}  // namespace Quorvane::Match3::UI
