/*
 * Configures a camera effect from JSON and checks the material it gets and the draw pass it adds.
 * The fixture makes a new object for each effect and keeps them all in one engine, so the number
 * of passes grows with the effects a test creates. Further tests reach the component through a
 * designer template and through copying.
 */
#include <gtest/gtest.h>

#include "engine/goals_ui/CustomImageEffect.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Utils {
namespace {

class CustomImageEffectTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    CustomImageEffect* Effect(const char* json) {
        auto* effect = engine.CreateObject("camera fx")->AddComponent<CustomImageEffect>();
        effect->Configure(Platform::Json::parse(json));
        return effect;
    }
};

TEST_F(CustomImageEffectTest, EffectMaterialFromJson) {
    CustomImageEffect* named = Effect(R"({"effectMaterial": "TileShine"})");
    ASSERT_NE(named->effectMaterial, nullptr);
    EXPECT_EQ(named->effectMaterial->Name(), "TileShine");

    // An object sets the name and any number of properties, read by value type: strings and arrays
    // as colours, numbers as floats. The hex alpha 80 is 128 / 255, about 0.502, hence the
    // tolerance.
    CustomImageEffect* full = Effect(
        R"({"effectMaterial": {"name": "Vignette", "_Color": "#80808080", "_Tint": [0, 1, 0], "_Radius": 0.75,
            "_Bad": [1, "x", 0], "_Flag": true}})");
    ASSERT_NE(full->effectMaterial, nullptr);
    EXPECT_EQ(full->effectMaterial->Name(), "Vignette");
    EXPECT_NEAR(full->effectMaterial->Color().a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(full->effectMaterial->GetColor("_Tint").g, 1.0f);
    EXPECT_FLOAT_EQ(full->effectMaterial->GetColor("_Tint").r, 0.0f);
    EXPECT_FLOAT_EQ(full->effectMaterial->GetFloat("_Radius"), 0.75f);
    // One element of the array is a string, so the whole colour is dropped and the getter falls
    // back to white. The properties beside it still load.
    EXPECT_EQ(full->effectMaterial->GetColor("_Bad"), Platform::ColorRgba::White) << "bad colours are skipped";

    // A value that is neither a string nor an object leaves the material null, just as a missing
    // key does.
    CustomImageEffect* none = Effect(R"({"effectMaterial": 5})");
    EXPECT_EQ(none->effectMaterial, nullptr);
    EXPECT_EQ(Effect("{}")->effectMaterial, nullptr);
}

TEST_F(CustomImageEffectTest, DesignerTemplatesCanNameIt) {
    // Has to come before the template is used, so that the type name in the JSON can be resolved.
    UI::RegisterM3UITypes();
    const auto templ = Platform::ObjectTemplate::FromJson(Platform::Json::parse(
        R"({"name": "Camera", "components": [{"type": "CustomImageEffect", "effectMaterial": "TileShine"}]})"));
    Platform::SceneObject* camera = engine.Instantiate(templ);
    auto* effect = camera->GetComponent<CustomImageEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effectMaterial, nullptr);
    EXPECT_EQ(effect->effectMaterial->Name(), "TileShine");
}

TEST_F(CustomImageEffectTest, ItsPassCarriesTheMaterialWhileEnabled) {
    CustomImageEffect* effect = Effect(R"({"effectMaterial": {"_Color": [1, 0, 0, 1]}})");
    Platform::DrawList list = Platform::CollectDrawList(engine);
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(list.passes[0].kind, "CustomImageEffect");
    EXPECT_EQ(list.passes[0].material, effect->effectMaterial);
    EXPECT_FLOAT_EQ(list.passes[0].Multiplier().g, 0.0f);

    // The pass refers to the material itself, so a change shows up in the next collected list
    // without configuring the effect again.
    effect->effectMaterial->SetColor(Platform::ColorRgba::White);
    EXPECT_FLOAT_EQ(Platform::CollectDrawList(engine).passes[0].Multiplier().g, 1.0f) << "read every frame";

    effect->SetEnabled(false);
    EXPECT_TRUE(Platform::CollectDrawList(engine).passes.empty());
}

TEST_F(CustomImageEffectTest, CopiesShareTheMaterialAndAddTheirOwnPass) {
    CustomImageEffect* effect = Effect(R"({"effectMaterial": "Sprite"})");
    Platform::SceneObject* copy = engine.InstantiateCopy(effect->Object());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<CustomImageEffect>();
    ASSERT_NE(copied, nullptr);
    // Same pointer, not an equal copy: changing the material through one effect changes the other
    // as well.
    EXPECT_EQ(copied->effectMaterial, effect->effectMaterial);
    EXPECT_EQ(Platform::CollectDrawList(engine).passes.size(), 2u);
}

}  // namespace
}  // namespace Quorvane::Match3::Utils
