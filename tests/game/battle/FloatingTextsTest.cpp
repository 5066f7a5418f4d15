// The combat texts over units: the colour words and the animated "Strong" label, each from the board's pool and back.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/unit/CombatTexts.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::Texts::TextsNode;

class FloatingTextsTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        // The instance comes with the loaded scene, so LoadLab has to run first. The assertion
        // stops a test before it uses a null pointer.
        texts = TextsNode::Instance();
        ASSERT_NE(texts, nullptr);
    }
    TextsNode* texts = nullptr;
};

TEST_F(FloatingTextsTest, TheStrongLabelGrowsWaitsSquashesFadesAndGoesBackToThePool) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    M3Pool* pool = battle->core->Pool.Get();
    // Counts are compared with this one, so labels already taken from the pool do not matter.
    const int before = pool->SpawnedCount(texts->labelTextMesh);
    Platform::Sequence seq = texts->ShowNewStrong(*golem);
    EXPECT_TRUE(seq.IsActive());
    ASSERT_EQ(pool->SpawnedCount(texts->labelTextMesh), before + 1);
    Platform::TextLabel* label = nullptr;
    // ShowNewStrong returns only the animation, so the label is looked up by its text. Inactive
    // objects are passed over, as they are not the label on show.
    for (auto* l : Engine().ActiveScene().FindObjectsOfType<Platform::TextLabel>())
        if (l->Object().ActiveInHierarchy() && l->Text() == "Strong") label = l;
    ASSERT_NE(label, nullptr);
    // The animation scales the label's parent, while the fading is read from the label itself.
    Platform::SceneNode& node = label->Object().Parent()->Node();
    EXPECT_FLOAT_EQ(node.LocalScale().x, TextsNode::kLabelStartScale);
    EXPECT_NEAR(node.Position().z, golem->Node().Position().z - 1.0f, 1e-3f) << "one unit towards the camera";
    // The checks follow one clock: at 0.45 s the label has its full size, at 0.8 s it is squashed
    // and faded by more than half, and at 1 s it has been given back. A change of the animation's
    // times has to move these steps too.
    Engine().Advance(0.45f);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-3f) << "grown, then waiting";
    EXPECT_NEAR(node.LocalScale().y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
    Engine().Advance(0.35f);
    EXPECT_LT(node.LocalScale().y, 0.5f) << "squashing";
    EXPECT_LT(label->Alpha(), 0.5f) << "and fading";
    Engine().Advance(0.2f);
    EXPECT_EQ(pool->SpawnedCount(texts->labelTextMesh), before) << "back in the pool";
}

TEST_F(FloatingTextsTest, TheColourWordsShowOverTheTarget) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    // Pointers to the methods let one loop check both words. "STRONG" here is the colour word, not
    // the animated "Strong" label.
    const std::pair<Platform::SceneObject* (TextsNode::*)(const VeskKnight&), const char*> table[] = {
        {&TextsNode::ShowWeak, "WEAK"}, {&TextsNode::ShowStrong, "STRONG"}};
    for (const auto& [show, word] : table) {
        Platform::SceneObject* shown = (texts->*show)(*golem);
        ASSERT_NE(shown, nullptr) << word;
        auto* label = shown->GetComponentInChildren<Platform::TextLabel>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), word);
    }
}

}  // namespace
}  // namespace BattleTest
