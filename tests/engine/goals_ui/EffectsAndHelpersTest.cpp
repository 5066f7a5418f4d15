/*
 * Checks the tween-driven effects and the small helpers by running them on a headless-style scene
 * and reading the result back from the components. Effect tests share one fixture: its engine owns
 * the scene, the test builds objects, calls a helper, then moves time on with Advance or
 * AdvanceFrames, because a tween changes nothing until the engine runs. Spawned effects are found
 * by the name of their clone among the scene's roots, and objects that remove themselves are
 * watched the same way or through a Ref. Helpers that depend on the level take no core argument,
 * so a test creates an M3Core first and sets its fields before the call. The number, colour, bar
 * and file tests build just what they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/control/PuzzleTargetHandler.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "engine/goals_ui/SmallHelpers.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace Quorvane::Match3::Utils;
using Platform::Vec3;
using Quorvane::Match3::TokenColor;

class EffectsTest : public ::testing::Test {
protected:
    // Looks at root objects alone, so a clone parented under another object would not be counted.
    // That is enough for the coins and floating texts, which are spawned at the root.
    int RootsNamed(const std::string& name) {
        int n = 0;
        for (auto& r : engine.ActiveScene().Roots())
            if (r->Name() == name) ++n;
        return n;
    }
    // Built anew for each test, so objects and running tweens do not carry over from one test to
    // the next.
    Platform::Engine engine;
};

// ---------------------------------------------------------------- fades

TEST_F(EffectsTest, FadeWithoutDurationOrDelayIsImmediateAndDelayedFadeWaits) {
    auto* sprite = engine.CreateObject("S")->AddComponent<Platform::SpriteView>();
    // The return value tells whether a fade is still to come: false here, as the alpha was set
    // within the call, and true below, where a delay is pending.
    EXPECT_FALSE(FadeUtils::Fade(sprite, 0.2f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.2f);

    EXPECT_TRUE(FadeUtils::Fade(sprite, 0.9f, 0.0f, 0.5f));
    // At 0.4 s the 0.5 s delay is still running and the old alpha must show; at 0.6 s it has
    // passed, and with a duration of 0 the alpha jumps straight to 0.9.
    engine.Advance(0.4f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.2f);
    engine.Advance(0.2f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.9f);
}

TEST_F(EffectsTest, GradientTextFadesBothColoursAndPlainTextOnlyItsFirst) {
    for (bool gradient : {true, false}) {
        auto* text = engine.CreateObject("T")->AddComponent<Platform::TextSprite>();
        text->SetUseGradient(gradient);
        FadeUtils::Fade(text, 0.0f, 0.2f, 0.0f);
        engine.Advance(0.3f);
        EXPECT_FLOAT_EQ(text->Color().a, 0.0f);
        // Without a gradient the second colour is left at its full alpha of 1, so turning the
        // gradient on after a fade would show that colour again.
        EXPECT_FLOAT_EQ(text->Color2().a, gradient ? 0.0f : 1.0f);
    }
}

TEST_F(EffectsTest, FadeTransformReachesEveryActiveDrawingBelow) {
    Platform::SceneObject* root = engine.CreateObject("Root");
    auto* view = root->AddComponent<Platform::SpriteView>();
    auto* label = engine.CreateObject("L", root)->AddComponent<Platform::TextLabel>();
    auto* drawer = engine.CreateObject("D", root)->AddComponent<Platform::SpriteDrawer>();
    Platform::SceneObject* hidden = engine.CreateObject("H", root);
    auto* hiddenView = hidden->AddComponent<Platform::SpriteView>();
    // Must come before the fade, since inactive objects are passed over when the drawings are
    // collected. The hidden view therefore keeps its alpha of 1.
    hidden->SetActive(false);
    FadeUtils::DOFadeTransform(*root, 0.0f, 0.2f);
    engine.Advance(0.3f);
    EXPECT_FLOAT_EQ(view->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(drawer->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(hiddenView->Alpha(), 1.0f);
}

TEST_F(EffectsTest, ShakeScaleCompletesRunningTweensThenPopsFromEightTenths) {
    Platform::SceneObject* obj = engine.CreateObject("Pop");
    // A ten-second tween that is still running when the shake starts. Left alive, it would keep
    // writing the scale and fight with the pop.
    Platform::DOScale(obj->Node(), 3.0f, 10.0f);
    ShakeUtils::ShakeScale(1.2f, obj->Node());
    EXPECT_FLOAT_EQ(obj->Node().LocalScale().x, 0.8f);
    engine.Advance(0.4f);
    EXPECT_FLOAT_EQ(obj->Node().LocalScale().x, 1.2f);
    // The pop changes the scale in the plane and leaves z at 1, whatever size is asked for.
    EXPECT_FLOAT_EQ(obj->Node().LocalScale().z, 1.0f);
}

// ---------------------------------------------------------------- coins, texts, beams

Platform::ObjectTemplate Coin() {
    // The template's name matters: its instances are called "Coin(Clone)", which is what the test
    // counts.
    return Platform::ObjectTemplate("Coin", [](Platform::SceneObject& o) { o.AddComponent<Platform::SpriteView>(); });
}

TEST_F(EffectsTest, CoinBurstIsCappedAtThirtyAndCallsBackPerCoinAndOnce) {
    struct Case {
        int amount;
        int coins;
    };
    // 50 is cut to 30 coins and 3 stays 3. With 0 no coin is made, yet the finishing callback must
    // still come once, or a caller waiting for it would hang.
    for (Case c : {Case{50, 30}, Case{3, 3}, Case{0, 0}}) {
        int inner = 0, done = 0;
        FxUtils::CreateCoins(
            Coin(), Vec3(0, 0, 0), Vec3(300, 300, 0), c.amount, false, false, [&] { ++done; }, [&] { ++inner; });
        // Read before any time passes, so the whole burst has to be created inside the call and
        // not spread over later frames.
        EXPECT_EQ(RootsNamed("Coin(Clone)"), c.coins) << c.amount;
        // Long enough for the last coin to land. Both callbacks hold references to this round's
        // counters, so they must have run before the round ends.
        engine.Advance(1.6f);
        EXPECT_EQ(inner, c.coins);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(RootsNamed("Coin(Clone)"), 0);
    }
}

TEST_F(EffectsTest, FloatingTextRisesFadesAndGoesAwayUnlessTheCoreHidesIt) {
    Platform::ObjectTemplate text(
        "FloatText", [](Platform::SceneObject& o) { o.CreateChild("Label")->AddComponent<Platform::TextLabel>(); });
    auto* core = engine.CreateObject("M3")->AddComponent<M3Core>();
    // The flag is read when the text is asked for: with it set nothing is spawned at all, rather
    // than something invisible.
    core->hideFloadingText = true;
    FxUtils::ShowFloatingText("+5", Vec3(10, 20, 0), text);
    EXPECT_EQ(RootsNamed("FloatText(Clone)"), 0);

    core->hideFloadingText = false;
    FxUtils::ShowFloatingText("+5", Vec3(10, 20, 0), text);
    ASSERT_EQ(RootsNamed("FloatText(Clone)"), 1);
    Platform::SceneObject* shown = nullptr;
    for (auto& r : engine.ActiveScene().Roots())
        if (r->Name() == "FloatText(Clone)") shown = r.get();
    auto* label = shown->GetComponentInChildren<Platform::TextLabel>();
    EXPECT_EQ(label->Text(), "+5");
    // One second in, the text has risen above its starting y of 20 but has not begun to lose
    // alpha. The fade belongs to the later part of its life.
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(label->Node().LocalScale().x, 18.0f);
    EXPECT_GT(shown->Node().Position().y, 20.0f);
    EXPECT_FLOAT_EQ(shown->Node().LocalPosition().z, -50.0f);
    // 2.3 s in total, by which time the object has removed itself. From here on shown and label
    // point to destroyed objects and must not be used.
    engine.Advance(1.3f);
    EXPECT_EQ(RootsNamed("FloatText(Clone)"), 0);
}

// Gives a constant goal position and ignores the goal it is asked about, so the flight can be
// tested without goals or a goal panel. A default PuzzleTargetType is then good enough.
class FixedFlightTarget : public Quorvane::Match3::Control::PuzzleTargetHandler {
    PLATFORM_TYPE(FixedFlightTarget, Quorvane::Match3::Control::PuzzleTargetHandler, "Tests.FixedFlightTarget")

public:
    Platform::Vec3 GetFlightTarget(const std::shared_ptr<Quorvane::Match3::PuzzleTargetInst>&) override {
        return {200, 300, 0};
    }
};

TEST_F(EffectsTest, CollectedPieceFliesToItsGoalAndIsRemovedOrCanBeKilledByItsNode) {
    Platform::SceneObject* m3 = engine.CreateObject("M3");
    auto* core = m3->AddComponent<M3Core>();
    core->simulationDurationPerCell = 0.1f;
    core->puzzleTargetHandler = m3->AddComponent<FixedFlightTarget>();
    for (bool kill : {false, true}) {
        Platform::SceneObject* piece = engine.CreateObject("Piece");
        piece->Node().SetPosition({0, 0, 0});
        // The Ref turns empty when the object is destroyed, while the raw piece pointer would
        // dangle. Checks after the flight go through ref for that reason.
        Platform::Ref<Platform::SceneObject> ref(piece);
        TweenLibrary::DoSimpleFly(*piece, Quorvane::Match3::PuzzleTargetType{}, {1, 1}, TokenColor::Red);
        // The piece is moved to z -10 within the call itself, before the first frame.
        EXPECT_FLOAT_EQ(piece->Node().Position().z, -10.0f);
        if (kill) {
            engine.AdvanceFrames(1);
            // The flight is registered under the piece's node, and as one tween, so a single kill
            // by node stops it. The object must still be cleaned up a frame later, or a killed
            // flight would leave its piece on the board.
            EXPECT_EQ(engine.Tweens().Kill(&piece->Node()), 1);
            engine.AdvanceFrames(1);
            EXPECT_FALSE(ref);
            continue;
        }
        // One cell time to lift off the cell, six more to reach the goal, 0.7 s in all.
        engine.Advance(0.65f);
        ASSERT_TRUE(ref);
        // At 0.65 of 0.7 s the piece is past halfway but not there. A straight line to the goal
        // has y / x = 300 / 200 = 1.5, and the tolerance of 0.2 leaves room for the lift at the
        // start.
        const Vec3 p = piece->Node().Position();
        EXPECT_GT(p.x, 100.0f);
        EXPECT_LT(p.x, 200.0f);
        EXPECT_NEAR(p.y / p.x, 1.5f, 0.2f);  // on the way to (200, 300)
        engine.Advance(0.1f);
        EXPECT_FALSE(ref);
    }
}

TEST(PlasmaTest, BeamTurnsTowardItsEnd) {
    struct Case {
        Vec3 to;
        float degrees;
    };
    // Angles are counted from +x, anticlockwise positive. Straight left comes out as -180 and not
    // 180, which matters to code that compares or blends the value.
    for (Case c :
         {Case{{0, 100, 0}, 90.0f}, Case{{0, -100, 0}, -90.0f}, Case{{100, 0, 0}, 0.0f}, Case{{-100, 0, 0}, -180.0f}})
        EXPECT_NEAR(VFX::PlasmaAngle(Vec3(0, 0, 0), c.to), c.degrees, 1e-3f);
    // Two equal points have no direction and give NaN. It needs isnan, as NaN compares unequal
    // even to itself.
    EXPECT_TRUE(std::isnan(VFX::PlasmaAngle(Vec3(1, 1, 0), Vec3(1, 1, 0))));
}

// ---------------------------------------------------------------- numbers and colours

TEST(ExtensionMethodsTest, StepsRemapsAndFormats) {
    // The third argument is the largest step and takes no sign: a step of 5 from 1 stops at 2
    // instead of overshooting, and 2 moves down towards 1 by 0.3 to 1.7.
    EXPECT_FLOAT_EQ(ExtensionMethods::StepTo(1, 2, 5), 2);
    EXPECT_FLOAT_EQ(ExtensionMethods::StepTo(2, 1, 0.3f), 1.7f);
    EXPECT_FLOAT_EQ(ExtensionMethods::StepTo(3, 3, 1), 3);
    // The input is clamped to 0..10 before it is mapped onto the reversed range 100..0, so 15
    // counts as 10 and gives 0, and -5 counts as 0 and gives 100.
    EXPECT_FLOAT_EQ(ExtensionMethods::RemapClamp(15, 0, 10, 100, 0), 0);
    EXPECT_FLOAT_EQ(ExtensionMethods::RemapClamp(-5, 0, 10, 100, 0), 100);
    EXPECT_EQ(ExtensionMethods::Clamp(7, 1, 5), 5);
    EXPECT_EQ(ExtensionMethods::ToHex(Platform::ColorRgba(1, 0, 0, 1)), "FF0000FF");
    const auto fallback = Platform::ColorRgba::Blue;
    // Parsing needs the leading '#', although ToHex writes none. Text from ToHex therefore has to
    // be given a '#' before it can be read back.
    EXPECT_EQ(ExtensionMethods::FromHex(fallback, "#00FF00"), Platform::ColorRgba(0, 1, 0, 1));
    EXPECT_EQ(ExtensionMethods::FromHex(fallback, "00FF00"), fallback);
    EXPECT_EQ(ExtensionMethods::FromHex(fallback, "nonsense"), fallback);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first.
    EXPECT_EQ(ExtensionMethods::RoundToInt({2.5f, 3.5f}), Platform::GridPoint(2, 4));
    EXPECT_EQ(ExtensionMethods::Normalize({-7, 0}), Platform::GridPoint(-1, 0));
    // Clamping a vector also lengthens it: (3, 4) has length 5 and is scaled by 2 to reach 10,
    // giving (6, 8).
    const Vec3 clamped = ExtensionMethods::Clamp(Vec3(3, 4, 0), 10.0f);
    EXPECT_FLOAT_EQ(clamped.x, 6.0f);
    EXPECT_FLOAT_EQ(clamped.y, 8.0f);
}

TEST(ExtensionMethodsTest, IntegerRangeReachesBothEnds) {
    Platform::EngineRandom::Global().Seed(7);
    bool low = false, high = false;
    for (int i = 0; i < 400; ++i) {
        // Centre and spread, not lower and upper bound: 10 and 2 mean 8 to 12 with both ends
        // possible. The fixed seed makes the 400 draws the same on each run.
        const int v = ExtensionMethods::Range(10, 2);
        ASSERT_GE(v, 8);
        ASSERT_LE(v, 12);
        low |= v == 8;
        high |= v == 12;
    }
    EXPECT_TRUE(low && high);
}

TEST(M3CommonTest, ColourShiftsStayInsideTheLevelsColours) {
    Platform::Engine engine;
    auto* core = engine.CreateObject("M3")->AddComponent<M3Core>();
    core->colors = 4;  // Blue, Green, Purple, Red
    EXPECT_EQ(M3Common::ShiftColorBy(TokenColor::Blue, -1), TokenColor::Blue);
    // Shifts stop at the ends and do not wrap. Purple is third of four, so three steps on would
    // leave the level's colours and it stays at Red; wrapping would have given Green.
    EXPECT_EQ(M3Common::ShiftColorBy(TokenColor::Purple, 3), TokenColor::Red);
    EXPECT_EQ(M3Common::ClampColor(TokenColor::Orange), TokenColor::Red);
}

TEST(M3CommonTest, RandomStringUsesUpperLettersAndDigitsWithoutTouchingTheGameStream) {
    Platform::EngineRandom::Global().Seed(3);
    // The random string must not draw from the global generator. If it did, asking for one in
    // mid-game would change the random numbers that follow for a given seed.
    const auto state = Platform::EngineRandom::Global().State();
    const std::string s = M3Common::RandomString(200);
    EXPECT_EQ(s.size(), 200u);
    for (char ch : s) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) << ch;
    EXPECT_EQ(Platform::EngineRandom::Global().State(), state);
}

// ---------------------------------------------------------------- bars

TEST(ProgressBarTest, HalfValueFillsTheLeftHalf) {
    Platform::Engine engine;
    Platform::SceneObject* obj = engine.CreateObject("Bar");
    auto* bar = obj->AddComponent<ProgressBar>();
    auto* bg = engine.CreateObject("Bg", obj)->AddComponent<Platform::SpriteDrawer>();
    auto* fg = engine.CreateObject("Fg", obj)->AddComponent<Platform::SpriteDrawer>();
    for (auto* d : {bg, fg}) {
        d->SetSprite("bar-placeholder");  // any picture: the bar only needs its centred box
        d->SetDrawMode(Platform::SpriteDrawMode::Sliced);
        d->SetSize({200, 20});
    }
    bar->_background = Platform::Ref<Platform::SpriteDrawer>(bg);
    bar->_foreground = Platform::Ref<Platform::SpriteDrawer>(fg);
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    // Half of 200 is 100 wide. The box is centred, so its middle has to move to -50 for the left
    // edge to stay at the background's -100.
    EXPECT_FLOAT_EQ(fg->Size().x, 100.0f);
    EXPECT_FLOAT_EQ(fg->Size().y, 20.0f);
    EXPECT_FLOAT_EQ(fg->Node().Position().x, -50.0f);
}

TEST(TiledProgressSliderTest, OverfullProgressStretchesSpritesButParksTheMarker) {
    Platform::Engine engine;
    Platform::SceneObject* obj = engine.CreateObject("Slider");
    auto* tiled = engine.CreateObject("Tiled", obj)->AddComponent<Platform::SpriteView>();
    tiled->SetMode(Platform::SpriteViewMode::Tiled);
    tiled->SetDimensions({30, 100});
    auto* top = engine.CreateObject("Top", obj)->AddComponent<Platform::SpriteView>();
    auto* slider = obj->AddComponent<TiledProgressSlider>();
    slider->Top = Platform::Ref<Platform::SpriteView>(top);
    slider->SpritesToCull.emplace_back(tiled);
    slider->ScaleCurve = Platform::ValueCurve::Constant(2.0f);
    slider->Progress = 1.2f;
    // Progress is a plain field, so nothing happens on assignment; the slider picks it up when the
    // engine runs its frames.
    engine.AdvanceFrames(2);
    // The tiled sprite follows the raw progress, 1.2 x 100 = 120, while the marker below is held
    // at the full length of 100. The width is not touched.
    EXPECT_FLOAT_EQ(tiled->Dimensions().y, 120.0f);
    EXPECT_FLOAT_EQ(tiled->Dimensions().x, 30.0f);
    EXPECT_FLOAT_EQ(top->Node().LocalPosition().y, 100.0f);
    // A hair off the plane, to settle the drawing order against the sprites beneath.
    EXPECT_FLOAT_EQ(top->Node().LocalPosition().z, -0.001f);
    EXPECT_FLOAT_EQ(top->Node().LocalScale().x, 2.0f);
}

// ---------------------------------------------------------------- level series

TEST(LevelsUtilsTest, SeriesFilesAreOrderedByTheirNumber) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("mirelock-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"Lake-10.json", "Lake-2.json", "Lake-1.json", "Sea-3.json", "Lake-4.txt"})
        Platform::FileSystem::WriteAllText((dir / name).string(), "{}");
    std::vector<std::string> names;
    // Takes a level name, not a series name: "Lake-12" is cut down to its series, and no such
    // level needs to exist.
    for (auto& path : LevelsUtils::GetLevels(dir.string(), "Lake-12"))
        names.push_back(Platform::FileSystem::FileName(path));
    // Sorting as text would put 10 before 2. Sea-3 belongs to another series and Lake-4 has the
    // wrong extension, so both are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Lake-1.json", "Lake-2.json", "Lake-10.json"}));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(SpriteViewExtensionsTest, SizesAreInSourcePixels) {
    Platform::Engine engine;
    auto* sprite = engine.CreateObject("S")->AddComponent<Platform::SpriteView>();
    sprite->SetSprite("sizing-placeholder");  // any picture will do
    const Platform::Vec2 source = SpriteViewExtensions::GetSourcePixelSize(*sprite);
    // The source size is what requested sizes are measured against, so a picture of no size would
    // make the checks below meaningless.
    ASSERT_GT(source.x, 0.0f);
    ASSERT_GT(source.y, 0.0f);
    SpriteViewExtensions::SetSize(*sprite, {source.x * 2, source.y / 2});
    EXPECT_FLOAT_EQ(sprite->Node().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(sprite->Node().LocalScale().y, 0.5f);
    // The scale is 2 by 0.5 at this point. Fitting to a square has to replace it with one factor
    // for both axes, not multiply it, or the picture would stay distorted.
    SpriteViewExtensions::AdjustSizeToSquare(*sprite, 10.0f);
    const float longest = std::max(source.x * sprite->Node().LocalScale().x, source.y * sprite->Node().LocalScale().y);
    EXPECT_NEAR(longest, 10.0f, 1e-3f);
    EXPECT_NEAR(sprite->Node().LocalScale().x / sprite->Node().LocalScale().y, 1.0f, 1e-4f);  // aspect kept
}

}  // namespace
