/*
 * Builds small scenes and checks the list of draw items that CollectDrawList makes from them. The
 * fixture owns an engine and a one-picture collection; a test adds components, changes their
 * settings and calls Frame again to see the effect on order, corners, colours, clips and mask
 * areas. Nothing is drawn as pixels, so geometry is compared as plain numbers worked out from a
 * 100 x 100 picture. Particles, trails, tweens and the headless backend also need time to pass,
 * which the tests do by advancing the engine or simulating an effect directly. The last test
 * covers the mapping from world units to window pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/LineDrawer.h"
#include "platform/draw/MaskRect.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/draw/RenderTarget.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextureImage.h"
#include "platform/draw/TrailView.h"
#include "platform/draw/ViewMapping.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    static int n = 0;
    return base + std::to_string(++n);
}

// A 100 x 100 unit test picture with a 20-pixel slice border, in its own collection.
std::shared_ptr<SpriteImage> TestSprite() {
    auto t = std::make_shared<TextureImage>(100, 100);
    t->Fill(ColorRgba::White);
    t->SetName("TestSquare");
    // The middle pivot and 1 pixel per unit put the picture at -50 to 50 around its node on both
    // axes. Most expected numbers below start from that.
    auto s = SpriteImage::Create(t, {0.5f, 0.5f}, 1.0f, SliceBorder{20, 20, 20, 20});
    s->SetName("TestSquare");
    return s;
}

class DrawListTest : public ::testing::Test {
protected:
    // The test framework makes a new fixture object for each test, so each one starts with its own
    // engine and collection.
    Engine engine;
    SpriteCollection collection{"DrawListTest"};

    // TestSquare goes in first and takes id 0, which is why a second sprite is expected to get id
    // 1.
    void SetUp() override { collection.Add("TestSquare", TestSprite()); }

    // Makes an object with a view showing TestSquare. The position is local to the parent, and the
    // order of calls matters, because creation order breaks ties in drawing. The object owns the
    // view, so the pointer is dead once that object is destroyed.
    SpriteView* View(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject* o = engine.CreateObject(name, parent);
        o->Node().SetLocalPosition(position);
        auto* v = o->AddComponent<SpriteView>();
        v->SetSprite(&collection, "TestSquare");
        return v;
    }
    // Collects from the scene as it is now, without advancing time. The list comes back by value,
    // so keep it in a variable before taking references into it.
    DrawList Frame() { return CollectDrawList(engine); }
    static std::vector<std::string> Names(const DrawList& l) {
        std::vector<std::string> out;
        for (const auto& i : l.items) out.push_back(i.objectName);
        return out;
    }
    // The four corners of the first quad: bottom-left, bottom-right, top-right, top-left.
    static std::vector<Vec2> Corners(const DrawItem& i) {
        // A quad is two triangles, six vertices. Entries 0 to 2 are the first triangle, and 5 is
        // the only corner the second one adds; 3 and 4 repeat the shared diagonal.
        return {i.triangles[0].position, i.triangles[1].position, i.triangles[2].position, i.triangles[5].position};
    }
};

TEST_F(DrawListTest, OrderIsFarZFirstThenSortingOrderThenCreation) {
    View("near", {0, 0, -10});
    View("far", {0, 0, 5});
    View("mid-late", {0, 0, 0});
    View("mid-first-order", {0, 0, 0})->SetSortingOrder(-1);
    // Sorting order counts only among views at the same z. Even 50 does not lift this view over
    // "near", whose z of -10 is drawn last.
    View("mid-high-order", {0, 0, 0})->SetSortingOrder(50);
    View("mid-later", {0, 0, 0});
    EXPECT_EQ(Names(Frame()),
              (std::vector<std::string>{"far", "mid-first-order", "mid-late", "mid-later", "mid-high-order", "near"}));
}

TEST_F(DrawListTest, WorldZOfNestedNodesDecides) {
    SceneObject* parent = engine.CreateObject("parent");
    parent->Node().SetLocalPosition({0, 0, -20});
    View("child", {0, 0, 25}, parent);  // world z 5
    View("root", {0, 0, 0});
    EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"child", "root"}));
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledViewsAreNotDrawn) {
    View("off", {0, 0, 0})->Object().SetActive(false);
    View("disabled", {0, 0, 0})->SetEnabled(false);
    SceneObject* hiddenParent = engine.CreateObject("hiddenParent");
    View("under-hidden", {0, 0, 0}, hiddenParent);
    // The view and its own object stay switched on here; being under a switched-off parent is
    // enough to hide it.
    hiddenParent->SetActive(false);
    View("shown", {0, 0, 0});
    EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawListTest, SimpleQuadFollowsPositionSignedScaleAndRotation) {
    auto* v = View("token", {200, 100, 0});
    // The local bottom-left (-50, -50) becomes (25, -50) after scaling, and (225, 50) once moved
    // to (200, 100). The world rectangle still has a positive width, from 175 to 225.
    v->Node().SetLocalScale(Vec3(-0.5f, 1, 1));  // flipped horizontally, half as wide
    auto list = Frame();
    auto c = Corners(list.items[0]);
    EXPECT_EQ(c[0], Vec2(225, 50)) << "the flip swaps left and right";
    EXPECT_EQ(c[2], Vec2(175, 150));
    EXPECT_EQ(list.items[0].worldRect, Rect(175, 50, 50, 100));
    // Undoes the flip first, so that only the rotation acts. A quarter turn counter-clockwise
    // takes (-50, -50) to (50, -50), which is (250, 50) in the world.
    v->Node().SetLocalScale(1);
    v->Node().SetLocalRotationZ(90);
    c = Corners(Frame().items[0]);
    EXPECT_NEAR(c[0].x, 250, 1e-3f);  // bottom-left turned to the right
    EXPECT_NEAR(c[0].y, 50, 1e-3f);
}

TEST_F(DrawListTest, ColourAndAlphaTintEveryVertex) {
    auto* v = View("token", {0, 0, 0});
    v->SetColor(ColorRgba(1, 0, 0, 1));
    // Replaces only the alpha; the red set before stays.
    v->SetAlpha(0.25f);
    const auto list = Frame();
    for (const auto& vert : list.items[0].triangles) EXPECT_EQ(vert.color, ColorRgba(1, 0, 0, 0.25f));
    EXPECT_EQ(list.items[0].spriteName, "TestSquare");
}

TEST_F(DrawListTest, SlicedViewKeepsItsBordersAtAnySize) {
    auto* v = View("panel", {0, 0, 0});
    v->SetMode(SpriteViewMode::Sliced);
    v->SetDimensions({300, 60});
    const auto list = Frame();
    const auto& tris = list.items[0].triangles;
    // The border cuts the picture into three columns and three rows, and each of the nine pieces
    // is a quad of six vertices.
    ASSERT_EQ(tris.size(), 9u * 6u);
    // The bottom-left piece is the 20 x 20 corner of the picture, unstretched.
    EXPECT_EQ(tris[0].position, Vec2(-150, -30));
    EXPECT_EQ(tris[2].position, Vec2(-130, -10));
    // The corner ends 20 of 100 pixels from the left, so u is 0.2. It also ends 20 pixels above
    // the bottom, and v counts from the top, so v is 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(tris[2].uv.x, 0.2f);
    EXPECT_FLOAT_EQ(tris[2].uv.y, 0.8f);
    EXPECT_EQ(list.items[0].worldRect, Rect(-150, -30, 300, 60));
    // Smaller than its borders: the borders shrink together.
    v->SetDimensions({20, 20});
    // Two borders of 20 need 40 units, but only 20 are there. The view must still keep to the size
    // asked for rather than grow to 40.
    const auto small = Frame();
    EXPECT_EQ(small.items[0].worldRect, Rect(-10, -10, 20, 20));
}

TEST_F(DrawListTest, TiledViewRepeatsWholeTilesAndCutsTheLast) {
    struct Case {
        Vec2 dims;
        std::size_t quads;
    };
    // One tile is 100 x 100, and a part of a tile counts as a quad: 250 needs 3 across, 256 needs
    // 3 up, 200 x 200 needs 2 * 2 = 4, and a width of 0 gives none.
    for (const Case& c : {Case{{250, 100}, 3}, Case{{0, 256}, 0}, Case{{100, 256}, 3}, Case{{200, 200}, 4}}) {
        auto* v = View("plasma", {0, 0, 0});
        v->SetMode(SpriteViewMode::Tiled);
        v->SetAnchor(SpritePivot::LowerLeft);
        v->SetDimensions(c.dims);
        const auto list = Frame();
        std::size_t quads = 0;
        for (const auto& i : list.items) quads += i.triangles.size() / 6;
        EXPECT_EQ(quads, c.quads) << c.dims.x << " x " << c.dims.y;
        // Removes the view, so the next round counts only its own quads.
        engine.DestroyNow(&v->Object());
    }
    auto* v = View("plasma", {0, 0, 0});
    v->SetMode(SpriteViewMode::Tiled);
    v->SetAnchor(SpritePivot::LowerLeft);
    v->SetDimensions({250, 100});
    const auto tiled = Frame();
    const auto& last = tiled.items[0].triangles;
    // Vertex 12 opens the third quad and 12 + 1 is its bottom-right corner. That tile starts at x
    // = 200 and has 50 of its 100 units left, hence u = 0.5.
    EXPECT_EQ(last[12 + 1].position, Vec2(250, 0)) << "the third tile stops at the area's edge";
    EXPECT_FLOAT_EQ(last[12 + 1].uv.x, 0.5f) << "and shows half the picture";
}

TEST_F(DrawListTest, MaterialOffsetScrollsTiles) {
    auto* v = View("plasma", {0, 0, 0});
    v->SetMode(SpriteViewMode::Tiled);
    v->SetAnchor(SpritePivot::LowerLeft);
    v->SetDimensions({200, 100});
    auto material = DrawMaterial::Create("Plasma");
    v->SetSharedMaterial(material);
    // Set after the material was handed over, so the view must read the shared object when
    // drawing. The first tile now starts a quarter in and covers 75 units, the next covers 100 and
    // the last 25, together 200.
    material->SetMainTextureOffset({0.25f, 0});
    const auto list = Frame();
    const auto& tris = list.items[0].triangles;
    EXPECT_EQ(tris.size(), 3u * 6u) << "a quarter tile, a whole one and the rest";
    EXPECT_FLOAT_EQ(tris[0].uv.x, 0.25f);
}

TEST_F(DrawListTest, ClippedViewShowsPartOfThePicture) {
    auto* v = View("bar", {0, 0, 0});
    v->SetMode(SpriteViewMode::Clipped);
    // The rectangle is in fractions of the picture: the left half at full height. The pivot stays
    // that of the whole picture, so the half spans -50 to 0 instead of being centred again.
    v->SetClipRect({0, 0, 0.5f, 1});
    const auto list = Frame();
    EXPECT_EQ(list.items[0].worldRect, Rect(-50, -50, 50, 100));
    EXPECT_FLOAT_EQ(list.items[0].triangles[1].uv.x, 0.5f);
    EXPECT_EQ(v->GetUntrimmedBounds().size, Vec3(100, 100, 0));
}

TEST_F(DrawListTest, MissingSpriteNameDrawsThePlaceholderAndLogsOnce) {
    LogCapture log;
    auto* v = View("token", {0, 0, 0});
    const std::string name = Fresh("NoSuchSpriteInDrawListTest");
    v->SetSprite(name);
    // The same unknown name again: the view keeps its placeholder, but no second warning may
    // appear.
    v->SetSprite(name);
    EXPECT_TRUE(v->ShowsPlaceholder());
    EXPECT_EQ(v->SpriteId(), -1);
    const auto list = Frame();
    ASSERT_EQ(list.items.size(), 1u);
    // The missing name is carried into the draw item, so a list shows which sprite was wanted.
    EXPECT_EQ(list.items[0].spriteName, "Placeholder:" + name);
    EXPECT_EQ(list.items[0].texture, TextureImage::Placeholder());
    int mentions = 0;
    for (const auto& e : log.Entries()) mentions += e.text.find(name) != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(DrawListTest, SpriteIdsAreLookedUpOnceAndReused) {
    collection.Add("Second", TestSprite());
    auto* v = View("token", {0, 0, 0});
    const int id = v->GetSpriteIdByName("Second");
    ASSERT_EQ(id, 1);
    v->SetSprite(id);
    EXPECT_EQ(v->SpriteName(), "Second");
    // An id beyond the collection's two sprites is treated like an unknown name and gives the
    // placeholder.
    v->SetSprite(42);
    EXPECT_TRUE(v->ShowsPlaceholder());
}

TEST_F(DrawListTest, CatalogueNamesResolveWithoutACollection) {
    // Built without the View helper, which would hand over the fixture's collection and hide what
    // is tested here.
    SceneObject* o = engine.CreateObject("token");
    auto* v = o->AddComponent<SpriteView>();
    v->SetSprite("NewTokenRed");
    ASSERT_NE(v->Collection(), nullptr);
    EXPECT_FALSE(v->ShowsPlaceholder());
    EXPECT_GE(v->GetSpriteIdByName("NewTokenBlue"), 0) << "the token colours share one collection";
}

TEST_F(DrawListTest, MaskRectClipsItsObjectAndDescendants) {
    SceneObject* panel = engine.CreateObject("panel");
    // The mask is centred on its node: 200 wide around x = 100 spans 0 to 200, and 50 high spans
    // -25 to 25. After the change to 100 wide the left edge moves to 100 - 50 = 50.
    panel->Node().SetLocalPosition({100, 0, 0});
    panel->AddComponent<MaskRect>()->SetSize(200, 50);
    View("inside", {0, 0, 0}, panel);
    View("outside", {0, 0, 0});
    const auto list = Frame();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].clip, std::optional<Rect>(Rect(0, -25, 200, 50)));
    EXPECT_FALSE(list.items[1].clip.has_value());
    auto* mask = panel->GetComponent<MaskRect>();
    // Only the difference is checked, so the test does not depend on how many rebuilds the set-up
    // took. The resize must cause exactly one, at once and not at the next frame.
    const int rebuilds = mask->RebuildCount();
    mask->SetSize(100, 50);
    EXPECT_EQ(mask->RebuildCount(), rebuilds + 1);
    EXPECT_EQ(Frame().items[0].clip, std::optional<Rect>(Rect(50, -25, 100, 50)));
}

TEST_F(DrawListTest, ClipMaskAreasComeFromOpaquePixels) {
    // Two opaque 2 x 2 squares in a 6 x 6 picture, 1 pixel per unit, pivot in the middle.
    auto t = std::make_shared<TextureImage>(6, 6);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            t->SetPixel(x, y, ColorRgba::White);
            t->SetPixel(4 + x, 4 + y, ColorRgba::White);
        }
    t->Apply();
    SceneObject* o = engine.CreateObject("mask");
    auto* mask = o->AddComponent<SpriteClipMask>();
    // The middle of a 6 x 6 picture is (3, 3), so the square at pixel (0, 0) starts at (-3, -3)
    // and the one at (4, 4) starts at (1, 1).
    mask->SetSprite(SpriteImage::Create(t));
    View("dimmer", {0, 0, 0})->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    const auto list = Frame();
    ASSERT_EQ(list.maskAreas.size(), 2u);
    EXPECT_EQ(list.maskAreas[0], Rect(-3, -3, 2, 2));
    EXPECT_EQ(list.maskAreas[1], Rect(1, 1, 2, 2));
    ASSERT_EQ(list.items.size(), 1u) << "the mask itself draws nothing";
    EXPECT_EQ(list.items[0].mask, MaskInteraction::VisibleOutsideMask);
    // A repaint is seen after Apply.
    t->Fill(ColorRgba::Clear);
    t->Apply();
    EXPECT_TRUE(Frame().maskAreas.empty());
    // The refill below makes every pixel opaque, so an empty result can only come from the mask
    // being disabled.
    mask->SetEnabled(false);
    t->Fill(ColorRgba::White);
    t->Apply();
    EXPECT_TRUE(Frame().maskAreas.empty()) << "a disabled mask hides nothing";
}

TEST_F(DrawListTest, SpriteDrawerFlipsSizesAndSlices) {
    SceneObject* o = engine.CreateObject("bg");
    auto* d = o->AddComponent<SpriteDrawer>();
    d->SetSprite(TestSprite());
    EXPECT_EQ(d->Size(), Vec2(100, 100));
    d->SetFlipX(true);
    // A flip mirrors positions about the pivot, so the vertex listed as bottom-left now lies at x
    // = 50.
    auto c = Corners(Frame().items[0]);
    EXPECT_EQ(c[0], Vec2(50, -50));
    d->SetFlipX(false);
    d->SetDrawMode(SpriteDrawMode::Sliced);
    // Centred again: 341 / 2 = 170.5 to the left and 118 / 2 = 59 down.
    d->SetSize({341, 118});
    const auto list = Frame();
    EXPECT_EQ(list.items[0].triangles.size(), 9u * 6u);
    EXPECT_EQ(list.items[0].worldRect, Rect(-170.5f, -59, 341, 118));
    EXPECT_EQ(d->Bounds().size, Vec3(341, 118, 0));
    d->SetSprite("NoSuchDrawerSprite");
    // An unknown name leaves a placeholder sprite in place, so Sprite() can still be used.
    EXPECT_TRUE(d->Sprite()->IsPlaceholder());
}

TEST_F(DrawListTest, MaterialColourTintsAndShineAddsABand) {
    auto* v = View("gold", {0, 0, 0});
    auto material = DrawMaterial::Create("TileShine");
    v->SetSharedMaterial(material);
    EXPECT_TRUE(material->HasProperty("_ShineLocation"));
    EXPECT_TRUE(material->HasProperty("_Color"));
    EXPECT_FALSE(material->HasProperty("_Glow"));
    material->SetColor(ColorRgba(1, 1, 1, 0.5f));
    EXPECT_EQ(Frame().items.size(), 1u) << "no band while the width is 0";
    // Width and location are fractions of the 100-unit view: the band is 0.2 * 100 = 20 wide and
    // centred at 0.5, which is x = 0, so it starts at -10. It comes as a second item after the
    // picture.
    material->SetFloat("_ShineWidth", 0.2f);
    material->SetFloat("_ShineLocation", 0.5f);
    const auto list = Frame();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[1].kind, "Shine");
    EXPECT_EQ(list.items[1].blend, BlendMode::Additive);
    EXPECT_NEAR(list.items[1].worldRect.x, -10.0f, 1e-4f);
    EXPECT_NEAR(list.items[1].worldRect.width, 20.0f, 1e-4f);
    EXPECT_NEAR(list.items[1].worldRect.height, 100.0f, 1e-4f);
    EXPECT_EQ(material->GetFloat("_Unset"), 0.0f);
}

TEST_F(DrawListTest, ParticlesPlayWithChildrenStopAndRespectTheMaximum) {
    SceneObject* root = engine.CreateObject("fx");
    auto* parent = root->AddComponent<ParticleEffect>();
    auto* child = root->CreateChild("sparks")->AddComponent<ParticleEffect>();
    for (auto* e : {parent, child}) {
        e->playOnAwake = false;
        e->burstCount = 30;
        e->startLifetime = 0.5f;
    }
    // The limit cuts the parent's burst of 30 down to 10. The child keeps its own limit and shows
    // all 30.
    parent->SetMaxParticles(10);
    parent->startColor = ColorRgba::Yellow;
    parent->startSize = 8;
    parent->Clear();  // the bursts of their first activation
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play();
    EXPECT_EQ(parent->ParticleCount(), 10);
    EXPECT_EQ(child->ParticleCount(), 30);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(parent->Particles()[0].startColor, ColorRgba::Yellow);
    // Sizes may differ from particle to particle, so the allowed error is the spread as a share of
    // the size of 8.
    EXPECT_NEAR(parent->Particles()[0].startSize, 8.0f, 8.0f * parent->startSizeSpread + 1e-4f);
    const auto list = Frame();
    EXPECT_EQ(list.CountKind("ParticleEffect"), 2u);
    // Ends emission here and in the child, but leaves living particles to run out.
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive()) << "live particles finish";
    // Goes past the 0.5 lifetime, after which no particles are left to draw.
    engine.Advance(0.6f);
    EXPECT_FALSE(parent->IsAlive());
    EXPECT_EQ(Frame().CountKind("ParticleEffect"), 0u);
}

TEST_F(DrawListTest, ParticlesCanBeReadAndWritten) {
    SceneObject* root = engine.CreateObject("fx");
    auto* e = root->AddComponent<ParticleEffect>();
    // Removes whatever the effect has emitted so far, so that Emit(3) leaves exactly three.
    e->Clear();
    e->Emit(3);
    std::vector<Particle> buffer;
    ASSERT_EQ(e->GetParticles(buffer), 3);
    for (auto& p : buffer) {
        p.position = {1, 2, 0};
        p.velocity = {10, 0, 0};
    }
    // The count rules, not the length of the buffer: the third entry is dropped.
    e->SetParticles(buffer, 2);
    ASSERT_EQ(e->ParticleCount(), 2);
    // x goes from 1 to 1 + 10 * 0.1 = 2.
    e->Simulate(0.1f);
    EXPECT_NEAR(e->Particles()[0].position.x, 2.0f, 1e-4f);
}

// Motion, size and colour are brought up to date only when someone looks; what they see must be, bit for bit,
// what stepping every particle every frame gives, with the settings each step had, and no matter when they look.
TEST_F(DrawListTest, ParticlesReadLateAreExactlyParticlesSteppedEveryFrame) {
    SceneObject* root = engine.CreateObject("fx");
    auto* e = root->AddComponent<ParticleEffect>();
    e->Stop(true, true);  // no emission: only the particles set below
    std::vector<Particle> model(3);
    for (std::size_t i = 0; i < model.size(); ++i) {
        Particle& p = model[i];
        p.position = {float(i), 2, 0};
        p.velocity = {10.0f + float(i), 3, 0};
        p.startSize = p.size = 4;
        p.startColor = p.color = ColorRgba(1, 0.5f, 0.25f, 0.8f);
        // Lifetimes are 0.2, 0.3 and 0.4, while the steps below add up to 0.436. The first
        // particle dies in step 4 (0.219 passed) and the other two in the last step.
        p.startLifetime = p.remainingLifetime = 0.2f + 0.1f * float(i);
    }
    e->SetParticles(model, 3);
    const float steps[] = {0.016f, 0.02f, 0.1f, 0.033f, 0.05f, 0.017f, 0.2f};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        const float dt = steps[k];
        // Settings change before every step, so work that is put off must use the values each step
        // had, not those in force when someone looks.
        e->gravity = 5.0f * float(k);
        e->endSizeFactor = k % 2 ? 0.3f : 2.0f;
        e->fadeOut = k != 3;
        for (Particle& p : model) {
            p.remainingLifetime -= dt;
            // The speed changes first and the new speed then moves the particle. Results are
            // compared exactly, so the order and form of these sums must match the effect's own;
            // even an equivalent rewrite could round differently.
            p.velocity.y -= e->gravity * dt;
            p.position += p.velocity * dt;
            const float t = Clamp01(1.0f - p.remainingLifetime / p.startLifetime);
            p.size = p.startSize * LerpUnclamped(1.0f, e->endSizeFactor, t);
            p.color = p.startColor;
            if (e->fadeOut) p.color.a = p.startColor.a * (1.0f - t);
        }
        std::erase_if(model, [](const Particle& p) { return p.remainingLifetime <= 0; });
        e->Simulate(dt);
        // Looks after steps 2 and 5 only, so each look has to catch up on three steps. The last
        // step is covered by the checks behind the loop.
        if (k % 3 != 2) continue;  // look only now and then
        ASSERT_EQ(e->Particles().size(), model.size()) << "step " << k;
        for (std::size_t i = 0; i < model.size(); ++i) {
            const Particle& got = e->Particles()[i];
            EXPECT_EQ(got.position, model[i].position) << "step " << k << ", particle " << i;
            EXPECT_EQ(got.velocity, model[i].velocity);
            EXPECT_EQ(got.size, model[i].size);
            EXPECT_EQ(got.color, model[i].color);
        }
    }
    EXPECT_TRUE(model.empty());
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(DrawListTest, TrailIsClearableAndOutlivesItsParent) {
    SceneObject* rocket = engine.CreateObject("rocket");
    SceneObject* trailObj = rocket->CreateChild("Trail");
    auto* trail = trailObj->AddComponent<TrailView>();
    trail->time = 1.0f;
    for (int i = 0; i < 5; ++i) {
        // The rocket moves before each frame, so the trail finds a new place every time: five
        // frames, five points.
        rocket->Node().SetLocalPosition({float(i) * 20, 0, 0});
        engine.AdvanceFrames(1);
    }
    EXPECT_EQ(trail->PositionCount(), 5);
    EXPECT_EQ(Frame().CountKind("TrailView"), 1u);
    // Must come before the rocket is destroyed, as a child would go with it.
    trailObj->SetParent(nullptr, true);
    engine.DestroyNow(rocket);
    engine.AdvanceFrames(1);
    EXPECT_GT(Frame().CountKind("TrailView"), 0u) << "the detached trail still draws";
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(Frame().CountKind("TrailView"), 0u);
}

TEST_F(DrawListTest, LineDrawerSpansItsTwoPoints) {
    SceneObject* o = engine.CreateObject("beam");
    auto* line = o->AddComponent<LineDrawer>();
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {100, 0, 0});
    line->startWidth = line->endWidth = 10;
    // Lies outside a line of two points: the write is dropped, and reading the same index gives a
    // zero vector.
    line->SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(5), Vec3());
    const auto list = Frame();
    ASSERT_EQ(list.items.size(), 1u);
    // Half the width of 10 is added on all sides, the ends included: x runs from -5 to 105, which
    // is 110 wide.
    EXPECT_EQ(list.items[0].worldRect, Rect(-5, -5, 110, 10));
    line->SetSprite(TestSprite());
    auto material = DrawMaterial::Create("Line");
    line->SetSharedMaterial(material);
    const std::size_t before = Frame().items[0].triangles.size();
    material->SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(Frame().items[0].triangles.size(), before + 6) << "the scroll splits one more piece";
}

TEST_F(DrawListTest, HeadlessBackendKeepsTheLastFrame) {
    SpriteView* token = View("token", {0, 0, 0});
    // Casting to a reference throws if the engine runs another backend, so the test stops here
    // instead of going on with a null pointer.
    auto& backend = dynamic_cast<HeadlessBackend&>(engine.Backend());
    EXPECT_FALSE(backend.RecordsDrawing()) << "a headless frame is not collected unless asked";
    engine.AdvanceFrames(1);
    EXPECT_TRUE(backend.LastFrame().items.empty());
    backend.SetRecordDrawing(true);
    engine.AdvanceFrames(1);
    // Frames are counted whether recorded or not, so the first recorded list carries number 2.
    EXPECT_EQ(backend.FramesRendered(), 2);
    ASSERT_NE(backend.LastFrame().FindSprite("TestSquare"), nullptr);
    EXPECT_EQ(backend.LastFrame().frame, 2);
    backend.SetRecordDrawing(false);
    // With the token gone, a newly collected list would differ from the one kept.
    engine.DestroyNow(&token->Object());
    engine.AdvanceFrames(1);
    EXPECT_EQ(backend.LastFrame().frame, 2) << "recording off keeps the old list";
}

TEST_F(DrawListTest, JsonTemplatesNameTheDrawingComponents) {
    // Links type names such as SpriteView to their components, so it has to run before the
    // template is made into an object.
    RegisterPresentationComponents();
    const auto t = ObjectTemplate::FromJson(Json::parse(R"({
        "name": "Token",
        "components": [{"type": "SpriteView", "sprite": "NewTokenGreen", "color": "#FF000080", "sortingOrder": 3}],
        "children": [{"name": "Label", "position": [0, -60, -1],
                      "components": [{"type": "TextLabel", "text": "<color=#00FF00>5</color>", "fontSize": 40}]}]
    })"));
    SceneObject* token = engine.Instantiate(t);
    auto* view = token->GetComponent<SpriteView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SpriteName(), "NewTokenGreen");
    EXPECT_EQ(view->SortingOrder(), 3);
    // The last two digits, 80, are 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(view->Alpha(), 0.5f, 0.01f);
    const auto list = Frame();
    ASSERT_EQ(list.items.size(), 2u);
    // The colour tag is taken out of the text, so the label is found as plain "5" and the colour
    // shows up in its glyphs.
    EXPECT_NE(list.FindText("5"), nullptr);
    EXPECT_EQ(list.FindText("5")->glyphs[0].colorTop, ColorRgba::Green);
    for (const char* type :
         {"SpriteDrawer", "TextSprite", "SpriteClipMask", "MaskRect", "ParticleEffect", "TrailView", "LineDrawer",
          "ScrollArea", "LayoutBox", "TextInputField", "SpriteCamera", "CameraAnchor", "SoundSource"})
        EXPECT_TRUE(ComponentRegistry::Has(type)) << type;
}

TEST_F(DrawListTest, FadeAndColourTweensDriveTheComponents) {
    auto* v = View("token", {0, 0, 0});
    // A linear ease makes the alpha fall evenly, so half the time means half the alpha.
    DOFade(*v, 0.0f, 1.0f).SetEase(EaseKind::Linear);
    engine.Advance(0.5f);
    EXPECT_NEAR(v->Alpha(), 0.5f, 0.05f);
    engine.Advance(0.6f);
    EXPECT_EQ(v->Alpha(), 0.0f);
    // Tweens the alpha along with the other channels: it brings back the 1 that the fade had taken
    // to 0.
    DOColor(*v, ColorRgba(0, 0, 1, 1), 0.2f);
    engine.Advance(0.3f);
    EXPECT_EQ(v->Color(), ColorRgba(0, 0, 1, 1));
    // Started only to be cut short: the view is destroyed while the tween is still running, and
    // the next advance must not touch it.
    DOFade(*v, 1.0f, 1.0f);
    engine.DestroyNow(&v->Object());
    engine.Advance(0.1f);  // the tween died with its view
}

TEST_F(DrawListTest, RenderTargetWithoutPixelsKeepsTheBackgroundAndReadsBackRgb) {
    RenderTarget target(8, 4);
    EXPECT_EQ(target.DepthBits(), 24);
    EXPECT_FALSE(target.Render(ViewCamera::Main())) << "the headless backend draws no pixels";
    auto copy = target.ReadPixels(TextureFormat::RGB24);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Format(), TextureFormat::RGB24);
    // Read pixels have been through the packed form, so the expected background takes the same
    // round trip to get the same rounding.
    EXPECT_EQ(copy->GetPixel(3, 3), TextureImage::Unpack(TextureImage::Pack(DrawList().background)));
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(target.ReadPixels(), nullptr);
}

TEST(DrawViewMapping, FitsTheCameraHeightAndLetterboxes) {
    Engine engine;
    ViewCamera camera;
    // The size is half the visible height: 1920 units on 960 pixels give 0.5 pixels per unit.
    camera.SetOrthographicSize(960);
    camera.SetPosition({100, 0, -10});
    const auto m = ViewMapping::For(camera, 10, 0, 540, 960);
    EXPECT_FLOAT_EQ(m.pixelsPerUnit, 0.5f);
    // The camera's own position maps to the middle of the viewport: 10 + 540 / 2 = 280 across and
    // 960 / 2 = 480 down.
    EXPECT_EQ(m.ToPixel({100, 0}), Vec2(10 + 270, 480));
    EXPECT_EQ(m.ToPixel({100, 960}), Vec2(280, 0)) << "rows count from the top";
    struct Case {
        int w, h;
        Rect expected;
    };
    // In a 1000 x 1000 window the width is 1000 * 9 / 16 = 562.5, rounded to 563, with 218 left of
    // it. In 540 x 1920 the height is 540 * 16 / 9 = 960, leaving 480 above and below.
    for (const Case& c : {Case{1000, 1000, Rect(218, 0, 563, 1000)}, Case{540, 1920, Rect(0, 480, 540, 960)},
                          Case{540, 960, Rect(0, 0, 540, 960)}})
        EXPECT_EQ(ViewMapping::LetterboxViewport(c.w, c.h, 9.0f / 16.0f), c.expected) << c.w << "x" << c.h;
    // An aspect of 0 switches letterboxing off and gives the whole window.
    EXPECT_EQ(ViewMapping::LetterboxViewport(300, 200, 0), Rect(0, 0, 300, 200));
}

}  // namespace
}  // namespace Platform
