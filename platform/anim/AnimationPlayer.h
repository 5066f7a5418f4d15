// A character's state-machine animation: named triggers and bools, a playback speed, the current state with its
// normalised time, and timed events that call operations of the animated object by name. Clips are scripted per
// template (AnimationClip); a trigger without a clip of its own plays the default script. A scene component on the
// character's animated object, owned by it.
//
// Timing rules:
// - With animatePhysics (the default) the player advances in the fixed step, otherwise in the frame; headless runs
//   therefore raise every event at the same simulated instant, whatever the frame rate.
// - A trigger stays set until a step consumes it: the next step enters its state (time 0) and raises the state's
//   events at time 0. Triggers set while a holding state (a death) has ended are dropped.
// - Each step raises the events whose time the playhead passed, in time order. An event may set triggers (they
//   wait for the next step) and may destroy the object; the remaining events of that step are then skipped.
// - A clip that ends goes back to the idle state, unless it loops (its events fire again each loop) or holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class AnimationPlayer : public SceneComponent {
    PLATFORM_TYPE(AnimationPlayer, SceneComponent, "Platform.AnimationPlayer")

public:
    static constexpr std::string_view kIdleState = "Idle";

    /// The template's script, by state name; a trigger missing here plays AnimationClip::Default.
    std::vector<AnimationClip> clips;
    /// Advance in the fixed step (true) or in the frame.
    bool animatePhysics = true;
    /// Kept for the device build, which stops animating characters outside every camera; simulated runs never
    /// cull, so turns that wait for animation events cannot stall.
    bool cullCompletely = false;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// False for a bool never set.
    bool GetBool(std::string_view name) const;

    float Speed() const { return _speed; }
    /// Negative speeds count as 0 (the state pauses).
    void SetSpeed(float speed);

    const std::string& CurrentState() const { return _state; }
    /// Seconds played in the current state (speed applied).
    float StateTime() const { return _time; }
    /// The current state's time over its duration: 1 once a clip has played through; it goes on growing in a
    /// holding state and counts loops in a looping one. 0 in the idle state.
    float NormalizedTime() const;

    /// The clip a trigger would play: the template's, else the default; none when neither exists.
    const AnimationClip* ClipFor(std::string_view name) const;

    /// One step of `seconds` (scaled by the speed): consumes a trigger, moves the playhead, raises the events it
    /// passed and poses the node.
    void Advance(float seconds);

    /// Raised for every event, before the object's operation is called (tests and tools listen).
    Event<const AnimationEvent&> EventRaised;

    /// Reads "clips" (AnimationClip records), "speed", "animatePhysics" and "cullCompletely".
    void Configure(const Json& description) override;

protected:
    void FixedUpdate() override;
    void Update() override;

private:
    void Enter(const AnimationClip& clip);
    void BackToIdle();
    // Raises the clip's events in (from, to]; false when the state changed or the object died meanwhile.
    bool RaiseEvents(float from, float to);
    void Pose();

    std::vector<std::string> _triggers;  // in the order set
    OrderedMap<std::string, bool> _bools;
    std::string _state{kIdleState};
    AnimationClip _clip;  // the current state's script (empty in idle)
    bool _inClip = false;
    bool _holding = false;  // a holding state has played through
    float _time = 0;
    float _speed = 1;
    unsigned _stateSerial = 0;  // changes on every state change, so an event can tell
    bool _restKnown = false;
    Vec3 _restPosition;
    Vec3 _restScale{1, 1, 1};
};

}  // namespace Platform
