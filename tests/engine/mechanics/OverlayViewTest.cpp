// What the overlays show: parts spawned at their depth and returned at level 0, the snow outline and its batched
// redraws, crate colours, chain parts and their shake, and the editor's toggles and level steps.
#include <gtest/gtest.h>

#include "OverlayScene.h"
#include "engine/core/M3Pool.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/CratePartsController.h"
#include "engine/mechanics/FixatorIntMechanic.h"
#include "engine/mechanics/IceIntMechanic.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/mechanics/SnowBordersHandler.h"
#include "engine/mechanics/SnowIntMechanic.h"
#include "engine/mechanics/SnowMechanicNode.h"
#include "platform/core/Ref.h"
#include "platform/draw/SpriteView.h"
#include "platform/loop/Engine.h"
#include "platform/tween/TweenEngine.h"

namespace MechanicsTest {
namespace {

using OverlayViewTest = OverlaySceneTest;

// Keys come back in the order the token's part map holds them, so comparing against a vector
// checks order as well as content: three chains must read fixator3, fixator2, fixator1, top one
// first.
std::vector<std::string> PartKeys(const AbstractToken& token) {
    return token.parts.keys();
}

TEST_F(OverlayViewTest, EachOverlayShowsOnePartAtItsDepthAndReturnsItAtLevelZero) {
    struct Case {
        const char* key;
        int level;
        std::vector<std::string> parts;
        float z;
    } cases[] = {
        {"Snow", 2, {"snow"}, -0.3f},
        {"Ice", 1, {"ice"}, -0.3f},
        {"Crate", 1, {"crate"}, -0.3f},
        {"Beetle", 1, {"beetle"}, -0.101f},
        {"Dirt", 1, {"dirt"}, -0.101f},
        {"Flasher", 1, {"flasher"}, -0.101f},
        {"Fixator", 3, {"fixator3", "fixator2", "fixator1"}, -0.33f},
    };
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    // All cases share the one token, so each must leave it with no parts. A part left over from
    // "Snow" would show up in the exact key comparison of "Ice".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AbstractToken* token = s.At({2, 1});
        token->SetLevel(c.key, c.level);
        EXPECT_EQ(PartKeys(*token), c.parts);
        Platform::SceneObject* part = token->parts.at(c.parts.front());
        EXPECT_EQ(part->Parent(), &token->Object());
        // The depth is local to the token and checked on the first listed part only; for the
        // chains that is fixator3.
        EXPECT_FLOAT_EQ(part->Node().LocalPosition().z, c.z);
        token->SetLevel(c.key, 0);
        // Some parts play an animation before they go back, so the pool and the part map are only
        // checked after half a second of scene time.
        s.scene.Advance(0.5f);  // animated despawns end
        EXPECT_TRUE(token->parts.empty());
        EXPECT_FALSE(s.scene.pool->IsSpawned(part)) << "back in the pool";
    }
}

// A token taken off the board goes back to the pool with nothing of its overlays' views, and its mechanics stop
// listening: the nodes that own the part templates go with the puzzle and destroy their parts, so a parked token
// naming one would reach freed memory when it is used again, and a parked duck would still hop on the next moves.
TEST_F(OverlayViewTest, ATokenTakenOffTheBoardKeepsNoOverlayPartAndItsDuckNoLongerListens) {
    struct Case {
        const char* key;
        char piece;
        int level;
    } cases[] = {
        {"Snow", 'B', 2}, {"Ice", 'B', 1},     {"Crate", 'B', 1},   {"Beetle", 'B', 1},
        {"Dirt", 'B', 1}, {"Flasher", 'B', 1}, {"Fixator", 'B', 3}, {"RubberDuck", 'L', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The board is a single row, so every cell has y = 0 and the piece under test stands at x
        // = 2. Only the duck case starts on a pad, because "RubberDuck" is set on an 'L' piece
        // there.
        s.Board({std::string("BG") + c.piece + "RL"});  // the pad at (4, 0) is where a duck could hop to
        const Platform::Ref<AbstractToken> token(s.At({2, 0}));
        token->SetLevel(c.key, c.level);
        ASSERT_FALSE(token->parts.empty());
        auto* duck = dynamic_cast<M3::RubberDuckIntMechanic*>(token->TryGetMechanic("RubberDuck"));
        if (duck) duck->moves = 1;  // the next move sends it hopping

        s.scene.board->RemoveToken(token.Get());  // as the end of a pop or a teleport's sink does
        // The checks below go through the token, so the test stops here if the handle no longer
        // refers to one.
        ASSERT_TRUE(token) << "parked in the pool";
        EXPECT_FALSE(s.scene.pool->IsSpawned(&token->Object()));
        EXPECT_TRUE(token->parts.empty());
        // Only the duck case goes on. The raw duck pointer can still be read because its token was
        // parked in the pool, not destroyed.
        if (!duck) continue;
        EXPECT_FALSE(duck->subscribed);
        // The event is raised by hand, with no pop. A duck still subscribed would go from 1 to 2
        // moves and hop to the empty pad, which the next check would see.
        M3Core::MoveCompletedEvent.Raise("VOID");
        EXPECT_EQ((*s.At({4, 0}))["RubberDuck"], 0) << "no duck hops out of the pool";
    }
}

// The part's name depends on the level and on what lies under the snow: SnowBank plus the level
// over a plain token or a heap with a creature, Snow plus the level over an empty heap.
TEST_F(OverlayViewTest, SnowOverATokenIsABankAndEachLevelHasItsOwnPart) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* token = s.At({2, 1});
    token->SetLevel("Snow", 1);
    Platform::SceneObject* first = token->parts.at("snow");
    EXPECT_EQ(first->Name(), "SnowBank1(Clone)");
    token->SetLevel("Snow", 3);
    EXPECT_EQ(token->parts.at("snow")->Name(), "SnowBank3(Clone)") << "rebuilt for the new level";
    s.Board({"BGPRY", "GPSYB", "RYBGP"});
    AbstractToken* heap = s.At({2, 1});
    heap->SetLevel("Snow", 2);
    EXPECT_EQ(heap->parts.at("snow")->Name(), "Snow2(Clone)") << "an empty heap shows its own snow";
    // A heap's own snow lies almost level with its token, at -0.0003, while snow over a plain
    // token is at -0.3.
    EXPECT_FLOAT_EQ(heap->parts.at("snow")->Node().LocalPosition().z, -0.0003f);
    dynamic_cast<SnowToken*>(heap)->blackie = true;
    // The level stays 2, yet the write is needed: blackie is a plain field, and setting it tells
    // the view nothing. The part is chosen again on a level write even if the number is unchanged.
    heap->SetLevel("Snow", 2);
    EXPECT_EQ(heap->parts.at("snow")->Name(), "SnowBank2(Clone)") << "a heap with a creature shows banks";
}

TEST_F(OverlayViewTest, TheSnowOutlineFollowsTheRegionAndIsRedrawnOncePerFrame) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* left = s.At({1, 1});
    AbstractToken* right = s.At({2, 1});
    left->SetLevel("Snow", 1);
    auto* node = M3::SnowMechanicNode::Instance();
    auto* snow = s.MechanicOf<M3::SnowIntMechanic>({1, 1}, "Snow");
    EXPECT_TRUE(node->updateSnowBorders.Contains(snow)) << "queued, not drawn";
    EXPECT_TRUE(snow->_snowBordersHandler->_snowBorders.empty());
    // Both writes fall in the same frame as the first one, so the overlay is already queued and
    // must not be added again. The level ends at 1, which lets a single hit clear snow later on.
    left->SetLevel("Snow", 2);
    left->SetLevel("Snow", 1);
    EXPECT_EQ(node->updateSnowBorders.Count(), 1) << "one redraw per overlay per frame";
    s.scene.engine->AdvanceFrames(1);
    EXPECT_TRUE(node->updateSnowBorders.Empty());
    EXPECT_EQ(snow->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "a lone snow token: four edges, four outer corners";

    right->SetLevel("Snow", 1);
    s.scene.engine->AdvanceFrames(1);
    auto* second = s.MechanicOf<M3::SnowIntMechanic>({2, 1}, "Snow");
    // The key sets here and in the next test give the numbering: 1 is the right edge, 3 the left,
    // 4 and 5 the right corners, 6 and 7 the left ones. This token has snow on its left, so 3, 6
    // and 7 are not drawn.
    EXPECT_EQ(second->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 4, 5}));
    // A knocked-off layer redraws the own outline and, forced, the eight around it at once.
    s.PopCells({{2, 1}});
    s.scene.engine->AdvanceFrames(2);
    // The single layer at (2, 1) is gone, so the left token is alone again and gets back edge 1
    // and corners 4 and 5, while the cleared overlay keeps no border at all.
    EXPECT_EQ(snow->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(second->_snowBordersHandler->_snowBorders.empty());
}

TEST_F(OverlayViewTest, AFallenSnowTokenRedrawsItselfAndTheSnowAroundBothItsPoints) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* falling = s.At({2, 2});
    falling->SetLevel("Snow", 2);
    s.At({3, 1})->SetLevel("Snow", 1);
    s.scene.engine->AdvanceFrames(1);
    auto* neighbour = s.MechanicOf<M3::SnowIntMechanic>({3, 1}, "Snow");
    EXPECT_EQ(neighbour->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "a diagonal neighbour does not join the region";
    s.PopCells({{2, 0}});  // the snowed token falls one cell, beside the other snow
    ASSERT_TRUE(s.Settle());
    ASSERT_EQ(s.At({2, 1}), falling);
    // These asserts guard the setup: a cascade after the refill could have moved the token or
    // knocked off a layer, and the outlines below would then describe another layout.
    ASSERT_EQ((*falling)["Snow"], 2);
    auto* snow = s.MechanicOf<M3::SnowIntMechanic>({2, 1}, "Snow");
    // The pair now stands side by side at (2, 1) and (3, 1). Each drops the edge and the two
    // corners facing the other: 1, 4, 5 on the left token and 3, 6, 7 on the right one.
    EXPECT_EQ(snow->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 2, 3, 6, 7}));
    EXPECT_EQ(neighbour->_snowBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST_F(OverlayViewTest, CratesShowTheirColourAndAColourOutsideTheLevelComesBackIntoIt) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* token = s.At({2, 1});
    token->SetLevel("Crate", 3);
    auto* crate = s.MechanicOf<M3::CrateIntMechanic>({2, 1}, "Crate");
    auto* parts = token->parts.at("crate")->GetComponent<M3::CratePartsController>();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->Box->SpriteName(), "Box");
    // The limit is one above the highest level, since level 0 counts as a value too: 0, 1, 2 and 3
    // make 4.
    EXPECT_EQ(crate->ValuesLimit(), 4) << "three plain crate templates";
    crate->SetColor(TokenColor::Red);
    EXPECT_EQ(parts->Box->SpriteName(), "ColoredBox_Red");
    EXPECT_EQ(parts->Board1->SpriteName(), "ColoredBox_Red_Board1");
    EXPECT_EQ(parts->Board2->SpriteName(), "ColoredBox_Red_Board2");
    // The second board of a coloured box has its own offset. Going back to the plain box must undo
    // it, or the plain sprite would be drawn shifted.
    EXPECT_EQ(parts->Board2->Node().LocalPosition(), Platform::Vec3(3, 6, -0.002f));
    crate->SetColor(TokenColor::All);
    EXPECT_EQ(parts->Box->SpriteName(), "Box");
    EXPECT_EQ(parts->Board2->SpriteName(), "Board2");
    EXPECT_EQ(parts->Board2->Node().LocalPosition().x, 0.0f) << "the plain board goes back";

    // Each step from here starts from the colour the previous one left, so the order matters.
    // Board loads five colours by default, which puts Orange just outside the level.
    crate->SetColor(TokenColor::Orange);
    EXPECT_EQ(crate->Color(), TokenColor::Yellow) << "five colours: the last of them";
    crate->SetColor(static_cast<TokenColor>(9));
    EXPECT_EQ(crate->Color(), TokenColor::Blue) << "no colour at all: the first";
    crate->OnPageDown();
    EXPECT_EQ(crate->Color(), TokenColor::All) << "below the first colour: plain";
    crate->OnPageUp();
    EXPECT_EQ(crate->Color(), TokenColor::Blue);
}

TEST_F(OverlayViewTest, AnEmptyPlaceholderLeavesWithItsLastCrateLayer) {
    s.Board({"BGPRY", "GPEYB", "RYBGP"});
    AbstractToken* empty = s.At({2, 1});
    empty->SetLevel("Crate", 1);
    s.AddGoal(PuzzleTargetType::Crates, 5);
    // The hit comes from next door: (1, 1) is popped, not the crate's own cell, and that is enough
    // to take the only layer.
    s.PopCells({{1, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_NE(s.At({2, 1}), empty);
    EXPECT_EQ(s.Counted(PuzzleTargetType::Crates), 1);
    EXPECT_NE(s.At({2, 1}), nullptr) << "gravity filled the cell";
}

TEST_F(OverlayViewTest, ChainsShakeOnceWhileAShakeRunsAndGoFromTheTopOne) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* token = s.At({2, 1});
    token->SetLevel("Fixator", 2);
    // Sounds recorded before this point are dropped so that the count below covers the two shake
    // attempts alone.
    s.scene.audio.shots.clear();
    token->OnNonInteractiveShakeEvent();
    token->OnNonInteractiveShakeEvent();
    EXPECT_EQ(s.scene.audio.shots.size(), 1u) << "the clank";
    s.scene.Advance(0.05f);
    EXPECT_LT(token->parts.at("fixator2")->Node().LocalScale().x, 1.0f) << "the top chain shakes";
    // Kill returns how many tweens ran for the token, so 1 proves that the second attempt added
    // none. It also ends the running shake before the chains are changed below.
    EXPECT_EQ(Platform::Engine::Instance().Tweens().Kill(token), 1) << "the second attempt started nothing";

    token->SetLevel("Fixator", 3);
    Platform::SceneObject* bottom = token->parts.at("fixator1");
    // A pop of the chained cell takes one chain and leaves the token: level 3 becomes 2 and only
    // fixator3 goes.
    s.PopCells({{2, 1}});
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(PartKeys(*token), (std::vector<std::string>{"fixator2", "fixator1"}));
    EXPECT_EQ(token->parts.at("fixator1"), bottom) << "the chains left stay as they are";
}

// On a plain token snow wraps from 3 to 0, while a heap wraps to 1 and so never toggles to bare.
// The duck's toggle leaves the level at 0.
TEST_F(OverlayViewTest, TogglesAndLevelStepsStayWithinEachOverlaysRange) {
    struct Case {
        const char* key;
        char piece;
        std::vector<int> toggles;  // the levels the editor's toggle walks through from 0
    } cases[] = {
        {"Snow", 'B', {1, 2, 3, 0}}, {"Snow", 'S', {1, 2, 3, 1}}, {"Ice", 'B', {1, 2, 0}},     {"Beetle", 'B', {1, 0}},
        {"Dirt", 'B', {1, 0}},       {"Flasher", 'B', {1, 0}},    {"RubberDuck", 'L', {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on " + c.piece);
        s.Board({std::string("BG") + c.piece + "RY"});
        // No level has been written yet, so GetMechanic itself has to supply the mechanic at level
        // 0 that the walk starts from.
        auto* mechanic = dynamic_cast<M3::AbstractIntMechanic*>(s.At({2, 0})->GetMechanic(c.key));
        ASSERT_NE(mechanic, nullptr);
        std::vector<int> walked;
        for (std::size_t i = 0; i < c.toggles.size(); ++i) {
            mechanic->Toggle();
            walked.push_back(mechanic->IntValue());
        }
        EXPECT_EQ(walked, c.toggles);
    }
    s.Board({"BGRRY"});
    auto* snow = dynamic_cast<M3::SnowIntMechanic*>(s.At({2, 0})->GetMechanic("Snow"));
    snow->SetIntValue(1);
    // Level steps clamp where the toggle wraps: 1 - 1 stays at 1 even over a plain token, and 1 +
    // 5 stops at 3.
    M3::AbstractIntMechanic::ChangeLevel(snow, -1, s.At({2, 0}));
    EXPECT_EQ(snow->IntValue(), 1) << "snow never steps below 1";
    M3::AbstractIntMechanic::ChangeLevel(snow, +5, s.At({2, 0}));
    EXPECT_EQ(snow->IntValue(), 3);
}

TEST_F(OverlayViewTest, ThePaletteShowsTheMarksByTheirNodesViews) {
    s.Board({"BGP"});
    for (const char* name : {"Flasher", "Dirt", "Beetle"}) {
        const Platform::ObjectTemplate preview = M3Templates::Instance().GetGOByMechanicName(name);
        EXPECT_TRUE(preview) << name;
        EXPECT_EQ(preview.Name(), name);
    }
    // "Bobbers" is a second palette name for the beetle's view, so the template keeps the name
    // "Beetle" instead of the name asked for.
    const Platform::ObjectTemplate bobbers = M3Templates::Instance().GetGOByMechanicName("Bobbers");
    EXPECT_TRUE(bobbers);
    EXPECT_EQ(bobbers.Name(), "Beetle");
}

}  // namespace
}  // namespace MechanicsTest
