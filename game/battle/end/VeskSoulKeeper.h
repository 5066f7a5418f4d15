// The battle's soul counter: souls dropped by enemies are counted up on its label over about 50 frames per drop,
// with the soul icon bouncing and tinting while it counts; the victory window grants what it counted. A component
// of the battle scene's interface.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Mirelock::Battlefield::Final {

class VeskSoulKeeper : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskSoulKeeper, Platform::SceneComponent, "Mirelock.Battlefield.Final.VeskSoulKeeper")

public:
    static constexpr int kFramesPerDrop = 50;
    static constexpr float kBounceHeight = 10.0f;
    static constexpr float kBounceTime = 0.1f;
    static inline const char* const kBounceColor = "#9B9ACB";
    static constexpr float kSoulFlightTime = 0.5f;

    Platform::Ref<Platform::TextLabel> soulsTextMesh;
    Platform::Ref<Platform::SceneObject> tweenAnimation;  // the soul icon
    int souls = 0;                                        // counted so far
    int rest = 0;                                         // still to count
    int step = 1;                                         // counted per frame

    int Souls() const { return souls; }
    /// Also writes the number on the label.
    void SetSouls(int value);
    /// Souls still to count; the step becomes a fiftieth of the new rest, at least 1.
    void AddSouls(int n);

    // Template fields: "soulsTextMesh", "tweenAnimation" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnResourceDropped(const std::string& resource, int amount);
    void Bounce();
    // A dying enemy's souls fly to the icon and drop there.
    Platform::TweenHandle FlySouls(Platform::Vec3 from, int souls);

    Platform::EventToken _clearToken = 0;
    Platform::EventToken _dropToken = 0;
    std::string _labelPath, _iconPath;
};

}  // namespace Mirelock::Battlefield::Final
