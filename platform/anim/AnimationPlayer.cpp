/*
 * Plays scripted clips on a node: a queued trigger selects a clip, and each step moves the
 * playhead, raises the events it crossed and poses the node along a sine curve. FixedUpdate and
 * Update both lead to Advance, and animatePhysics lets just one of them through. Event handlers
 * run in the middle of a step and may change the state or destroy the player, so state changes
 * bump a serial that RaiseEvents compares, and Advance stops as soon as RaiseEvents returns false.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

AnimationClip MakeClip(std::string name, float duration) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.duration = duration;
    return clip;
}

AnimationClip AttackClip(std::string name, int attackNumber) {
    // The hit lands a little past the middle of the swing; the lunge peaks with it.
    AnimationClip clip = MakeClip(std::move(name), 0.6f);
    clip.events.push_back({0.35f, "AttackAnimEvent", attackNumber});
    clip.offsetX = 30.0f;
    return clip;
}

}  // namespace

// RaiseEvents walks the list as it stands, so a clip must be sorted before it plays; Enter does
// this for its own copy.
void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::optional<AnimationClip> AnimationClip::Default(std::string_view trigger) {
    if (trigger == "Attack") return AttackClip("Attack", 0);
    if (trigger == "Attack2") return AttackClip("Attack2", 1);
    if (trigger == "Attack3") return AttackClip("Attack3", 2);
    if (trigger == "Cast") {
        AnimationClip clip = MakeClip("Cast", 1.0f);
        clip.events = {{0.2f, "StartCasterFX", 0}, {0.4f, "StartLine", 0}, {0.7f, "Explode", 0}};
        clip.scale = 1.1f;
        return clip;
    }
    if (trigger == "Damage") {
        AnimationClip clip = MakeClip("Damage", 0.3f);
        clip.offsetX = -12.0f;
        clip.scale = 0.95f;
        return clip;
    }
    if (trigger == "Death" || trigger == "Open") {
        AnimationClip clip = MakeClip(std::string(trigger), trigger == "Death" ? 0.5f : 0.8f);
        clip.holdAtEnd = true;
        return clip;
    }
    return std::nullopt;
}

// A trigger already waiting keeps its place: Attack, Damage, Attack leaves the queue as Attack,
// Damage.
void AnimationPlayer::SetTrigger(std::string_view name) {
    if (IsTriggerSet(name)) return;
    _triggers.emplace_back(name);
}

void AnimationPlayer::ResetTrigger(std::string_view name) {
    std::erase(_triggers, std::string(name));
}

bool AnimationPlayer::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void AnimationPlayer::SetBool(std::string_view name, bool value) {
    _bools.insert_or_assign(std::string(name), value);
}

bool AnimationPlayer::GetBool(std::string_view name) const {
    auto it = _bools.find(std::string(name));
    return it != _bools.end() && it->second;
}

void AnimationPlayer::SetSpeed(float speed) {
    _speed = std::max(speed, 0.0f);
}

float AnimationPlayer::NormalizedTime() const {
    if (!_inClip) return 0.0f;
    // A clip without duration counts as played through, which also avoids a division by zero.
    return _clip.duration > 0.0f ? _time / _clip.duration : 1.0f;
}

// The template's clips are searched first, so one named "Attack" replaces the default. The
// defaults are shared by all players in the process.
const AnimationClip* AnimationPlayer::ClipFor(std::string_view name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    // The defaults live as long as the process; each is made once.
    static OrderedMap<std::string, AnimationClip> defaults;
    auto it = defaults.find(std::string(name));
    if (it != defaults.end()) return &it->second;
    std::optional<AnimationClip> made = AnimationClip::Default(name);
    if (!made) return nullptr;
    made->SortEvents();
    return &defaults.insert_or_assign(std::string(name), std::move(*made)).first->second;
}

void AnimationPlayer::FixedUpdate() {
    if (animatePhysics) Advance(FrameClock::FixedDeltaTime());
}

void AnimationPlayer::Update() {
    if (!animatePhysics) Advance(FrameClock::DeltaTime());
}

void AnimationPlayer::Advance(float seconds) {
    // Taken before the first pose changes the node. Each later pose is computed from these values,
    // so a position set from outside is overwritten while a clip plays.
    if (!_restKnown) {
        _restPosition = Node().LocalPosition();
        _restScale = Node().LocalScale();
        _restKnown = true;
    }
    // Only Enter clears _holding, and it is reached only from the other branch, so a held state is
    // final for this player.
    if (_holding) {
        _triggers.clear();
    } else {
        // One trigger per step, the oldest that has a script; the rest wait for the next steps.
        for (auto it = _triggers.begin(); it != _triggers.end(); ++it) {
            const AnimationClip* clip = ClipFor(*it);
            // A trigger without a script stays set but does not block those queued behind it.
            if (!clip) continue;
            // Removed before its events run, so a handler that sets the same trigger again queues
            // it anew instead of being ignored as a duplicate.
            _triggers.erase(it);
            Enter(*clip);
            const Ref<SceneComponent> self(this);
            // The range leaves out its lower end, so starting at -1 takes in events at time 0. The
            // range raised further down starts above 0 and does not repeat them.
            if (!RaiseEvents(-1.0f, 0.0f) || !self) return;
            break;
        }
    }
    if (!_inClip) return;
    const float from = _time;
    _time += seconds * _speed;
    // A looping clip of zero duration takes the plain path below, since the loop arithmetic
    // divides by the duration.
    if (_clip.loop && _clip.duration > 0.0f) {
        // Each loop raises its events again: walk the loops the step covers.
        float start = from;
        // With a duration of 0.5, a step from 0.4 to 1.2 raises (0.4, 0.5], then (0, 0.5], then
        // (0, 0.2], each measured from the start of its own loop.
        while (true) {
            const float loopStart = std::floor(start / _clip.duration) * _clip.duration;
            const float loopEnd = loopStart + _clip.duration;
            const float upTo = std::min(_time, loopEnd);
            if (!RaiseEvents(start - loopStart, upTo - loopStart)) return;
            if (_time <= loopEnd) break;
            start = loopEnd;
        }
        Pose();
        return;
    }
    if (!RaiseEvents(from, _time)) return;
    // Tested after the events, so one timed exactly at the end is raised before the state goes
    // idle.
    if (_time >= _clip.duration) {
        if (_clip.holdAtEnd) {
            _holding = true;
        } else {
            BackToIdle();
            return;
        }
    }
    Pose();
}

void AnimationPlayer::Enter(const AnimationClip& clip) {
    _clip = clip;
    _clip.SortEvents();
    _state = clip.name;
    _inClip = true;
    _holding = false;
    _time = 0.0f;
    // Counts re-entry too: Attack followed by Attack keeps the same state name, and only the
    // serial shows the change.
    ++_stateSerial;
}

void AnimationPlayer::BackToIdle() {
    _state = std::string(kIdleState);
    _inClip = false;
    _clip = AnimationClip();
    _time = 0.0f;
    ++_stateSerial;
    // With _inClip off the phase is 0, so this puts the node back at its rest position and scale.
    Pose();
}

// For each event the listeners run first, then the object's operation, with a check in between
// because a listener may destroy the player. A state change made by a listener does not hold back
// that event's own message; it stops the events after it.
bool AnimationPlayer::RaiseEvents(float from, float to) {
    const unsigned serial = _stateSerial;
    const Ref<SceneComponent> self(this);
    // The clip is copied: an event that changes the state replaces it.
    const std::vector<AnimationEvent> events = _clip.events;
    for (const AnimationEvent& e : events) {
        const float at = std::max(e.time, 0.0f);
        if (!(at > from && at <= to)) continue;
        EventRaised.Raise(e);
        if (!self) return false;
        Object().SendMessage(e.function, std::any(e.intParameter));
        if (!self || serial != _stateSerial) return false;
    }
    return true;
}

// The phase runs from 0 up to 1 at half time and back to 0. An attack with offset 30 over 0.6 s
// stands about 21 out at 0.15 s, 30 at 0.3 s and at rest again at 0.6 s; facing left, the offset
// is negative. A held clip therefore ends in the rest pose.
void AnimationPlayer::Pose() {
    SceneNode& node = Node();
    float phase = 0.0f;
    if (_inClip && _clip.duration > 0.0f) {
        const float t = _clip.loop ? std::fmod(_time, _clip.duration) : std::min(_time, _clip.duration);
        phase = std::sin(std::numbers::pi_v<float> * t / _clip.duration);
    }
    // The facing is the sign of the node's x scale (the character turns by flipping it); the pose keeps it.
    const Vec3 current = node.LocalScale();
    const float facing = current.x < 0.0f ? -1.0f : 1.0f;
    const float scale = 1.0f + (_clip.scale - 1.0f) * phase;
    node.SetLocalPosition(_restPosition + Vec3(_clip.offsetX * phase * facing, _clip.offsetY * phase, 0.0f));
    // The rest scale may have been taken while the node was flipped, so its sign is dropped and
    // the present facing applied. The z scale is left as it is.
    node.SetLocalScale(Vec3(std::fabs(_restScale.x) * scale * facing, _restScale.y * scale, current.z));
}

// A key that is absent keeps the present value. The speed goes through SetSpeed, so -2 in the
// description becomes 0.
void AnimationPlayer::Configure(const Json& d) {
    if (auto it = d.find("clips"); it != d.end()) JsonCodec<std::vector<AnimationClip>>::Read(*it, clips, "clips");
    if (auto it = d.find("speed"); it != d.end()) SetSpeed(it->get<float>());
    if (auto it = d.find("animatePhysics"); it != d.end()) animatePhysics = it->get<bool>();
    if (auto it = d.find("cullCompletely"); it != d.end()) cullCompletely = it->get<bool>();
}

}  // namespace Platform
