/*
 * Animates a boss's bar block by tweening the drawn widths of three sprites. Awake finds the
 * sprites, then Start remembers the unit, widens the bar, moves it out of the unit's hierarchy and
 * sends it to the top. From then on Update ties the bar's life to the unit's, and Half can shrink
 * it.
 */
#include "game/battle/view/BossBar.h"

#include "game/battle/unit/VeskKnight.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/shell/GameNodeFields.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight {

namespace {

Platform::SpriteDrawer* SpriteAt(Platform::SceneObject& root, const char* path) {
    Platform::SceneObject* child = root.FindChild(path);
    return child ? child->GetComponent<Platform::SpriteDrawer>() : nullptr;
}

// Tweens the width and keeps the current height. A missing sprite yields an empty delay of the
// same length, so whoever waits on the result keeps the same timing.
Platform::Tween WidthTo(Platform::SpriteDrawer* sprite, float width, float duration) {
    if (!sprite) return Platform::Tweens::DelayedCall(duration, [] {});
    Platform::Ref<Platform::SpriteDrawer> ref(sprite);
    return Platform::Tweens::To([ref] { return ref ? ref->Size().x : 0.0f; },
                                [ref](float w) {
                                    if (Platform::SpriteDrawer* s = ref.Get()) s->SetSize({w, s->Size().y});
                                },
                                width, duration)
        .SetTarget(sprite)
        .SetLink(sprite);
}

float WidthOf(const Platform::Ref<Platform::SpriteDrawer>& sprite) {
    return sprite ? sprite->Size().x : 0.0f;
}

}  // namespace

void BossProgressBar::Awake() {
    if (!bg)
        if (Platform::SceneObject* back = Object().FindDescendant("Back"))
            bg = back->GetComponent<Platform::SpriteDrawer>();
    if (!bg2) bg2 = SpriteAt(Object(), "Health/BG");
    if (!fg) fg = SpriteAt(Object(), "Health/BG/FG");
    if (!sortingGroup) sortingGroup = Object().GetComponent<DrawOrderGroup>();
}

// The first two tweens run on their own; all three share one duration, so waiting for the last
// covers them.
Platform::Tween BossProgressBar::ScaleTo(float backWidth, float secondBackWidth, float frontWidth) {
    WidthTo(bg.Get(), backWidth, kScaleTime);
    WidthTo(bg2.Get(), secondBackWidth, kScaleTime);
    return WidthTo(fg.Get(), frontWidth, kScaleTime);
}

Platform::Tween BossProgressBar::Half() {
    return ScaleTo(WidthOf(bg) / 2.0f, WidthOf(bg2) / 2.0f, WidthOf(fg) / 2.0f);
}

void BossProgressBar::Start() {
    // Must precede SetParent, after which the unit is no longer among the bar's parents.
    _unit = Object().GetComponentInParent<VeskKnight>();
    _hasUnit = _unit.Get() != nullptr;
    ScaleTo(kStartBackWidth, kStartBarWidth, kStartBarWidth);
    if (Platform::SceneObject* units = Platform::Engine::Instance().Find(kUnitsRoot)) Object().SetParent(units, true);
    Platform::DOMove(Node(), kTopPosition, kFlyTime).SetLink(&Object()).OnComplete([ref = sortingGroup] {
        if (DrawOrderGroup* group = ref.Get()) group->SetSortingOrder(1);
    });
}

void BossProgressBar::Update() {
    // _hasUnit tells a destroyed unit from one that was never found; a bar without a unit stays.
    // Clearing it makes the destruction be requested once.
    if (_hasUnit && !_unit) {
        _hasUnit = false;
        Platform::Engine::Instance().Destroy(&Object());
    }
}

void SpecialProgressBar::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "progressBarTemplate", progressBarTemplate);
}

}  // namespace Mirelock::Battlefield::Board::Knight
