// One scripted animation state of a character: how long it plays, whether it loops or holds its last frame, the
// timed events that call operations by name, and a small pose (a lunge and a squash) for the picture. A plain value
// held by the character's AnimationPlayer; the designer's templates list them, triggers without one use a default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace Platform {

// A call to an operation of the animated object, made when the clip's time passes `time` (seconds from the start).
struct AnimationEvent {
    float time = 0;
    std::string function;  // the operation's name, delivered as a message to the animated object
    int intParameter = 0;

    static void Fields(FieldTable<AnimationEvent>& t) {
        t.Field("time", &AnimationEvent::time);
        t.Field("function", &AnimationEvent::function);
        t.Field("intParameter", &AnimationEvent::intParameter);
    }
};

struct AnimationClip {
    std::string name;  // the state, entered by the trigger of the same name
    float duration = 0.5f;
    bool loop = false;
    bool holdAtEnd = false;  // stays on its last frame (a death); the state then takes no more triggers
    std::vector<AnimationEvent> events;
    // The pose at the clip's peak (half way): an offset of the animated node (x points where it faces) and a scale
    // factor; both ease in and out with the clip.
    float offsetX = 0;
    float offsetY = 0;
    float scale = 1;

    /// The events in time order (equal times keep their listed order).
    void SortEvents();

    /// The script a trigger plays when the template gives none: every attack raises AttackAnimEvent (0 for
    /// "Attack", 1 for "Attack2", 2 for "Attack3") at its hit time; "Cast" raises StartCasterFX, StartLine and
    /// Explode in that order; "Death" and "Open" hold their last frame; "Damage" is a short flinch. None for any
    /// other name.
    static std::optional<AnimationClip> Default(std::string_view trigger);

    static void Fields(FieldTable<AnimationClip>& t) {
        t.Field("name", &AnimationClip::name);
        t.Field("duration", &AnimationClip::duration);
        t.Field("loop", &AnimationClip::loop);
        t.Field("holdAtEnd", &AnimationClip::holdAtEnd);
        t.Field("events", &AnimationClip::events);
        t.Field("offsetX", &AnimationClip::offsetX);
        t.Field("offsetY", &AnimationClip::offsetY);
        t.Field("scale", &AnimationClip::scale);
    }
};

}  // namespace Platform
