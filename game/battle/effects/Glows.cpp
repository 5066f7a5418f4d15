/*
 * Gathers sprites among an object's children into lists and tints, shows, pulses or flashes each
 * list as a group. The lists are filled in Awake and hold references that are tested at every use,
 * so a sprite that is gone is skipped. The charge glow depends on order: Start takes its colours
 * from the first sprite, and SetVisible pulses toward the dim colour found there, which is plain
 * opaque white until then.
 */
#include "game/battle/effects/Glows.h"

#include "game/shell/GameNodeFields.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace {

// A null name means no filter: every sprite found is taken. RedFlash uses that as its fallback.
std::vector<Platform::Ref<Platform::SpriteDrawer>> SpritesNamed(const Platform::SceneObject& root, const char* name) {
    std::vector<Platform::Ref<Platform::SpriteDrawer>> found;
    for (Platform::SpriteDrawer* sprite : root.GetComponentsInChildren<Platform::SpriteDrawer>(true))
        if (!name || sprite->Object().Name() == name) found.emplace_back(sprite);
    return found;
}

void ShowAll(const std::vector<Platform::Ref<Platform::SpriteDrawer>>& sprites, bool visible) {
    // The sprite's whole object is switched, not just its drawing, so whatever else sits on or
    // under that object goes with it.
    for (const auto& ref : sprites)
        if (Platform::SpriteDrawer* sprite = ref.Get()) sprite->Object().SetActive(visible);
}

void TintAll(const std::vector<Platform::Ref<Platform::SpriteDrawer>>& sprites, Platform::ColorRgba color) {
    for (const auto& ref : sprites)
        if (Platform::SpriteDrawer* sprite = ref.Get()) sprite->SetColor(color);
}

}  // namespace

// ---- GlowContoller ----------------------------------------------------------------------------------------------

void GlowContoller::SetGlows() {
    _glows = SpritesNamed(Object(), "Glow");
}

void GlowContoller::SetVisible(bool visible) {
    ShowAll(_glows, visible);
}

void GlowContoller::SetColor(Platform::ColorRgba color) {
    TintAll(_glows, color);
}

// ---- GlowChargeController ---------------------------------------------------------------------------------------

void GlowChargeController::Awake() {
    if (Glows.empty()) Glows = SpritesNamed(Object(), "ChargeGlow");
}

void GlowChargeController::Configure(const Platform::Json& d) {
    Mirelock::App::Node::NodeFields::ReadValue(d, "_duration", _duration);
}

void GlowChargeController::Start() {
    Platform::SpriteDrawer* first = Glows.empty() ? nullptr : Glows.front().Get();
    if (!first) {
        Platform::Log::Error(Object().Name() + ": the charge glow has no glow sprite");
        return;
    }
    // Both colours are read once, from the first glow alone, and apply to all of them. SetColor
    // tints the sprites and leaves this pair as it is.
    _initColor = first->Color();
    _dimColor = _initColor.WithAlpha(0.5f);
}

void GlowChargeController::SetColor(Platform::ColorRgba color) {
    TintAll(Glows, color);
}

void GlowChargeController::SetVisible(bool visible) {
    ShowAll(Glows, visible);
    if (!visible) {
        // The pulses loop without end, so hiding has to stop them. All of them carry this
        // component's address as id, which lets one call end the whole group.
        Platform::Engine::Instance().Tweens().Kill(static_cast<const void*>(this));
        return;
    }
    // Each loop lasts _duration and Yoyo runs every second one backwards: at 0.5 s a full pulse,
    // down to the dim colour and back, takes 1 s.
    for (const auto& ref : Glows)
        if (Platform::SpriteDrawer* sprite = ref.Get())
            Platform::DOColor(*sprite, _dimColor, _duration)
                .SetLoops(-1, Platform::LoopType::Yoyo)
                .SetId(static_cast<const void*>(this));
}

Platform::FrameRoutine GlowChargeController::Glow() {
    for (;;) {
        for (const auto& ref : Glows)
            if (Platform::SpriteDrawer* sprite = ref.Get()) Platform::DOColor(*sprite, _dimColor, _duration);
        co_await Platform::WaitSeconds(_duration);
        for (const auto& ref : Glows)
            if (Platform::SpriteDrawer* sprite = ref.Get()) Platform::DOColor(*sprite, _initColor, _duration);
        co_await Platform::WaitSeconds(_duration);
    }
}

void GlowChargeController::OnDestroy() {
    if (_glowRoutine) StopRoutine(_glowRoutine);
}

// ---- RedFlash ---------------------------------------------------------------------------------------------------

void RedFlash::Awake() {
    // A path that leads to no child, or to a child without a sprite, is dropped silently. If the
    // list is still empty afterwards, the fallback below takes every sprite among the children.
    for (const std::string& path : _spritePaths)
        if (Platform::SceneObject* child = Object().FindChild(path))
            if (auto* sprite = child->GetComponent<Platform::SpriteDrawer>()) Sprites.emplace_back(sprite);
    if (Sprites.empty()) Sprites = SpritesNamed(Object(), nullptr);
}

void RedFlash::Configure(const Platform::Json& d) {
    Mirelock::App::Node::NodeFields::ReadValue(d, "FlashTime", FlashTime);
    Mirelock::App::Node::NodeFields::ReadValue(d, "Sprites", _spritePaths);
}

void RedFlash::Flash() {
    for (const auto& ref : Sprites)
        if (Platform::SpriteDrawer* sprite = ref.Get()) {
            // Red is set before the tween is made, so the fade has red to start from. It ends at
            // white, not at the colour the sprite had before the flash.
            sprite->SetColor(Platform::ColorRgba::Red);
            Platform::DOColor(*sprite, Platform::ColorRgba::White, FlashTime);
        }
}

void RedFlash::Die() {
    // Searches the children afresh instead of using Sprites, so sprites outside the configured
    // paths turn red too. Keeping the alpha matters for hidden ones: a sprite at alpha 0 becomes
    // (1, 0, 0, 0) and stays invisible.
    for (Platform::SpriteDrawer* sprite : Object().GetComponentsInChildren<Platform::SpriteDrawer>(true))
        sprite->SetColor(Platform::ColorRgba(1.0f, 0.0f, 0.0f, sprite->Alpha()));
}

bool RedFlash::OnMessage(std::string_view name, const std::any& arg) {
    if (name == "Flash") {
        Flash();
        return true;
    }
    if (name == "Die") {
        Die();
        return true;
    }
    return SceneComponent::OnMessage(name, arg);
}
