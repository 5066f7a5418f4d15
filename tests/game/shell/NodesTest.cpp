/*
 * Checks how the game's shared nodes come to life and what they hand out. A first request through
 * Nodes uses a node found in the scene or else loads its template, and later requests return the
 * same object until it is destroyed. The tests watch this through object identity, object names
 * and captured log messages, so a capture has to exist before the request it observes. The
 * remaining tests cover lookups with known and unknown keys, the pool bins a node creates, and the
 * singleton that discards a second instance.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/GameLazySingleton.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/SceneSingleton.h"

namespace {

using Mirelock::App::AssetsCollections::SkillType;
using Mirelock::App::Node::Nodes;
using Mirelock::App::Node::VeskMechanicNode;

class NodesTest : public ShellTest::ShellTestBase {
protected:
    // Counts log entries and not occurrences, so a text repeated within one entry adds 1. An exact
    // count lets a test prove that a node was loaded once and not again.
    static int CountContaining(const Platform::LogCapture& capture, const std::string& text) {
        int n = 0;
        for (const auto& e : capture.Entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }
};

// Asks for the card node twice and expects one object and one load message. The second node then
// shows the pool side: each pooled template has its own bin, already filled with parked copies.
TEST_F(NodesTest, ANodeLoadsOnceFromResourcesAndItsPooledTemplatesGetOneBinEach) {
    Platform::LogCapture capture;
    auto* cards = Nodes::Cards();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(Nodes::Cards(), cards);
    EXPECT_EQ(CountContaining(capture, "Mirelock.UI.CardUI.VeskCardNode is loaded"), 1);
    EXPECT_EQ(cards->Object().Name(), "[VeskCardNode]*mono");
    EXPECT_EQ(cards->Object().Parent(), nullptr);  // game nodes are not parented
    EXPECT_EQ(cards->statsSettings.map1Init, 1250);
    EXPECT_FLOAT_EQ(cards->statsSettings.soulsPriceGrowthQ, 1.05f);

    auto* vesk = Nodes::GetVesk();
    ASSERT_NE(vesk, nullptr);
    EXPECT_EQ(vesk->energyRechargeTime, Platform::Duration::FromMinutes(10));
    EXPECT_EQ(vesk->dailyChestRechargeTime, Platform::Duration::FromHours(24));
    auto* pool = Platform::FindInLoadedScenes<Platform::RecyclePool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ParkedCount(vesk->Projectile), 3);
    EXPECT_EQ(pool->ParkedCount(vesk->Text), 5);
    EXPECT_EQ(pool->ParkedCount(vesk->dynamicButton), 5);
    EXPECT_EQ(vesk->_recycleBins.size(), 4u);
    vesk->ClearRecycleBins();
    // Clearing removes the bins from the pool, while the node's own list keeps its four entries.
    EXPECT_FALSE(pool->HasBin(vesk->Projectile));
    vesk->ClearRecycleBins();  // twice is harmless: the list stays, the bins are gone
    EXPECT_EQ(vesk->_recycleBins.size(), 4u);
}

// The capture starts after the component is added, so the one load message must come from the
// first request and not from placing the node.
TEST_F(NodesTest, ANodePlacedInTheSceneIsFoundKeepsItsNameAndIsStillSetUp) {
    auto* placed = Engine().CreateObject("Designer's story node")->AddComponent<Mirelock::VeskStory::VeskStoryNode>();
    Platform::LogCapture capture;
    EXPECT_EQ(Nodes::Story(), placed);
    EXPECT_EQ(placed->Object().Name(), "Designer's story node");
    EXPECT_EQ(CountContaining(capture, "VeskStoryNode is loaded"), 1);
}

TEST_F(NodesTest, ADestroyedNodeIsLoadedAgainOnTheNextUse) {
    auto* first = Nodes::Knight();
    ASSERT_NE(first, nullptr);
    // Destroyed at once and not at the end of a frame, so the very next request already has to
    // notice that the node is gone.
    Engine().DestroyNow(&first->Object());
    auto* second = Nodes::Knight();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Nodes::GetVesk()->GetKnightByName("Mage").Name(), "Mage");
    EXPECT_EQ(Nodes::GetVesk()->GetKnightByName("Rouge").Name(), "");  // only the three hero names
}

// A node type without a template must give null and a log entry, not a crash. The message uses the
// short type name, without the "Test." prefix.
TEST_F(NodesTest, AMissingTemplateIsLoggedAndGivesNone) {
    struct Orphan : Mirelock::App::Node::GMNode<Orphan> {
        PLATFORM_TYPE(Orphan, Mirelock::App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Test.Orphan")
    };
    Platform::LogCapture capture;
    EXPECT_EQ(Orphan::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains("No such view in Resources directory: Orphan"));
}

// The two lookups treat unknown values differently: an unknown stat type throws, while rarity 5,
// just past the last frame, gives an empty name.
TEST_F(NodesTest, StatIconsAndRarityFrames) {
    const auto& icons = Nodes::GetVesk()->skillSpritesCollection;
    EXPECT_EQ(icons.GetByType(SkillType::MP), "StatHp");
    EXPECT_EQ(icons.GetByType(SkillType::HP), "StatHp");
    EXPECT_EQ(icons.GetByType(SkillType::Shield), "StatShield");
    EXPECT_THROW((void)icons.GetByType(static_cast<SkillType>(17)), std::out_of_range);
    EXPECT_EQ(Nodes::GetVesk()->GetSpriteByRarity(4), "RarityFrameLegendary");
    EXPECT_EQ(Nodes::GetVesk()->GetSpriteByRarity(5), "");
}

TEST_F(NodesTest, EffectsShowAtTheUnitPlusTheCentreOffset) {
    auto* hero = Engine().CreateObject("Rogue");
    hero->Node().SetPosition({100, 200, 0});
    auto* fx = Nodes::GetVesk()->ShowHealFx(*hero);
    ASSERT_NE(fx, nullptr);
    // The effect keeps the hero's x and is raised by 90: 200 + 90 = 290.
    EXPECT_EQ(fx->Node().Position(), Platform::Vec3(100, 290, 0));
}

struct Lazy : Mirelock::App::Node::MY_CUSTOM_AbstractLazySingleton<Lazy> {
    PLATFORM_TYPE(Lazy, Platform::SceneComponent, "Test.Lazy")
public:
    // Counts runs of AwakeImpl, which only the accepted instance may get.
    int setUps = 0;

protected:
    void AwakeImpl() override { ++setUps; }
};

TEST_F(NodesTest, TheGameLazySingletonFindsOneInTheSceneAndDiscardsASecond) {
    auto* made = Lazy::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "[Lazy]*lazy");
    EXPECT_EQ(made->setUps, 1);
    Platform::LogCapture capture;
    auto* second = Engine().CreateObject("another")->AddComponent<Lazy>();
    // Must be read before the next frame, because the discarded object is gone after it.
    EXPECT_EQ(second->setUps, 0);
    EXPECT_TRUE(capture.Contains("Discarding unnecessary Lazy instance."));
    Engine().AdvanceFrames(1);
    EXPECT_EQ(Lazy::Instance(), made);
    EXPECT_EQ(Engine().Find("another"), nullptr);
}

// The lookup returns the template itself and not a copy: it is inactive, and asking twice gives
// the same object. An unknown name gives null.
TEST_F(NodesTest, TheInventoryLookupGivesTheItemTemplateObject) {
    auto* item = Nodes::Cards()->GetInventoryItemByName("VeskEnergy");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "VeskEnergy");
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_EQ(Nodes::Cards()->GetInventoryItemByName("VeskEnergy"), item);
    EXPECT_EQ(Nodes::Cards()->GetInventoryItemByName("Lamp"), nullptr);
}

}  // namespace
