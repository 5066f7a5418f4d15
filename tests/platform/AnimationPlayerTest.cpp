// The character animation player: default scripts per trigger, events raised in the fixed step in time order and
// delivered as messages, triggers, speed, holding states and normalised time.
#include <gtest/gtest.h>

#include <any>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

using Strings = std::vector<std::string>;

// Receives the animation's calls as a component of the animated object would, and notes the fixed-step time.
class Receiver : public SceneComponent {
public:
    // Points at the fixture's list and must be set before the first message, because OnMessage
    // writes through it unchecked.
    Strings* log = nullptr;
    bool destroyOn = false;
    std::string destroyAt;
    bool OnMessage(std::string_view name, const std::any& arg) override {
        std::ostringstream out;
        // Gives entries such as "A(1)@3", where the part after @ is the frame count, not seconds.
        // The argument must hold an int, or any_cast throws.
        out << name << "(" << std::any_cast<int>(arg) << ")@" << FrameClock::FrameCount();
        log->push_back(out.str());
        // This destroys the receiver itself in the middle of its own call, so the entry is logged
        // first and no member may be touched after this line.
        if (destroyOn && name == destroyAt) Engine::Instance().DestroyNow(&Object());
        return true;
    }
};

class AnimationPlayerTest : public ::testing::Test {
protected:
    // Repoints obj and player at a new object and leaves the old one alone, so a test that calls
    // this twice destroys the previous object first.
    AnimationPlayer& Make() {
        obj = engine.CreateObject("Hero");
        auto* receiver = obj->AddComponent<Receiver>();
        receiver->log = &calls;
        player = obj->AddComponent<AnimationPlayer>();
        return *player;
    }
    // Names only, in raising order.
    Strings Names() const {
        Strings out;
        // "A(1)@3" becomes "A(1)", so expectations on order need not know the frame numbers.
        for (const std::string& c : calls) out.push_back(c.substr(0, c.find('@')));
        return out;
    }

    Engine engine;
    SceneObject* obj = nullptr;
    AnimationPlayer* player = nullptr;
    Strings calls;
};

struct DefaultCase {
    const char* trigger;
    Strings events;  // function(intParameter), in time order
    bool holds;
};

TEST_F(AnimationPlayerTest, DefaultScriptsRaiseTheirEventsInOrder) {
    const std::vector<DefaultCase> cases{
        {"Attack", {"AttackAnimEvent(0)"}, false},
        {"Attack2", {"AttackAnimEvent(1)"}, false},
        {"Attack3", {"AttackAnimEvent(2)"}, false},
        {"Cast", {"StartCasterFX(0)", "StartLine(0)", "Explode(0)"}, false},
        {"Damage", {}, false},
        {"Death", {}, true},
        {"Open", {}, true},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.trigger);
        // The list is shared by all the cases, so the calls of the previous one must go.
        calls.clear();
        AnimationPlayer& p = Make();
        p.SetTrigger(c.trigger);
        engine.Advance(2.0f);
        EXPECT_EQ(Names(), c.events);
        if (c.holds) {
            EXPECT_EQ(p.CurrentState(), c.trigger);
            // A held state stays at its end instead of returning to idle, so its normalised time
            // is 1 or more.
            EXPECT_GE(p.NormalizedTime(), 1.0f);
        } else {
            EXPECT_EQ(p.CurrentState(), AnimationPlayer::kIdleState) << "a played clip goes back to idle";
        }
        // Removed before the next Make, so the engine steps one player at a time.
        engine.DestroyNow(obj);
    }
    EXPECT_EQ(AnimationClip::Default("Dance"), std::nullopt);
}

TEST_F(AnimationPlayerTest, EventsFireInTheFixedStepInTimeOrder) {
    AnimationPlayer& p = Make();
    // Listed out of order; the same time keeps the listed order.
    p.Configure(nlohmann::json::parse(R"({"clips":[{"name":"Attack","duration":0.2,
        "events":[{"time":0.1,"function":"B","intParameter":2},{"time":0.04,"function":"A","intParameter":1},
                  {"time":0.1,"function":"C","intParameter":3}]}]})"));
    std::vector<bool> inFixedStep;
    p.EventRaised.Subscribe([&](const AnimationEvent&) { inFixedStep.push_back(engine.InFixedStep()); });
    p.SetTrigger("Attack");
    engine.Advance(0.5f);
    EXPECT_EQ(Names(), (Strings{"A(1)", "B(2)", "C(3)"}));
    EXPECT_EQ(inFixedStep, (std::vector<bool>{true, true, true}));
    // A's frame comes before the frame of B and C: the fixed step is 0.02 s, the frame 1/60 s.
    ASSERT_EQ(calls.size(), 3u);
    // The suffixes are compared as text, which orders them rightly only while both frame numbers
    // have equally many digits, as they do this early in a fresh engine.
    EXPECT_LT(calls[0].substr(calls[0].find('@')), calls[1].substr(calls[1].find('@')));
    EXPECT_EQ(calls[1].substr(calls[1].find('@')), calls[2].substr(calls[2].find('@')));
}

TEST_F(AnimationPlayerTest, ATriggerWaitsForTheNextStepAndSpeedScalesTime) {
    AnimationPlayer& p = Make();
    p.SetTrigger("Attack");
    EXPECT_TRUE(p.IsTriggerSet("Attack"));
    EXPECT_EQ(p.CurrentState(), AnimationPlayer::kIdleState);
    p.SetSpeed(0.5f);
    // A step of zero length takes the trigger and enters the state without using up any clip time.
    p.Advance(0.0f);
    EXPECT_FALSE(p.IsTriggerSet("Attack"));
    EXPECT_EQ(p.CurrentState(), "Attack");
    p.Advance(0.6f);  // half speed: 0.3 s of the clip, short of the hit at 0.35
    EXPECT_TRUE(calls.empty());
    // 0.6 s at half speed is 0.3 s of a clip lasting 0.6 s, hence 0.5.
    EXPECT_NEAR(p.NormalizedTime(), 0.5f, 1e-5f);
    // Another 0.05 s of the clip reaches 0.35 exactly: an event counts as passed as soon as its
    // time is reached.
    p.Advance(0.1f);
    EXPECT_EQ(Names(), (Strings{"AttackAnimEvent(0)"}));
    // A negative speed is held at 0, so a clip cannot run backwards.
    p.SetSpeed(-3.0f);
    EXPECT_EQ(p.Speed(), 0.0f);
    p.SetTrigger("Dance");  // no script: never consumed
    p.Advance(1.0f);
    EXPECT_TRUE(p.IsTriggerSet("Dance"));
    p.ResetTrigger("Dance");
    EXPECT_FALSE(p.IsTriggerSet("Dance"));
}

TEST_F(AnimationPlayerTest, AHeldDeathTakesNoMoreTriggers) {
    AnimationPlayer& p = Make();
    p.SetTrigger("Death");
    engine.Advance(1.0f);
    p.SetTrigger("Attack");
    engine.Advance(1.0f);
    EXPECT_EQ(p.CurrentState(), "Death");
    EXPECT_TRUE(calls.empty());
    // The trigger is dropped rather than kept waiting, so it could not start an attack later.
    EXPECT_FALSE(p.IsTriggerSet("Attack"));
    p.SetBool("ReadyToOpen", true);
    EXPECT_TRUE(p.GetBool("ReadyToOpen"));
    EXPECT_FALSE(p.GetBool("Unknown"));
}

TEST_F(AnimationPlayerTest, LoopsRaiseTheirEventsEveryLoopAndAnEventMayDestroyTheObject) {
    AnimationPlayer& p = Make();
    p.Configure(nlohmann::json::parse(R"({"clips":[{"name":"Cast","duration":0.1,"loop":true,
        "events":[{"time":0.05,"function":"Tick"}]}]})"));
    p.SetTrigger("Cast");
    // Takes the trigger first, so that the whole 0.32 s of the next step counts from the start of
    // the clip.
    p.Advance(0.0f);
    p.Advance(0.32f);  // passes 0.05, 0.15, 0.25
    EXPECT_EQ(Names(), (Strings{"Tick(0)", "Tick(0)", "Tick(0)"}));
    // For a loop the value keeps counting past 1: 0.32 / 0.1 = 3.2 rounds.
    EXPECT_NEAR(p.NormalizedTime(), 3.2f, 1e-4f);

    // From here p refers to a destroyed player, and the second half works on q alone.
    engine.DestroyNow(obj);
    calls.clear();
    AnimationPlayer& q = Make();
    q.Configure(nlohmann::json::parse(R"({"clips":[{"name":"Attack","duration":0.3,
        "events":[{"time":0.1,"function":"Boom"},{"time":0.2,"function":"After"}]}]})"));
    // Make has pointed obj at the new object, so this arms the new receiver.
    obj->GetComponent<Receiver>()->destroyOn = true;
    obj->GetComponent<Receiver>()->destroyAt = "Boom";
    q.SetTrigger("Attack");
    // The object dies at 0.1 s, leaving q, obj and player dangling; only the list of calls, which
    // belongs to the fixture, is read afterwards.
    engine.Advance(1.0f);
    EXPECT_EQ(Names(), (Strings{"Boom(0)"})) << "the rest of the destroyed object's events are skipped";
}

}  // namespace
}  // namespace Platform
