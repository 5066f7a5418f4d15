/*
 * Feeds planned input events to the engine's Input, one frame ahead of the frame that should see
 * them. The planning calls only store closures under a frame number. Start then injects frame 0 at
 * once and adds an end-of-frame hook that injects the next frame's actions, until the plan runs
 * out or Stop removes it. The plan and the play position live in a state shared with the hook.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <map>

#include "platform/loop/Engine.h"
#include "platform/math/Vec.h"

namespace Platform {
namespace {
// The running number keeps hook names distinct, so stopping one script leaves the hook of another
// alone.
int g_scriptCount = 0;
}

struct InputScript::State {
    std::string hookName;
    // Equal keys keep their insertion order, so actions planned for one frame run in the order
    // they were added.
    std::multimap<int, Action> plan;
    long long firstFrame = 0;  // engine frame number of script frame 0
    int nextToInject = 0;
    bool running = false;

    // Injects the actions of script frame `frame` (and any late ones before it).
    void InjectUpTo(int frame) {
        Input& input = Engine::Instance().GetInput();
        while (nextToInject <= frame) {
            auto range = plan.equal_range(nextToInject);
            for (auto it = range.first; it != range.second; ++it) it->second(input);
            ++nextToInject;
        }
    }
    // The -1 of an empty plan makes Length 0 and Done true from the beginning.
    int LastFrame() const { return plan.empty() ? -1 : plan.rbegin()->first; }
};

InputScript::InputScript() : _state(std::make_shared<State>()) {
    _state->hookName = "InputScript#" + std::to_string(++g_scriptCount);
}

InputScript::~InputScript() {
    Stop();
}

InputScript& InputScript::At(int frame, Action action) {
    _state->plan.emplace(std::max(0, frame), std::move(action));
    return *this;
}

InputScript& InputScript::Tap(int frame, Vec2 pixel) {
    At(frame, [pixel](Input& in) {
        in.InjectMouseMove(pixel);
        in.InjectMouseButton(0, true);
    });
    return At(frame + 1, [](Input& in) { in.InjectMouseButton(0, false); });
}

InputScript& InputScript::Drag(int frame, Vec2 from, Vec2 to, int steps) {
    steps = std::max(1, steps);
    At(frame, [from](Input& in) {
        in.InjectMouseMove(from);
        in.InjectMouseButton(0, true);
    });
    for (int i = 1; i <= steps; ++i) {
        // Dragging x from 0 to 100 in 4 steps at frame 10 presses at 0, moves to 25, 50, 75 and
        // 100 in frames 11 to 14, and releases in frame 15.
        const Vec2 p = LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps));
        At(frame + i, [p](Input& in) { in.InjectMouseMove(p); });
    }
    return At(frame + steps + 1, [](Input& in) { in.InjectMouseButton(0, false); });
}

InputScript& InputScript::Key(int frame, KeyCode key) {
    At(frame, [key](Input& in) { in.InjectKeyDown(key); });
    return At(frame + 1, [key](Input& in) { in.InjectKeyUp(key); });
}

InputScript& InputScript::Text(int frame, std::string utf8) {
    return At(frame, [t = std::move(utf8)](Input& in) { in.InjectText(t); });
}

void InputScript::Start() {
    if (!Engine::Exists()) return;
    Stop();
    // The hook captures this copy, not the script, so the state outlives the script if the hook
    // still holds it.
    std::shared_ptr<State> st = _state;
    st->running = true;
    st->nextToInject = 0;
    // Started at frame count 41, frame 0 is engine frame 42; the hook at the end of 42 then
    // injects script frame 42 + 1 - 42 = 1.
    st->firstFrame = FrameClock::FrameCount() + 1;
    st->InjectUpTo(0);
    // At the end of frame n, plan frame n + 1: its events are then applied by that frame's BeginFrame.
    Engine::Instance().AddPhaseHook(Engine::Phase::EndOfFrame, st->hookName, [st](float) {
        if (!st->running) return;
        st->InjectUpTo(static_cast<int>(FrameClock::FrameCount() + 1 - st->firstFrame));
        if (st->nextToInject > st->LastFrame()) {
            st->running = false;
            Engine::Instance().RemovePhaseHook(st->hookName);
        }
    });
    // A plan with nothing after frame 0 has been injected already and needs no hook.
    if (st->nextToInject > st->LastFrame()) Stop();
}

void InputScript::Stop() {
    _state->running = false;
    if (Engine::Exists()) Engine::Instance().RemovePhaseHook(_state->hookName);
}

bool InputScript::Done() const {
    return _state->nextToInject > _state->LastFrame();
}

int InputScript::Length() const {
    return _state->LastFrame() + 1;
}

}  // namespace Platform
