/*
 * Drives a pool that spawns clones of object templates and parks them for reuse, inside a real
 * Engine. Spawn takes the last parked object of the template's bin or makes a new one; Despawn
 * deactivates the object, moves it back under the pool's root and parks it. A Piece on the token
 * clones tallies lifecycle calls in the fixture's Counts, which shows when objects wake, start and
 * die. Two longer tests compare mixed spawns, despawns and outside destruction with a plain list
 * and with a search of every bin.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Kept outside the pieces, so the tallies can still be read after the pieces that made them are
// destroyed.
struct Counts {
    int awake = 0, enable = 0, start = 0, disable = 0, destroy = 0;
};

// A pooled piece that counts its lifecycle calls and keeps some state of its own.
class Piece : public SceneComponent {
public:
    // The pointer is borrowed: the Counts must outlive every Piece, because OnDestroy still writes
    // to it.
    explicit Piece(Counts* counts) : _counts(counts) {}
    int state = 0;

protected:
    void Awake() override { ++_counts->awake; }
    void OnEnable() override { ++_counts->enable; }
    void Start() override { ++_counts->start; }
    void OnDisable() override { ++_counts->disable; }
    void OnDestroy() override { ++_counts->destroy; }

private:
    Counts* _counts;
};

class RecyclePoolTest : public ::testing::Test {
protected:
    Counts counts;  // outlives the engine: teardown still counts
    Engine engine;
    // Borrowed from the engine, which destroys the component along with its object; it dangles
    // once a test destroys the pool.
    RecyclePool* pool = nullptr;
    // The 30 degree turn gives the template a rotation of its own, so a spawned clone that reads 0
    // proves that Spawn sets the rotation rather than keeping the template's.
    ObjectTemplate token{"Token", [this](SceneObject& root) {
                             root.AddComponent<Piece>(&counts);
                             root.Node().SetLocalRotationZ(30);
                             root.CreateChild("Sprite");
                         }};
    ObjectTemplate circle{"Circle", [](SceneObject& root) { root.CreateChild("Ring"); }};

    void SetUp() override {
        SceneObject* root = engine.CreateObject("Pool");
        // The pool's object stands away from the origin, so a clone placed at the local origin of
        // its parent would show up at x = 50 and fail the world position check.
        root->Node().SetLocalPosition({50, 0, 0});
        pool = root->AddComponent<RecyclePool>();
    }
};

struct PreloadCase {
    int preload;
    int expected;
};
// GoogleTest finds this overload through the argument's namespace and uses it to name the
// parameter in its output.
void PrintTo(const PreloadCase& c, std::ostream* os) {
    *os << "preload " << c.preload;
}

class RecyclePoolPreloadTest : public RecyclePoolTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(RecyclePoolPreloadTest, AddRecycleBinPreallocatesSleepingParkedObjects) {
    const PreloadCase c = GetParam();
    RecycleBin& bin = pool->AddRecycleBin(token, c.preload);
    EXPECT_EQ(bin.Preload(), c.expected);
    EXPECT_EQ(bin.ParkedCount(), c.expected);
    EXPECT_EQ(bin.SpawnedCount(), 0);
    EXPECT_TRUE(bin.HasDespawnNotice());
    EXPECT_EQ(pool->Root().ChildCount(), static_cast<std::size_t>(c.expected));
    for (auto& child : pool->Root().Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_EQ(child->Name(), "Token(Clone)");
    }
    EXPECT_EQ(counts.awake, 0) << "preallocated objects wake on their first spawn";
    // The one remaining root is the Pool object made in SetUp.
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 1u) << "nothing left behind at the scene root";
}

// Zero and negative preloads fall back to 5, while positive ones are taken as given: -3 becomes 5,
// but 3 stays 3.
INSTANTIATE_TEST_SUITE_P(Preloads, RecyclePoolPreloadTest,
                         ::testing::Values(PreloadCase{-3, 5}, PreloadCase{0, 5}, PreloadCase{3, 3},
                                           PreloadCase{7, 7}));

TEST_F(RecyclePoolTest, SpawnGivesAnActiveCloneAtTheWorldOriginUnderTheRoot) {
    pool->AddRecycleBin(token, 2);
    SceneObject* obj = pool->Spawn(token);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Name(), "Token(Clone)");
    EXPECT_EQ(obj->Parent(), &pool->Root());
    EXPECT_EQ(obj->Node().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(obj->Node().RotationZ(), 0.0f);
    EXPECT_TRUE(obj->ActiveInHierarchy());
    EXPECT_EQ(counts.awake, 1);
    EXPECT_EQ(counts.enable, 1);
    EXPECT_TRUE(pool->IsSpawned(obj));
    EXPECT_EQ(pool->SpawnedCount(token), 1);
    EXPECT_EQ(pool->ParkedCount(token), 1);

    // Moved and rotated by its user, it comes back placed afresh.
    obj->Node().SetPosition({7, 8, 9});
    obj->Node().SetRotationZ(90);
    pool->Despawn(obj);
    SceneObject* again = pool->Spawn(token);
    // Two objects are parked at this point, the untouched one and the one just returned, so
    // getting the same pointer back shows the last in, first out order.
    EXPECT_EQ(again, obj) << "the last parked object is reused first";
    EXPECT_EQ(again->Node().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(again->Node().RotationZ(), 0.0f);
}

TEST_F(RecyclePoolTest, DespawnDisablesParksUnderTheRootAndNotifiesOnlyNoticeBins) {
    RecycleBin& tokens = pool->AddRecycleBin(token, 1);
    std::vector<SceneObject*> noticed;
    tokens.OnDespawn.Subscribe([&](SceneObject& o) {
        EXPECT_FALSE(o.ActiveSelf()) << "the notice comes after deactivation";
        noticed.push_back(&o);
    });
    SceneObject* t = pool->Spawn(token);
    SceneObject* elsewhere = engine.CreateObject("Elsewhere");
    // Its user may move a spawned object to another parent; Despawn has to bring it back under the
    // pool's root.
    t->SetParent(elsewhere);

    SceneObject* c = pool->Spawn(circle);
    RecycleBin* circles = pool->FindBin(circle);
    ASSERT_NE(circles, nullptr);
    EXPECT_FALSE(circles->HasDespawnNotice());
    // This bin was made on demand by Spawn and has no despawn notice, so the subscriber is never
    // called and only t ends up in the list.
    circles->OnDespawn.Subscribe([&](SceneObject& o) { noticed.push_back(&o); });

    pool->Despawn(t);
    pool->Despawn(c);
    EXPECT_EQ(noticed, (std::vector<SceneObject*>{t}));
    // The circle has no Piece, so its own deactivation does not show in this count.
    EXPECT_EQ(counts.disable, 1);
    EXPECT_FALSE(t->ActiveSelf());
    EXPECT_EQ(t->Parent(), &pool->Root());
    EXPECT_FALSE(pool->IsSpawned(t));
    EXPECT_EQ(tokens.ParkedCount(), 1);
}

// Reuse does not reset a component: state stays 42 and Awake and Start do not run again. The first
// spawn and three respawns give 4 enables, against 3 disables. Code that pools objects must
// therefore reset its own state.
TEST_F(RecyclePoolTest, ReusedObjectKeepsItsStateAndStartsOnlyOnce) {
    SceneObject* obj = pool->Spawn(token);
    engine.RunFrame(0.02f);
    EXPECT_EQ(counts.start, 1);
    obj->GetComponent<Piece>()->state = 42;

    for (int i = 0; i < 3; ++i) {
        pool->Despawn(obj);
        // Frames run while the object is parked and again after it is respawned, so a repeated
        // Start would have its chance to be counted.
        engine.RunFrame(0.02f);
        ASSERT_EQ(pool->Spawn(token), obj);
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(obj->GetComponent<Piece>()->state, 42);
    EXPECT_EQ(counts.awake, 1);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(counts.enable, 4);
    EXPECT_EQ(counts.disable, 3);
}

TEST_F(RecyclePoolTest, SpawnWithoutABinMakesAnOnDemandBinWithoutPreload) {
    SceneObject* c = pool->Spawn(circle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), "Circle(Clone)");
    RecycleBin* bin = pool->FindBin(circle);
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->SpawnedCount(), 1);
    EXPECT_EQ(bin->ParkedCount(), 0);
    EXPECT_FALSE(bin->HasDespawnNotice());

    // Adding a bin for a template that already has one returns the same bin, turns its notice on
    // and fills it up. The spawned object counts toward the preload of 3, so two new ones are
    // parked.
    RecycleBin& same = pool->AddRecycleBin(circle, 3);
    EXPECT_EQ(&same, bin) << "one bin per template";
    EXPECT_TRUE(same.HasDespawnNotice());
    EXPECT_EQ(same.TotalCount(), 3) << "topped up to the preload";
}

TEST_F(RecyclePoolTest, SpawningPastThePreloadGrowsTheBin) {
    pool->AddRecycleBin(token, 2);
    std::vector<SceneObject*> got;
    // The first two spawns empty the preloaded bin and the third makes a new object. That object
    // stays with the bin, so DespawnAll leaves 3 parked rather than 2.
    for (int i = 0; i < 3; ++i) got.push_back(pool->Spawn(token));
    EXPECT_EQ(pool->SpawnedCount(token), 3);
    EXPECT_EQ(pool->ParkedCount(token), 0);
    EXPECT_NE(got[0], got[2]);
    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedCount(token), 0);
    EXPECT_EQ(pool->ParkedCount(token), 3);
}

TEST_F(RecyclePoolTest, RemoveBinDestroysItsObjectsAtOnce) {
    pool->AddRecycleBin(token, 2);
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    Ref<SceneObject> spawned(pool->Spawn(token));
    // The test does not rely on which of the two children Spawn picked, so it takes the one that
    // was not spawned.
    Ref<SceneObject> parked(pool->Root().Child(0) == spawned.Get() ? pool->Root().Child(1) : pool->Root().Child(0));
    Ref<SceneObject> other(pool->Spawn(circle));

    pool->RemoveBin(token);
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(parked);
    EXPECT_EQ(counts.destroy, 1) << "only the woken object had a Piece that got OnDestroy";
    EXPECT_FALSE(pool->HasBin(token));
    EXPECT_TRUE(other);
    EXPECT_TRUE(pool->HasBin(circle));
    pool->RemoveBin(token);  // a missing bin is fine
}

TEST_F(RecyclePoolTest, DespawningAForeignObjectWarnsAndLeavesItAlone) {
    SceneObject* stranger = engine.CreateObject("Stranger");
    LogCapture capture;
    pool->Despawn(stranger);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), nullptr);

    SceneObject* t = pool->Spawn(token);
    pool->Despawn(t);
    // The object left the spawned set on the first call. Parking it again would put it in the bin
    // twice and let two later spawns return the same object, so the call warns and the parked
    // count stays at 1.
    pool->Despawn(t);  // twice: the second is foreign to the spawned set
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_EQ(pool->ParkedCount(token), 1);
}

TEST_F(RecyclePoolTest, DestroyingThePoolDestroysEveryObject) {
    pool->AddRecycleBin(token, 2);
    SceneObject* elsewhere = engine.CreateObject("Elsewhere");
    SceneObject* moved = pool->Spawn(token);
    moved->SetParent(elsewhere);
    Ref<SceneObject> movedRef(moved);
    // The moved object has left the root, so the child at index 0 is the one still parked.
    Ref<SceneObject> parked(pool->Root().Child(0));
    engine.DestroyNow(&pool->Object());
    EXPECT_FALSE(movedRef) << "objects the pool made die with it, wherever they are";
    EXPECT_FALSE(parked);
    EXPECT_TRUE(elsewhere->IsAlive());
}

// Many spawns and despawns in a mixed order, with objects destroyed behind the pool's back: the counts, the
// spawned test and the order DespawnAll parks them in stay those of a list of the spawned objects.
TEST_F(RecyclePoolTest, ChurnKeepsCountsAndSpawnOrder) {
    std::vector<Ref<SceneObject>> model;  // spawned, in spawn order
    for (int round = 0; round < 200; ++round) {
        model.emplace_back(pool->Spawn(token));
        if (round % 3 == 1) {
            // Both lines use the same index, since the model shrinks only at the erase. In round 1
            // the size is 2, so index 1, the object just spawned, is the one returned.
            pool->Despawn(model[model.size() / 2].Get());
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
        }
        if (round % 17 == 5) {
            engine.DestroyNow(model.front().Get());
            model.erase(model.begin());
        }
    }
    // The 200 spawns less 67 despawns and 12 destructions leave 121 objects in the model. The
    // counts agree only if the pool drops destroyed objects without any Despawn call.
    ASSERT_EQ(pool->SpawnedCount(token), static_cast<int>(model.size()));
    for (const auto& ref : model) EXPECT_TRUE(pool->IsSpawned(ref.Get()));
    const int parkedBefore = pool->ParkedCount(token);
    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedCount(token), 0);
    ASSERT_EQ(pool->ParkedCount(token), parkedBefore + static_cast<int>(model.size()));
    // Parked last in, first out: spawning again hands them back in the reverse of the despawn order.
    for (auto it = model.rbegin(); it != model.rend(); ++it) EXPECT_EQ(pool->Spawn(token), it->Get());
}

// Objects of three bins spawned, despawned, destroyed and respawned in turn, then one bin removed: the bin each
// object is spawned from is always the one a search of every bin would find.
TEST_F(RecyclePoolTest, SpawnedBinOfFollowsEveryObjectAcrossBins) {
    ObjectTemplate square{"Square", [](SceneObject& root) { root.CreateChild("Edge"); }};
    const ObjectTemplate* kinds[] = {&token, &circle, &square};
    std::vector<Ref<SceneObject>> seen;  // every object ever spawned, alive or not
    // Compares the pool's direct lookup with a slow search through every bin. A dead Ref gives
    // null, for which both must report no bin. A failed ASSERT leaves only this lambda, so the
    // test itself goes on.
    const auto check = [&] {
        for (const auto& ref : seen) {
            SceneObject* obj = ref.Get();
            RecycleBin* searched = nullptr;
            for (const auto& bin : pool->Bins())
                if (obj && bin->IsSpawned(obj)) searched = bin.get();
            ASSERT_EQ(pool->SpawnedBinOf(obj), searched) << "object " << (obj ? obj->Name() : "(dead)");
            ASSERT_EQ(pool->IsSpawned(obj), searched != nullptr);
        }
    };
    for (int round = 0; round < 120; ++round) {
        // Reuse can put one object in the list more than once: the square from round 2 is
        // despawned in round 3 and comes back in round 5.
        seen.emplace_back(pool->Spawn(*kinds[round % 3]));
        if (round % 4 == 3) pool->Despawn(seen[seen.size() - 2].Get());
        if (round % 7 == 6) engine.DestroyNow(seen[seen.size() / 2].Get());
        if (round % 10 == 0) check();
    }
    check();
    pool->RemoveBin(circle);
    // Removing the bin destroyed the circles, so their Refs are now null and must have no bin.
    check();
    for (const auto& ref : seen)
        if (SceneObject* obj = ref.Get(); obj && pool->IsSpawned(obj)) pool->Despawn(obj);
    // Since the list can repeat an object, the loop above asks IsSpawned first; a second Despawn
    // would otherwise warn.
    for (const auto& ref : seen) EXPECT_FALSE(pool->IsSpawned(ref.Get()));
    EXPECT_EQ(pool->SpawnedCount(token) + pool->SpawnedCount(square), 0);
}

}  // namespace
}  // namespace Platform
