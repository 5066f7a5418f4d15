// The piggy bank that turns the moves left after a win into hints.
// Owned by the match-3 core; the display animates it.
#pragma once

#include <functional>

#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneNode;
class SoundClip;
}  // namespace Platform

namespace Quorvane::Match3 {

// The progress bar of the sprite toolkit, as far as the piggy bank uses it.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual void SetValue(float value) = 0;
};

class PiggyBankController : public Platform::SceneComponent {
    PLATFORM_TYPE(PiggyBankController, Platform::SceneComponent, "Quorvane.Match3.PiggyBankController")

public:
    static constexpr int PointsPerHint = 10;

    Platform::SceneNode* HintIcon = nullptr;
    const Platform::SoundClip* Drop = nullptr;
    IProgressBar* ProgressBar = nullptr;
    int _value = 0;
    int cost = 0;
    Platform::Vec3 _initPos;
    Platform::Vec3 _initScale;

    int Value() const { return _value; }
    void SetValue(int value);
    void Clear();
    void Hide();
    bool IsVisible() const;
    void Show();
    void Increment(Platform::Vec3 startPos, int amount, std::function<void()> finalCallback);
    void FinalizePiggy();
};

}  // namespace Quorvane::Match3
