/*
 * Runs a small scene in simulated time and prints where its objects are at regular intervals. Two
 * components move their own objects through endless frame routines, and a third object is moved by
 * a looping tween sequence. RunPlatformDemo seeds the random generator, builds the three objects
 * in its own engine, then alternates between running frames up to the next due time and writing
 * one report line.
 */
#include "app/lib/Demo.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace Mirelock {
namespace {

using Platform::FrameClock;
using Platform::FrameRoutine;
using Platform::SceneComponent;
using Platform::SceneObject;
using Platform::Vec3;

// Circles around its start point, one step per frame.
class Orbiter : public SceneComponent {
public:
    float radius = 100.0f;
    float turnsPerSecond = 0.25f;

protected:
    void Start() override {
        // Angle 0 points right, so the centre must lie one radius to the left. A start at (50, 20)
        // with radius 100 gives the centre (-50, 20), and the first step moves on smoothly from
        // (50, 20).
        _center = Node().Position() - Vec3(radius, 0, 0);  // the orbit passes through the start point
        StartRoutine(Orbit(this));
    }

private:
    static FrameRoutine Orbit(Orbiter* self) {
        float angle = 0;
        for (;;) {
            // This wait is what hands control back to the engine; without it the endless loop
            // would never return.
            co_await Platform::WaitNextFrame();
            // Scaling by the frame's duration keeps the speed independent of the frame rate: at
            // 0.25 turns per second a full circle takes 4 s.
            angle += 2.0f * 3.14159265f * self->turnsPerSecond * FrameClock::DeltaTime();
            self->Node().SetPosition(self->_center + Vec3(std::cos(angle), std::sin(angle), 0) * self->radius);
        }
    }
    Vec3 _center;
};

// Jumps right by a fixed step every so often.
class Hopper : public SceneComponent {
public:
    float step = 40.0f;
    float every = 0.75f;

protected:
    void Start() override { StartRoutine(Hop(this)); }

private:
    static FrameRoutine Hop(Hopper* self) {
        for (;;) {
            // The wait comes first, so the object rests at its start point for one period. every
            // and step are read anew on each round, so a change applies from the next one.
            co_await Platform::WaitSeconds(self->every);
            Vec3 p = self->Node().LocalPosition();
            p.x += self->step;
            self->Node().SetLocalPosition(p);
        }
    }
};

std::string Format(const Vec3& v) {
    char buf[64];
    // Only x and y are shown. snprintf cuts text that doesn't fit the buffer rather than writing
    // past it.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

std::string FormatScale(const SceneObject& o) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " x%.2f", static_cast<double>(o.Node().LocalScale().x));
    return buf;
}

// One line: the time, then each object's name, world position and x scale.
std::string ReportLine(const std::vector<SceneObject*>& watched) {
    char head[32];
    std::snprintf(head, sizeof head, "t=%.2f", static_cast<double>(FrameClock::Time()));
    std::string line = head;
    for (const SceneObject* o : watched)
        line += "  " + o->Name() + " " + Format(o->Node().Position()) + FormatScale(*o);
    return line;
}

}  // namespace

int RunPlatformDemo(const DemoOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    // Must come before the randomStart calls, or the seed couldn't decide the start positions. The
    // orbiter draws before the hopper, so swapping their creation changes the output for a given
    // seed.
    Platform::Random::Seed(options.seed);

    Platform::Engine engine;
    auto& rnd = Platform::EngineRandom::Global();
    auto randomStart = [&rnd] { return Vec3(rnd.Range(-200.0f, 200.0f), rnd.Range(-200.0f, 200.0f), 0); };

    SceneObject* orbiter = engine.CreateObject("Orbiter");
    orbiter->Node().SetPosition(randomStart());
    orbiter->AddComponent<Orbiter>();

    SceneObject* hopper = engine.CreateObject("Hopper");
    hopper->Node().SetPosition(randomStart());
    hopper->AddComponent<Hopper>();

    // Out and back with a pulse at each end, for ever.
    SceneObject* glider = engine.CreateObject("Glider");
    glider->Node().SetPosition(Vec3(-150, 300, 0));
    // One pass lasts 1 + 0.5 + 0.5 = 2 s, and Yoyo plays the next pass backwards, so the whole
    // cycle repeats every 4 s.
    Platform::Tweens::NewSequence()
        .Append(Platform::DOMove(glider->Node(), Vec3(150, 300, 0), 1.0f).SetEase(Platform::EaseKind::InOutQuad))
        .Append(Platform::DOScale(glider->Node(), 1.5f, 0.5f))
        .Append(Platform::DOScale(glider->Node(), 1.0f, 0.5f))
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetLink(glider);

    const std::vector<SceneObject*> watched{orbiter, hopper, glider};
    out << "Mirelock platform demo (headless, seed " << options.seed << ", " << options.seconds << " s)\n";
    out << ReportLine(watched) << '\n';
    // A zero or negative interval falls back to half a second, which also keeps the division below
    // valid.
    const float interval = options.reportInterval > 0 ? options.reportInterval : 0.5f;
    // The small addition stops rounding from losing a report when the quotient lands just under a
    // whole number. 3 s at 0.5 s gives 6 reports; 3.2 s also gives 6, as a last partial interval
    // is dropped.
    const int reports = static_cast<int>(std::floor(options.seconds / interval + 1e-4f));
    for (int k = 1; k <= reports; ++k) {
        // Computed from k rather than summed up, so rounding errors don't build up over many
        // reports.
        const float due = static_cast<float>(k) * interval;
        engine.RunUntil([due] { return FrameClock::Time() + 1e-4f >= due; }, interval + 1.0f);
        out << ReportLine(watched) << '\n';
    }
    out << "done after " << FrameClock::FrameCount() << " frames\n";
    return 0;
}

}  // namespace Mirelock
