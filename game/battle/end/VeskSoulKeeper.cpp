/*
 * Counts dropped souls up on a label in portions. An enemy's souls fly to the icon through a
 * static hook; on landing they are raised as a drop event, which comes back to this component and
 * joins the souls still to count. Update then moves them frame by frame from that remainder into
 * the shown total. The subscriptions and the hook are held only while the component is enabled.
 */
#include "game/battle/end/VeskSoulKeeper.h"

#include <algorithm>

#include "engine/goals_ui/DropMaster.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/shell/Supplies.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Final {

void VeskSoulKeeper::Configure(const Platform::Json& d) {
    _labelPath = Mirelock::UI::ReadText(d, "soulsTextMesh");
    _iconPath = Mirelock::UI::ReadText(d, "tweenAnimation");
}

void VeskSoulKeeper::Awake() {
    Mirelock::UI::ResolveRef(soulsTextMesh, Object(), _labelPath);
    if (!tweenAnimation)
        tweenAnimation = Platform::Ref<Platform::SceneObject>(Mirelock::UI::ObjectAtPath(Object(), _iconPath));
}

void VeskSoulKeeper::Start() {
    if (Platform::SceneObject* icon = tweenAnimation.Get())
        if (auto* sprite = icon->GetComponent<Platform::SpriteDrawer>()) sprite->SetColor(Platform::ColorRgba::White);
}

void VeskSoulKeeper::OnEnable() {
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] { SetSouls(0); });
    _dropToken = Drops::DropMaster::ResourceDroppedEvent.Subscribe(
        [this](const std::string& resource, int amount) { OnResourceDropped(resource, amount); });
    // The hook is one static slot and captures this, so OnDisable must empty it; otherwise a dying
    // enemy could call into a counter that is gone.
    Board::Knight::Enemy::VeskInsect::SoulFlightHook = [this](Board::Knight::Enemy::VeskInsect& enemy, int n) {
        return FlySouls(enemy.Object().Node().Position(), n);
    };
}

void VeskSoulKeeper::OnDisable() {
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
    Drops::DropMaster::ResourceDroppedEvent.Unsubscribe(_dropToken);
    Board::Knight::Enemy::VeskInsect::SoulFlightHook = nullptr;
}

Platform::TweenHandle VeskSoulKeeper::FlySouls(Platform::Vec3 from, int n) {
    Platform::Engine& engine = Platform::Engine::Instance();
    Platform::SceneObject* icon = tweenAnimation.Get();
    // Without souls or an icon the caller still gets a handle, that of an empty call with no
    // delay.
    if (n <= 0 || !icon) return Platform::Tweens::DelayedCall(0.0f, {});
    Platform::SceneObject* soul = engine.CreateObject("Soul", &Object());
    soul->Node().SetPosition({from.x, from.y, icon->Node().Position().z - 1.0f});
    soul->Node().SetLocalScale(0.6f);
    soul->AddComponent<Platform::SpriteDrawer>()->SetSprite("SoulsIcon");
    // The callback holds a Ref, not a pointer, since the picture can go before it runs; the souls
    // are raised even then.
    Platform::Ref<Platform::SceneObject> flying(soul);
    return Platform::DOMove(soul->Node(), icon->Node().Position(), kSoulFlightTime)
        .SetEase(Platform::EaseKind::InQuad)
        .OnComplete([flying, n] {
            if (Platform::SceneObject* s = flying.Get()) Platform::Engine::Instance().Destroy(s);
            Drops::DropMaster::ResourceDroppedEvent.Raise(
                std::string(Mirelock::Json::NameOf(Mirelock::Json::Supplies::Souls)), n);
        });
}

void VeskSoulKeeper::SetSouls(int value) {
    souls = value;
    if (Platform::TextLabel* label = soulsTextMesh.Get()) label->SetText(std::to_string(souls));
}

void VeskSoulKeeper::AddSouls(int n) {
    rest += n;
    // The step is set anew from everything left, old and new together: 120 gives a step of 2 and
    // 60 frames, while 30 divides to 0 and is lifted to 1, taking 30 frames. A step of 0 would
    // never finish.
    step = std::max(1, static_cast<int>(static_cast<float>(rest) / kFramesPerDrop));
}

void VeskSoulKeeper::OnResourceDropped(const std::string& resource, int amount) {
    if (resource != Mirelock::Json::NameOf(Mirelock::Json::Supplies::Souls)) return;
    AddSouls(amount);
}

void VeskSoulKeeper::Update() {
    if (rest <= 0) return;
    // The last portion is cut to what is left, so the rest ends at exactly 0: 5 left at step 2
    // counts 2, 2 and 1.
    const int counted = std::min(step, rest);
    rest -= counted;
    SetSouls(souls + counted);
    Bounce();
}

void VeskSoulKeeper::Bounce() {
    Platform::SceneObject* icon = tweenAnimation.Get();
    if (!icon) return;
    Platform::SceneNode& node = icon->Node();
    // One bounce at a time: the target is taken from the current height, so a bounce begun while
    // the icon is lifted would bring it back to that height and let it creep upwards.
    if (Platform::Engine::Instance().Tweens().IsTweening(&node)) return;
    Platform::DOLocalMoveY(node, node.LocalPosition().y + kBounceHeight, kBounceTime)
        .SetLoops(2, Platform::LoopType::Yoyo);
    if (auto* sprite = icon->GetComponent<Platform::SpriteDrawer>())
        Platform::DOColor(*sprite, Platform::ColorRgba::FromHex(kBounceColor, Platform::ColorRgba::White), kBounceTime)
            .SetLoops(2, Platform::LoopType::Yoyo);
}

}  // namespace Mirelock::Battlefield::Final
