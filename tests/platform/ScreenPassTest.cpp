/*
 * Follows full-screen passes from enabled ScreenEffect components into a draw list, then into the
 * frame recorded by the headless backend, and checks how a pass turns material colour into a
 * multiplier. The fixture's engine holds the scene, and helpers add effects or sprites under a
 * name. CollectDrawList is called again after each change of state, so the tests compare
 * successive snapshots. Passes carry the name of their object, which is what the order checks
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/ScreenEffect.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// The smallest concrete effect: it hands out whatever material a test puts in the public field,
// which is null until then.
class TintPass : public ScreenEffect {
    PLATFORM_TYPE(TintPass, ScreenEffect, "Tests.TintPass")

public:
    std::shared_ptr<DrawMaterial> material;
    std::shared_ptr<const DrawMaterial> PassMaterial() const override { return material; }
};

class ScreenPassTest : public ::testing::Test {
protected:
    Engine engine;

    // The pointer refers to a component in the engine's scene, so it must not be dereferenced once
    // its object is destroyed.
    TintPass* Effect(const std::string& name) { return engine.CreateObject(name)->AddComponent<TintPass>(); }
    void Square(const std::string& name) {
        auto t = std::make_shared<TextureImage>(10, 10);
        t->Fill(ColorRgba::White);
        t->Apply();
        engine.CreateObject(name)->AddComponent<SpriteDrawer>()->SetSprite(SpriteImage::Create(t));
    }
    static std::vector<std::string> Names(const DrawList& list) {
        std::vector<std::string> out;
        for (const auto& p : list.passes) out.push_back(p.objectName);
        return out;
    }
};

TEST_F(ScreenPassTest, PassesFollowTheItemsInEnableOrderWhileLive) {
    Square("board");
    TintPass* first = Effect("first");
    TintPass* second = Effect("second");
    Square("late square");

    DrawList list = CollectDrawList(engine);
    // The two squares are the items; the two effects show up in passes instead.
    EXPECT_EQ(list.items.size(), 2u) << "passes are not draw items";
    EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(list.passes[0].kind, "TintPass");
    EXPECT_EQ(list.PassesFor(ViewCamera::Main()).size(), 2u);

    // Disabling takes the effect out of the order and enabling appends it, so first, second
    // becomes second, first.
    first->SetEnabled(false);
    EXPECT_EQ(Names(CollectDrawList(engine)), (std::vector<std::string>{"second"}));
    first->SetEnabled(true);
    EXPECT_EQ(Names(CollectDrawList(engine)), (std::vector<std::string>{"second", "first"}))
        << "enabling again puts the pass last";

    second->Object().SetActive(false);
    EXPECT_EQ(Names(CollectDrawList(engine)), (std::vector<std::string>{"first"})) << "inactive object";
    second->Object().SetActive(true);
    engine.DestroyNow(&first->Object());
    EXPECT_EQ(Names(CollectDrawList(engine)), (std::vector<std::string>{"second"}));
    // Only the address of the destroyed effect is compared here.
    for (const ScreenEffect* live : ScreenEffect::Live()) EXPECT_NE(live, static_cast<ScreenEffect*>(first));
}

TEST_F(ScreenPassTest, HeadlessBackendRecordsThePasses) {
    TintPass* effect = Effect("tint");
    effect->material = DrawMaterial::Create("Grey");
    // A cast to a reference throws std::bad_cast if the engine runs on another backend, so the
    // test cannot go on with a wrong one.
    auto& backend = dynamic_cast<HeadlessBackend&>(engine.Backend());
    // Recording is switched on before the frame whose passes are read from LastFrame.
    backend.SetRecordDrawing(true);
    engine.AdvanceFrames(1);
    // ASSERT stops the test here, before passes[0] could index an empty list.
    ASSERT_EQ(backend.LastFrame().passes.size(), 1u);
    EXPECT_EQ(backend.LastFrame().passes[0].material, effect->material);
    effect->SetEnabled(false);
    engine.AdvanceFrames(1);
    EXPECT_TRUE(backend.LastFrame().passes.empty());
}

TEST_F(ScreenPassTest, APassRunsOnlyAfterItsOwnCamera) {
    ViewCamera minimap;
    TintPass* onMain = Effect("main");
    TintPass* onMinimap = Effect("minimap");
    // The effect gets the address of this camera, while the other effect keeps the default and
    // follows the main camera.
    onMinimap->SetCamera(&minimap);
    const DrawList list = CollectDrawList(engine);
    ASSERT_EQ(list.PassesFor(ViewCamera::Main()).size(), 1u);
    EXPECT_EQ(list.PassesFor(ViewCamera::Main())[0]->objectName, "main");
    ASSERT_EQ(list.PassesFor(minimap).size(), 1u);
    EXPECT_EQ(list.PassesFor(minimap)[0]->objectName, "minimap");
    ViewCamera copyOfMain = ViewCamera::Main();
    EXPECT_TRUE(list.PassesFor(copyOfMain).empty()) << "a copy is another camera";
    (void)onMain;
}

TEST(ScreenPassMultiplier, TintAndAlphaMakeTheMultiplier) {
    struct Case {
        const char* what;
        bool hasMaterial;
        ColorRgba tint;
        ColorRgba expected;
    };
    // Each channel goes from white towards the tint by alpha: tint 0 at alpha 0.5 gives 1 + (0 -
    // 1) * 0.5 = 0.5. In the last row alpha 3 is clamped to 1 before blending, so blue stays 0.5;
    // unclamped it would come to -0.5.
    const Case cases[] = {
        {"no material copies", false, {}, ColorRgba::White},
        {"default white copies", true, ColorRgba::White, ColorRgba::White},
        {"opaque tint multiplies", true, {0.5f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f}},
        {"half alpha goes half way", true, {0.0f, 0.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"zero alpha copies", true, {0.0f, 0.0f, 0.0f, 0.0f}, ColorRgba::White},
        {"out of range clamps", true, {2.0f, -1.0f, 0.5f, 3.0f}, {1.0f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        ScreenPass pass;
        if (c.hasMaterial) {
            auto material = DrawMaterial::Create("Custom");
            material->SetColor(c.tint);
            material->SetFloat("_Strength", 7.0f);  // unknown to the renderers: kept, no effect
            pass.material = material;
        }
        const ColorRgba m = pass.Multiplier();
        EXPECT_NEAR(m.r, c.expected.r, 1e-5f) << c.what;
        EXPECT_NEAR(m.g, c.expected.g, 1e-5f) << c.what;
        EXPECT_NEAR(m.b, c.expected.b, 1e-5f) << c.what;
        if (pass.material) EXPECT_FLOAT_EQ(pass.material->GetFloat("_Strength"), 7.0f);
    }
}

}  // namespace
}  // namespace Platform
