// The animation of a level-up or a tempering: over a darkened screen the card's portrait waits while the sacrificed
// cards (or the ore shards paid) fly into it one every 0.45 s, each landing shaking the portrait; after the last
// flight the change is applied, the shine, the claim button and the text show. Components of the windows node's
// animation template; the view destroys itself after the claim.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/VeskCardNode.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteDrawer;
class TouchItem;
}  // namespace Platform
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
}
namespace Mirelock::UI::Inventory {
class UIInventoryWizard;
}

namespace Mirelock::UI::Window::LevelUp {

class LevelUpAnimView;
class LevelUpWindow;
class WeaponUITemperButtonHandler;

// One flying item: activated, it flies along its path (local waypoints) and, landed, empties and destroys itself.
class LevelUpAnimProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(LevelUpAnimProjectile, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.LevelUpAnimProjectile")

public:
    std::vector<Platform::Vec3> waypoints;  // local to the projectile's parent
    float duration = 0.6f;
    Platform::Ref<LevelUpAnimView> view;  // shaken at each landing
    Platform::Tween flight;

    /// Destroys the children (the carried picture).
    void Clear();
    void DestroyThis();
    bool IsFlying() const;

    // Template fields: "waypoints" (list of [x, y, z]), "duration".
    void Configure(const Platform::Json& description) override;
    /// A copy keeps the path and its time (the view makes its items as copies of its hidden one).
    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLanded();
};

class LevelUpAnimView : public Platform::SceneComponent {
    PLATFORM_TYPE(LevelUpAnimView, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.LevelUpAnimView")

public:
    static constexpr float kEmitInterval = 0.45f;
    static constexpr int kMusicChannel = 1;

    float flightDuration = 0.6f;  // without a projectile template: the flight time waited for
    Platform::Ref<Platform::SpriteDrawer> bg;
    Platform::Ref<Platform::TouchItem> bgUIItem;
    Platform::Ref<Platform::SceneObject> button;  // the claim button (a DynamicButtonHandler)
    Platform::Ref<Platform::SceneObject> root;    // what shakes
    Platform::Ref<Platform::SceneObject> shining;
    Platform::Ref<Inventory::UIInventoryWizard> portraitWizard;
    Platform::Ref<CardUI::CardUITemplateHolder> templateHolder;
    Filter filter = Filter::Weapons;
    Platform::Ref<LevelUpAnimProjectile> projectileTemplate;  // deactivated when the view is created
    Platform::SoundClip levelUpLoopSound, emitItemSound, completeSound;
    Platform::Ref<LevelUpWindow> levelUpWindow;
    Platform::Ref<WeaponUITemperButtonHandler> temperButtonHandler;
    std::function<void()> callback;
    std::string finalText;
    bool applied = false;
    int emitted = 0;

    /// The windows node's animation template, cloned; none without it.
    static LevelUpAnimView* Create();
    LevelUpAnimView* Open(LevelUpWindow& window);
    LevelUpAnimView* OpenTemperUp(WeaponUITemperButtonHandler& button);
    LevelUpAnimView* SetCallback(std::function<void()> action);
    /// A copy of the projectile template under the view where the template stands, emptied, still inactive; the
    /// emit sound after 0.45 s. None without a projectile template.
    LevelUpAnimProjectile* EmitItem();
    void Claim();
    /// A punch of the root's scale by (0.1, 0.1) over 0.15 s.
    void ShakeIt();
    /// The first sprite and its parent at local position zero, world rotation zero.
    static void AdjustWeaponSprite(Platform::SceneObject& object);
    /// The first sprite at scale one.
    static void ResetWeaponSpriteScale(Platform::SceneObject& object);
    /// The flight time the final part waits for.
    float FlightDuration() const;

    // Template fields: child paths "bg", "button", "root", "shining", "portraitWizard", "projectileTemplate";
    // sounds "levelUpLoopSound", "emitItemSound", "completeSound"; "flightDuration".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CommonInit();
    /// Fills a fresh projectile with a stripped copy of the source and lets it fly.
    void Launch(const Platform::SceneObject* source);
    Platform::FrameRoutine LevelUpRoutine(std::vector<std::string> names, Filter family);
    Platform::FrameRoutine TemperRoutine(int items, std::string supply);
    Platform::FrameRoutine FinalPart(std::string key);
    Platform::FrameRoutine ClaimRoutine();
    void OnBackgroundTouch();
    std::string _paths[6];
    Platform::EventToken _bgToken = 0;
    bool _claimed = false;
};

}  // namespace Mirelock::UI::Window::LevelUp
