// A character's glows and flashes: the colour glow under it, the glow that pulses while its skill is charged, and
// the red flash of a hit or a death. Components on the character's animated object; the battle unit colours and
// shows the glows, the animations' events call the flashes.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
}

class GlowContoller : public Platform::SceneComponent {
    PLATFORM_TYPE(GlowContoller, Platform::SceneComponent, "GlowContoller")

public:
    std::vector<Platform::Ref<Platform::SpriteDrawer>> _glows;

    /// The sprites among the children (this object included) whose object is named "Glow", in the order found.
    void SetGlows();
    void SetVisible(bool visible);
    void SetColor(Platform::ColorRgba color);

protected:
    void Awake() override { SetGlows(); }
};

class GlowChargeController : public Platform::SceneComponent {
    PLATFORM_TYPE(GlowChargeController, Platform::SceneComponent, "GlowChargeController")

public:
    std::vector<Platform::Ref<Platform::SpriteDrawer>> Glows;  // the children named "ChargeGlow" unless set
    float _duration = 0.5f;
    Platform::ColorRgba _initColor = Platform::ColorRgba::White;
    Platform::ColorRgba _dimColor = Platform::ColorRgba::White;
    Platform::RoutineHandle _glowRoutine;

    void SetColor(Platform::ColorRgba color);
    /// Shows or hides the glows; shown, each pulses to the dim colour and back for ever (tweens with this component
    /// as id), hidden, those tweens are killed.
    void SetVisible(bool visible);
    /// Dims and restores every glow for ever; nothing in the battle starts it.
    Platform::FrameRoutine Glow();

    /// Reads "_duration".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The first glow's colour, and the same at half alpha as the dim colour.
    void Start() override;
    void OnDestroy() override;
};

class RedFlash : public Platform::SceneComponent {
    PLATFORM_TYPE(RedFlash, Platform::SceneComponent, "RedFlash")

public:
    std::vector<Platform::Ref<Platform::SpriteDrawer>> Sprites;  // the sprites among the children unless set
    float FlashTime = 0.2f;

    /// Each sprite red at once, then back to white over FlashTime.
    void Flash();
    /// Every sprite among the children turns red and keeps its alpha.
    void Die();

    /// Animation events arrive as messages: "Flash", "Die".
    bool OnMessage(std::string_view name, const std::any& arg) override;
    /// Reads "FlashTime" and "Sprites" (paths of children holding the sprites).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::vector<std::string> _spritePaths;
};
