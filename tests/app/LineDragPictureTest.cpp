// A line being drawn on a shipped line level in the level scene, as the player sees it: the rays, the faded
// colours, the blast markers and the damage text above the board, and a picture of it. MIRELOCK_LINE_PICTURE
// names a file to keep the picture in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineControl.h"
#include "engine/control/line/M3LineUIController.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/AbstractLineBonus.h"
#include "platform/camera/ViewCamera.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/TempFolder.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools {
namespace {

using Platform::GridPoint;
using Platform::Vec3;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

// Drives a real line level through its control, step by step: a test opens the level, places its
// own tokens, moves the pointer with PointAt and calls the control's down, drag and up itself.
// Frames run in between so the scene can catch up with each step.
class LineDragPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(home.Path());
        // Seeded before the scene exists, so the randomly filled tokens are the same in every run.
        Platform::Random::Seed(7);
        StandaloneSceneOptions options;
        options.mode = BoardMode::Line;
        scene = std::make_unique<StandaloneScene>(*engine, options);
    }
    void TearDown() override {
        // The scene was built on the engine and refers to it, so it has to go first.
        scene.reset();
        engine.reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    // Takes a cell through board, world and screen coordinates to a mouse position, then runs one
    // frame so that the scene sees the pointer there. It does not press or drag anything.
    void PointAt(GridPoint p) {
        Quorvane::Match3::Board& board = *scene->board;
        const Vec3 local = board.GetPosition(p);
        // Without a root object the board's own coordinates serve as world coordinates.
        const Vec3 world = board.root ? board.root->Node().TransformPoint(local) : local;
        engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        engine->RunFrame(1.0f / 60.0f);
    }

    // Clears the cell first, so it can be used on a filled cell or twice on the same one. Returns
    // null when no token was made; a caller that needs the token has to check.
    AbstractToken* Put(GridPoint p, const char* kind, TokenColor colour) {
        scene->board->RemoveByPoint(p);
        AbstractToken* token = scene->board->AddByPoint(p, kind, colour, nullptr);
        if (token) token->SetColor(colour);
        return token;
    }

    PlatformTest::TempFolder home;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<StandaloneScene> scene;
};

TEST_F(LineDragPictureTest, ALineOfFiveMidDrag) {
    ASSERT_TRUE(scene->OpenResource("line-7"));
    // The board must be at rest before cells are replaced and a line is begun.
    ASSERT_TRUE(scene->Settle());
    // The cast holds because SetUp asked for BoardMode::Line; another mode's control would give
    // null.
    auto* line = dynamic_cast<Ctl::LineControl*>(scene->control);
    ASSERT_NE(line, nullptr);
    auto* display = Ctl::M3LineUIController::Instance();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->DamageText, nullptr);

    // Five red tokens along row 3, a vertical bomb among them; its column reaches the level's area bomb at (4,2).
    const std::vector<GridPoint> path{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    for (GridPoint p : path) Put(p, "SimpleToken", TokenColor::Red);
    // Takes the place of the plain red token the loop has just put on the middle cell.
    auto* bomb = dynamic_cast<Quorvane::Match3::AbstractLineBonus*>(Put({2, 3}, "VertLineBombToken", TokenColor::Red));
    ASSERT_NE(bomb, nullptr);
    bomb->SetIntValue(2);
    // The damage text needs a red hero with some attack. When the level brings none, one with
    // attack 12 is put into slot 0, in place of whatever stood there.
    if (!line->GetHeroByColor(TokenColor::Red) || line->GetHeroByColor(TokenColor::Red)->GetAttack() == 0) {
        auto* hero = engine->CreateObject("Hero", scene->root)->AddComponent<Ctl::HeroController>();
        hero->Color = TokenColor::Red;
        hero->BaseAttack = 12;
        if (line->_heroes.empty()) line->_heroes.resize(1, nullptr);
        line->_heroes[0] = hero;
    }

    // The pointer moves to a cell before the control hears about it, on the press and on every
    // drag, as it would with a real mouse.
    PointAt(path.front());
    line->OnDown(path.front(), Vec3{});
    for (std::size_t i = 1; i < path.size(); ++i) {
        PointAt(path[i]);
        line->OnDrag(path[i]);
    }
    // A tenth of a second with the line still held, so the rays and fades are up to date before
    // they are checked.
    for (int i = 0; i < 6; ++i) engine->RunFrame(1.0f / 60.0f);

    ASSERT_EQ(line->Line().Count(), 5);
    // The bomb was carried to the head of the line.
    EXPECT_EQ(scene->board->GetToken({4, 3}), bomb);
    // One ray between each two neighbours in the line: five tokens, four rays.
    EXPECT_EQ(line->_rays.size(), 4u);
    EXPECT_FALSE(line->_selections.empty());
    EXPECT_FALSE(line->damageText.empty());
    EXPECT_EQ(display->DamageText->Text(), line->damageText);
    EXPECT_EQ(line->damageText.find(" x"), std::string::npos) << "five tokens have no length multiplier";
    // Red tokens, tokens of colour All and tokens without a sprite are left out. The count shows
    // that the loop really compared more than 20 of them and did not pass on an empty set.
    int faded = 0;
    for (const auto& [p, token] : scene->board->Tokens())
        if (token->Color() != TokenColor::All && token->Color() != TokenColor::Red && token->sprite) {
            EXPECT_FLOAT_EQ(token->sprite->Alpha(), 0.75f) << p.x << "," << p.y;
            ++faded;
        }
    EXPECT_GT(faded, 20);

    Platform::InstallDesktopImaging();
    const char* keep = std::getenv("MIRELOCK_LINE_PICTURE");
    // An empty variable counts as not set; the picture then goes into the temporary folder.
    const std::string picture = keep && *keep ? std::string(keep) : home / "line-drag.png";
    ASSERT_TRUE(Platform::SaveScreenshot(*engine, picture, 720, 1280));
    // A low bound that catches an empty or cut-off file without tying the test to an exact size.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);

    // Released after the picture is taken, because letting go clears the damage text.
    line->OnUp(path.back(), Vec3{});
    EXPECT_EQ(display->DamageText->Text(), "");
}

}  // namespace
}  // namespace Mirelock::Tools
