// The per-step debug log of a board inside the engine's editor: what is still moving, queued or waiting to pop,
// and an id for every swap. Owned by the goals and board UI subsystem; one per scene, silent on a device.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3::Mock {

class M3CoreDebugController : public Platform::SceneComponent {
    PLATFORM_TYPE(M3CoreDebugController, Platform::SceneComponent, "Quorvane.Match3.Mock.M3CoreDebugController")

public:
    // The scene's core; the running one when none is set.
    Platform::Ref<M3Core> core;
    bool fixedUpdateChecks = false;

    // One fixed step's check: the counts line while anything is busy, and the first moving token when one to
    // three move.
    void OnFixedUpdateInit();

    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    M3Core* Core() const;
    Platform::EventToken _fixedToken = 0;
    Platform::EventToken _swapIdToken = 0;
};

}  // namespace Quorvane::Match3::Mock
