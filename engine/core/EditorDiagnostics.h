// Two diagnostic components: a token's "still in the model" flag for whoever debugs a board, and the count of visible
// plasma effects that lets the classic node animate the plasma texture only when one shows.
// Owned by the match-3 core.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class AbstractToken;

class TokenDebugMonitor : public Platform::SceneComponent {
    PLATFORM_TYPE(TokenDebugMonitor, Platform::SceneComponent, "Quorvane.Match3.TokenDebugMonitor")

public:
    bool isInModel = false;
    Platform::Ref<AbstractToken> token;

    // The token component of this object, looked up once.
    AbstractToken* Token();

protected:
    void Update() override;

private:
    bool _lookedUp = false;
};

class VisiblePlasmaCountHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VisiblePlasmaCountHandler, Platform::SceneComponent, "Quorvane.Match3.VisiblePlasmaCountHandler")

public:
    static inline int visiblePlasmaCounter = 0;

protected:
    void OnEnable() override { ++visiblePlasmaCounter; }
    void OnDisable() override { --visiblePlasmaCounter; }
};

}  // namespace Quorvane::Match3
