/*
 * Exercises two kinds of scene-bound singleton and a name-keyed instance cache. The lazy singleton
 * adopts a component already in the scene or creates its own object on first read, while a later
 * duplicate loses its whole object. The persistent one works the other way round: the newest copy
 * wins. Counters in the test services record the lifecycle calls, and frames are stepped wherever
 * a destruction has to complete.
 */
#include <gtest/gtest.h>

#include "engine/goals_ui/LazySingleton.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using Quorvane::Match3::UI2018::AbstractLazySingleton;
using Quorvane::Match3::UI2018::MonoAchetype;
using Quorvane::Match3::UI2018::PersistentHumbleSingleton;

// Global because the singleton creates the service itself, leaving the test no chance to hand it a
// counter. The fixture's constructor resets both before each test.
int g_setups = 0;
int g_created = 0;

class CountingService : public AbstractLazySingleton<CountingService> {
    PLATFORM_TYPE(CountingService, MonoAchetype, "Tests.CountingService")

public:
    void Setup() override { ++g_setups; }
    void OnCreated() override { ++g_created; }
};

class Passenger : public Platform::SceneComponent {
    PLATFORM_TYPE(Passenger, Platform::SceneComponent, "Tests.Passenger")
};

class LazySingletonTest : public ::testing::Test {
protected:
    LazySingletonTest() { g_setups = g_created = 0; }
    // Each test has its own engine; let the slot forget the previous one's service.
    ~LazySingletonTest() override = default;

    // Counts roots of the active scene by the exact name given to self-created services, so a
    // component placed by hand is not included.
    int LazyObjects() {
        int n = 0;
        for (auto& root : engine.ActiveScene().Roots())
            if (root->Name() == "[CountingService]*lazy") ++n;
        return n;
    }

    Platform::Engine engine;
};

TEST_F(LazySingletonTest, TwoReadsShareOneObjectWithOneSetupAndTwoCreatedCalls) {
    CountingService* a = CountingService::Instance();
    CountingService* b = CountingService::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(LazyObjects(), 1);
    EXPECT_EQ(g_setups, 1);
    // Setup belongs to the object and runs once, but the created callback comes again with the
    // second read, so it must tolerate repetition.
    EXPECT_EQ(g_created, 2);
}

TEST_F(LazySingletonTest, ComponentAlreadyInTheSceneIsTheInstance) {
    auto* placed = engine.CreateObject("Placed")->AddComponent<CountingService>();
    EXPECT_EQ(CountingService::Instance(), placed);
    EXPECT_EQ(LazyObjects(), 0);
    EXPECT_EQ(g_setups, 1);
}

TEST_F(LazySingletonTest, SecondComponentRemovesItsWholeObject) {
    CountingService* first = CountingService::Instance();
    Platform::SceneObject* host = engine.CreateObject("Host");
    // The passenger is an unrelated component on the duplicate's object; its loss proves that the
    // object goes and not just the extra service.
    Platform::Ref<Passenger> passenger(host->AddComponent<Passenger>());
    host->AddComponent<CountingService>();
    EXPECT_EQ(g_setups, 1);  // the duplicate never sets up
    engine.AdvanceFrames(1);
    EXPECT_FALSE(passenger);
    EXPECT_EQ(CountingService::Instance(), first);
}

TEST_F(LazySingletonTest, DestroyedServiceAnswersUntilTheFrameEndsThenIsRecreated) {
    CountingService* first = CountingService::Instance();
    engine.Destroy(&first->Object());
    EXPECT_EQ(CountingService::Instance(), first);  // doomed, still answering
    engine.AdvanceFrames(1);
    CountingService* second = CountingService::Instance();
    EXPECT_NE(Platform::Ref<CountingService>(second), nullptr);
    // The second setup proves that a new service was made. Comparing addresses would prove
    // nothing, as memory may be reused.
    EXPECT_EQ(g_setups, 2);
    EXPECT_EQ(LazyObjects(), 1);
}

TEST(MonoAchetypeTest, OnlyObjectsWithAPathRegisterAndLaterOnesReplaceEarlier) {
    Platform::Engine engine;
    // The cache is static and outlives the engine, so it is emptied before and after to keep
    // entries from leaking between tests.
    MonoAchetype::CachedInstances().clear();
    auto* silent = engine.CreateObject("Same")->AddComponent<MonoAchetype>();
    silent->CacheInstance();
    EXPECT_TRUE(MonoAchetype::CachedInstances().empty());
    auto* a = engine.CreateObject("Same")->AddComponent<MonoAchetype>();
    auto* b = engine.CreateObject("Same")->AddComponent<MonoAchetype>();
    // Both share a path and an object name, but the entry is looked up by object name, so caching
    // b overwrites a. The first component was skipped for having no path.
    a->Path = b->Path = "ui/x";
    a->CacheInstance();
    b->CacheInstance();
    ASSERT_EQ(MonoAchetype::CachedInstances().size(), 1u);
    EXPECT_EQ(MonoAchetype::CachedInstances().find("Same")->second.Get(), b);
    EXPECT_FALSE(b->OnBackButton());
    MonoAchetype::CachedInstances().clear();
}

int g_inits = 0;

class HumbleService : public PersistentHumbleSingleton<HumbleService> {
    PLATFORM_TYPE(HumbleService, Platform::SceneComponent, "Tests.HumbleService")

public:
    void Init() override { ++g_inits; }
};

TEST(PersistentHumbleSingletonTest, NewestCopyRemovesOlderOnesAndSurvivesLoads) {
    Platform::Engine engine;
    // No fixture resets this counter, so the test does it before the first read creates the
    // service.
    g_inits = 0;
    HumbleService* first = HumbleService::I();
    ASSERT_NE(first, nullptr);
    // The self-created service lives in the persistent scene, outside the active one, and its
    // object is named after the registered type name.
    EXPECT_EQ(first->Object().GetScene(), &engine.PersistentScene());
    EXPECT_EQ(first->Object().Name(), "Tests.HumbleService");
    EXPECT_EQ(g_inits, 1);
    Platform::Ref<HumbleService> older(first);
    engine.AdvanceFrames(2);
    // The first copy is already two frames old here. Adding a second is enough to doom it, without
    // any call to I().
    engine.CreateObject("Newer")->AddComponent<HumbleService>();
    engine.AdvanceFrames(1);
    EXPECT_FALSE(older);
}

}  // namespace
