// The flasher view's behaviour: queued after each of the player's moves, it gives its host token a weighted random
// other colour of the level with a cross-fade, then lets the core check the token for a match. Owned by the
// flasher part it sits on; it listens only while the part is enabled.
#pragma once

#include <map>
#include <string>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/TokenColor.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3 {

class SimpleToken;

class FlasherBehaviour : public Platform::SceneComponent, public IActivatableMechanic {
    PLATFORM_TYPE(FlasherBehaviour, Platform::SceneComponent, "Quorvane.Match3.Mechanic.Token.FlasherBehaviour")

public:
    Platform::SoundClip* Flash = nullptr;
    Platform::Ref<SimpleToken> HostToken;  // none when the part sits on another kind
    Platform::Ref<M3Core> _core;

    void OnMoveCompleted(const std::string& source);
    /// The colour change.
    void Activate() override;
    /// 0 for the host's own colour, else the level's weight of the colour.
    int GetColorWeightForFlasher(TokenColor color) const;

    /// Reads "Flash", a clip of the sound library.
    void Configure(const Platform::Json& description) override;
    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    M3Core* Core();
    void CrossFadeTo(TokenColor color);
    std::string _flashName;
    Platform::SoundClip _flashClip;
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3
