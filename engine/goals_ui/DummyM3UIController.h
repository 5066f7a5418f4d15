// A display that answers every question of the core with nothing and plays no sound, so that a core runs without
// a heads-up display (headless tools and tests). Owned by whoever installs it on the core.
#pragma once

#include <functional>
#include <string>

#include "engine/core/IAudioHandler.h"
#include "engine/core/IM3UIController.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3::UI {

class DummyM3UIController : public IM3UIController, public IAudioHandler {
public:
    // `root` only answers GetStepsTarget; none answers none.
    explicit DummyM3UIController(Platform::SceneObject* root = nullptr);

    Platform::Ref<Platform::SceneObject> root;
    // Nothing sets them.
    bool isPopViewOpen = false;
    bool isGloveViewOpen = false;

    bool IsPopViewOpen() override { return isPopViewOpen; }
    bool IsGloveViewOpen() override { return isGloveViewOpen; }
    void SetRainbowValue(int, int) override {}
    void SetSteps(int, int) override {}
    void SetTargetText(const Targets&) override {}
    void OnLoad() override {}
    void Clear() override {}
    void OnWin() override {}
    void OnOutOfMoves() override {}
    void OpenPopView() override {}
    void OnPopComplete() override {}
    // The callback is not called.
    void PopByPickaxe(Platform::GridPoint, std::function<void()>) override {}
    void ClosePopView() override {}
    void OnPrepareToKillTwins() override {}
    void UpdateTimeView() override {}
    void ChangePitch(float) override {}
    void ResetPitch() override {}
    void OnButterflyGone() override {}
    void OnBombsBlow() override {}
    Platform::SceneNode* GetRainbowUIItem() override { return nullptr; }
    Platform::SceneNode* GetStepsTarget() override;
    void OnGlovePopComplete() override {}
    void PiggyBankShow(PiggyBankController*) override {}
    void FinalizePiggy(PiggyBankController*, int) override {}
    // The callback is not called.
    void PiggyIncrement(PiggyBankController*, Platform::Vec3, int, std::function<void()>) override {}
    void SpendByKey(const std::string&) override {}
    void OpenGloveView(bool) override {}
    // The callback is not called.
    void AnimateGloveSwap(AbstractToken*, AbstractToken*, std::function<void()>) override {}

    void PlayOneShot(const Platform::SoundClip*, float, float) override {}
};

}  // namespace Quorvane::Match3::UI
