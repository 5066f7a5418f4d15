// Goal icons of the goals panel: what each kind's getter makes.
#include <gtest/gtest.h>

#include <string>

#include "BoardSceneFixture.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/SimpleToken.h"
#include "engine/goals_ui/GoalIcons.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;

// M3Templates is a process-wide singleton, so its merged makers are reset both before and after a
// test; otherwise what one test merged could decide the icons of the next.
class GoalIconsTest : public BoardSceneTest {
protected:
    void SetUp() override {
        M3Templates::Instance().ResetMergedMakers();
        ASSERT_TRUE(scene.LoadText("icons", PlainLevel(2, 2)));
    }
    void TearDown() override { M3Templates::Instance().ResetMergedMakers(); }

    // Gives the empty string when the icon holds no SpriteView, so a missing view and an unnamed
    // sprite both fail the callers' name checks instead of dereferencing null.
    static std::string SpriteNameOf(Platform::SceneObject& icon) {
        auto* view = icon.GetComponentInChildren<Platform::SpriteView>(true);
        return view ? view->SpriteName() : std::string();
    }
};

TEST_F(GoalIconsTest, ACollectTokensIconIsThePlainTokenOfTheGoalsColour) {
    // The colour is checked twice, on the token component and in the sprite name, because either
    // could be wrong alone. For Red the expected sprite is "NewToken" followed by the enum name,
    // NewTokenRed.
    for (TokenColor color : {TokenColor::Red, TokenColor::Green, TokenColor::Blue, TokenColor::Yellow,
                             TokenColor::Purple, TokenColor::Orange}) {
        SCOPED_TRACE(std::string(Platform::EnumName(color)));
        auto goal = PuzzleTargetInst::NewByType(PuzzleTargetType::CollectTokens, 10);
        goal->tokenColor = color;
        Platform::SceneObject* icon = M3Templates::Instance().GetGOByTargetTypeInst(*goal, goal->tokenColor);
        ASSERT_NE(icon, nullptr);
        auto* token = icon->GetComponent<SimpleToken>();
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->Color(), color);
        EXPECT_EQ(SpriteNameOf(*icon), "NewToken" + std::string(Platform::EnumName(color)));
    }
}

TEST_F(GoalIconsTest, EveryKindShowsAPictureFromTheCatalogue) {
    // Walks the enumeration by number, which needs the kinds to run without gaps from 0 to
    // PuzzleTargetTypeCount - 1.
    for (int i = 0; i < PuzzleTargetTypeCount; ++i) {
        const auto kind = static_cast<PuzzleTargetType>(i);
        SCOPED_TRACE(std::string(Platform::EnumName(kind)));
        auto goal = PuzzleTargetInst::NewByType(kind, 3);
        Platform::SceneObject* icon = M3Templates::Instance().GetGOByTargetTypeInst(*goal, TokenColor::Red);
        ASSERT_NE(icon, nullptr);
        const std::string sprite = SpriteNameOf(*icon);
        EXPECT_FALSE(sprite.empty()) << "a blank icon";
        // A non-empty name is not enough: it must also resolve in the catalogue, or the goal would
        // name a picture that cannot be found.
        EXPECT_NE(Platform::SpriteCatalogue::Instance().Find(sprite), nullptr) << sprite;
        EXPECT_FALSE(TargetIconSprite(kind).empty());
    }
}

TEST_F(GoalIconsTest, AKindWithATemplateShowsItAndTheRestTheirStandIn) {
    // Kinds are picked to cover both sources of a picture; a change in the shipped templates has
    // to be matched here.
    const struct {
        PuzzleTargetType kind;
        const char* sprite;  // what the shipped data draws
    } cases[] = {
        {PuzzleTargetType::Cones, "Cone"},            // the cone token's own template
        {PuzzleTargetType::Honey, "Goo"},             // the honey node's goo
        {PuzzleTargetType::Butterfly, "Ballon_Red"},  // no butterfly template yet: the stand-in
        {PuzzleTargetType::Tiles, "GoldCell2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Platform::EnumName(c.kind)));
        auto goal = PuzzleTargetInst::NewByType(c.kind, 3);
        Platform::SceneObject* icon = M3Templates::Instance().GetGOByTargetTypeInst(*goal, TokenColor::All);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(SpriteNameOf(*icon), c.sprite);
    }
}

TEST(GoalIconMakerTest, KindsOutsideTheEnumerationHaveNoGetter) {
    // The count itself is the first value past the last kind, and -1 below is the nearest value
    // before the first, so both ends of the range are covered.
    EXPECT_FALSE(static_cast<bool>(GoalIconMaker(static_cast<PuzzleTargetType>(PuzzleTargetTypeCount))));
    EXPECT_TRUE(TargetIconSprite(static_cast<PuzzleTargetType>(-1)).empty());
}

}  // namespace
