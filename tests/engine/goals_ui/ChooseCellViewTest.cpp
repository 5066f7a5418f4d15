/*
 * Checks the picture that masks chosen board cells, and the dark background that fades in and out
 * with it. The fixture builds a 3 by 3 board by hand, puts tokens straight into its map and
 * connects a chooser to it. A selection call then draws one square block per chosen cell, and the
 * tests read the pixels back. The last two tests leave the picture alone and follow Open and Close
 * over time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/SimpleToken.h"
#include "engine/goals_ui/ChooseCellView.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/grid/BoardLayout.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Board;
using Quorvane::Match3::CellController;
using Quorvane::Match3::UI::ChooseCellView;

// The picture is 696 pixels wide, so its centre is 348, and a 58 pixel block around it starts at
// 348 - 29 = 319. Each 115 units on the board move the block by 58 pixels: x = 115 gives 319 + 58
// = 377, and y = -230 gives 319 - 116 = 203.
TEST(ChooseCellBlockTest, BlockOriginOfABoardPosition) {
    struct Case {
        Platform::Vec2 position;
        GridPoint origin;
    };
    for (const Case& c : {Case{{0, 0}, {319, 319}}, Case{{115, -230}, {377, 203}}, Case{{-115, 115}, {261, 377}}}) {
        const GridPoint got = ChooseCellView::BlockOrigin(c.position, 115.0f, 58);
        EXPECT_EQ(got.x, c.origin.x) << c.position.x << "," << c.position.y;
        EXPECT_EQ(got.y, c.origin.y) << c.position.x << "," << c.position.y;
    }
}

class ChooseCellViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SceneObject* boardObject = engine.CreateObject("Board");
        board = boardObject->AddComponent<Board>();
        board->map = Platform::BoardLayout(3, 3, 115.0f, {0, 0});
        // The map is held by pointer and has to exist before the loop stores cells in it.
        board->cells = std::make_unique<Board::CellMap>();
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) {
                auto* cell = engine.CreateObject("Cell", boardObject)->AddComponent<CellController>();
                board->cells->insert_or_assign(GridPoint{x, y}, cell);
            }

        Platform::SceneObject* root = engine.CreateObject("Chooser");
        view = root->AddComponent<ChooseCellView>();
        Platform::SceneObject* bg = engine.CreateObject("Bg", root);
        view->blackBg = bg->AddComponent<Platform::SpriteDrawer>();
        Platform::SceneObject* mask = engine.CreateObject("Mask", root);
        view->spriteMask = mask->AddComponent<Platform::SpriteClipMask>();
        view->board = Platform::Ref<Board>(board);
        view->SetActive(false);
    }

    // Writes to the token map only; the cell at that point is not touched. A second token at the
    // same point replaces the first entry.
    AbstractToken* PutToken(GridPoint p) {
        auto* token = engine.CreateObject("Token")->AddComponent<AbstractToken>();
        board->tokens.insert_or_assign(p, token);
        return token;
    }

    // Needs a selection call first, since the picture is dereferenced without a check.
    int OpaquePixels() const {
        int n = 0;
        for (const auto& px : view->Picture()->GetPixels()) n += px.a > 0 ? 1 : 0;
        return n;
    }

    bool Opaque(int x, int y) const { return view->Picture()->GetPixel(x, y).a > 0; }

    Platform::Engine engine;
    Board* board = nullptr;
    ChooseCellView* view = nullptr;
};

TEST_F(ChooseCellViewTest, VisibleCellsWithTokensGetOneBlockEach) {
    PutToken({0, 0});
    PutToken({1, 1});
    PutToken({2, 2});
    board->GetCell({2, 2})->SetIsVisible(false);  // hidden, though a token stands on it
    view->SelectVisibleCells();                   // (1, 0) has no token

    const auto& picture = *view->Picture();
    ASSERT_EQ(picture.Width(), 696);
    ASSERT_EQ(picture.Height(), 696);
    EXPECT_EQ(OpaquePixels(), 2 * 58 * 58);
    // Tests the first and last pixel of each block and the pixels just outside its left and right
    // edges. The two cells touch only diagonally, so those outside pixels belong to cells without
    // a token and must be clear.
    for (GridPoint p : {GridPoint{0, 0}, GridPoint{1, 1}}) {
        const GridPoint o = ChooseCellView::BlockOrigin(board->map.GridToWorld(p), 115.0f, 58);
        EXPECT_TRUE(Opaque(o.x, o.y));
        EXPECT_TRUE(Opaque(o.x + 57, o.y + 57));
        EXPECT_FALSE(Opaque(o.x - 1, o.y));
        EXPECT_FALSE(Opaque(o.x + 58, o.y + 57));
    }
    ASSERT_NE(view->_mySprite, nullptr);
    EXPECT_EQ(view->spriteMask->Sprite(), view->_mySprite);
    // The scale is cell size over block size, about 1.98, which makes the mask's blocks match the
    // cells.
    EXPECT_FLOAT_EQ(view->spriteMask->Node().LocalScale().x, 115.0f / 58.0f);
}

TEST_F(ChooseCellViewTest, SelectByKindTakesTheExactKindOnly) {
    PutToken({0, 0});
    auto* plain = engine.CreateObject("Plain")->AddComponent<Quorvane::Match3::SimpleToken>();
    board->tokens.insert_or_assign(GridPoint{1, 0}, plain);
    view->SelectTokensOfType<AbstractToken>();
    EXPECT_EQ(OpaquePixels(), 58 * 58);
    view->SelectTokensOfType<Quorvane::Match3::SimpleToken>();
    EXPECT_EQ(OpaquePixels(), 58 * 58);
    // Both selections give one block, so the pixel count cannot tell them apart. The position of
    // the block shows that the second call picked the other token.
    const GridPoint o = ChooseCellView::BlockOrigin(board->map.GridToWorld({1, 0}), 115.0f, 58);
    EXPECT_TRUE(Opaque(o.x, o.y)) << "each selection replaces the last picture";
}

TEST_F(ChooseCellViewTest, OpenFadesTheBackgroundInAndCloseHidesAfterItsFade) {
    Platform::SpriteDrawer* bg = view->blackBg.Get();
    view->Open();
    EXPECT_TRUE(bg->Object().ActiveSelf());
    EXPECT_TRUE(view->spriteMask->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(bg->Alpha(), 0.0f);
    engine.Advance(0.6f);
    EXPECT_NEAR(bg->Alpha(), 0.546875f, 1e-5f);

    view->Close();
    // The close needs time too: after 0.25 s the background is still there, and after 0.25 + 0.35
    // = 0.6 s both objects are off.
    engine.Advance(0.25f);
    EXPECT_TRUE(bg->Object().ActiveSelf());
    engine.Advance(0.35f);
    EXPECT_FALSE(bg->Object().ActiveSelf());
    EXPECT_FALSE(view->spriteMask->Object().ActiveSelf());
}

TEST_F(ChooseCellViewTest, OpenRightAfterCloseEndsVisibleAndFadingInFromZero) {
    Platform::SpriteDrawer* bg = view->blackBg.Get();
    view->Open();
    engine.Advance(0.6f);
    view->Close();
    // No time passes between the two calls, so the hide that Close set up is still pending and has
    // to be dropped. Alpha starts again from 0, not from the value reached before. By the end of
    // the next 0.6 s a surviving hide would have switched the objects off.
    view->Open();
    EXPECT_TRUE(bg->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(bg->Alpha(), 0.0f);
    engine.Advance(0.6f);
    EXPECT_TRUE(bg->Object().ActiveSelf());
    EXPECT_TRUE(view->spriteMask->Object().ActiveSelf());
    EXPECT_NEAR(bg->Alpha(), 0.546875f, 1e-5f);
}

}  // namespace
