// Mechanic nodes: lookup and creation from resources, pooling of marked templates, lifetime under
// "M3/MECHANICS", and the two engine nodes' own queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/TemplateNodes.h"
#include "platform/core/Log.h"
#include "platform/pool/RecyclePool.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;

// A node class known only to these tests; its resource is registered per test under a chosen path.
class ProbeMechanicNode : public MechanicNode<ProbeMechanicNode> {
    PLATFORM_TYPE(ProbeMechanicNode, AbstractMechanicBehaviour, "CoreTest.ProbeMechanicNode")

public:
    Platform::ObjectTemplate Token;
    // Marks Token as pooled with a preload of 2, the number the pooling test expects to find
    // parked.
    std::vector<NodeField> Fields() override { return {{"Token", &Token, nullptr, PoolIt{2}}}; }
};

// The line mode's control: its nodes live in their own folder.
class LineModeControl : public TestControl {
    PLATFORM_TYPE(LineModeControl, TestControl, "CoreTest.LineModeControl")

public:
    // This folder is tried before the common "Mechanics" one when a node's resource is looked up.
    std::string NodesFolder() override { return "M3LineMechanics"; }
};

// The tag serves as the template's name and as the path it is found under, so one class can be
// registered in several folders.
Platform::ObjectTemplate ProbeResource(const std::string& tag) {
    return Platform::ObjectTemplate(tag, [](Platform::SceneObject& o) {
        auto* node = o.AddComponent<ProbeMechanicNode>();
        node->Token = Platform::ObjectTemplate("ProbeToken", [](Platform::SceneObject&) {});
    });
}

// Registers the probe class and its common resource before each test; tests that need another
// folder or a broken resource add it themselves.
class MechanicNodeTest : public BoardSceneTest {
protected:
    void SetUp() override {
        Platform::ComponentRegistry::Register<ProbeMechanicNode>();
        Platform::TemplateRegistry::Register(ProbeResource("Mechanics/ProbeMechanicNode"));
    }
    // Without clearing, a resource added by one test, such as the line mode's copy, could win the
    // lookup in the next.
    void TearDown() override { Platform::TemplateRegistry::Clear(); }
};

// The first lookup builds the node and its pool bin, and later ones return the same object. The
// probe has one marked field, so exactly one bin is expected.
TEST_F(MechanicNodeTest, TwoLookupsMakeOneNodeAndPoolOnce) {
    Platform::LogCapture log;
    ProbeMechanicNode* first = ProbeMechanicNode::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->_recycleBins.size(), 1u);
    EXPECT_EQ(scene.pool->ParkedCount(first->Token), 2) << "the marked field's preload";
    EXPECT_EQ(ProbeMechanicNode::Instance(), first);
    EXPECT_EQ(first->_recycleBins.size(), 1u) << "the second lookup does not pool again";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(first->Object().Name(), "[ProbeMechanicNode]*mono");
    EXPECT_EQ(first->Object().Parent(), scene.mechanics);
}

// Candidates are tried from the most specific to the bare name: the control's folder, "Mechanics",
// then no folder. Without a control the first is left out, so two remain.
TEST_F(MechanicNodeTest, ResourceLookupOrderFollowsTheControlsFolder) {
    auto* line = scene.coreObject->AddComponent<LineModeControl>();
    scene.core->control = line;
    EXPECT_EQ(AbstractMechanicBehaviour::NodeResourceCandidates("ProbeMechanicNode"),
              (std::vector<std::string>{"M3LineMechanics/ProbeMechanicNode", "Mechanics/ProbeMechanicNode",
                                        "ProbeMechanicNode"}));
    // The probe is registered only under "Mechanics", so the first candidate misses and the second
    // one supplies the node.
    EXPECT_EQ(ProbeMechanicNode::Instance()->Object().TemplateName().empty(), false);
    EXPECT_NE(ProbeMechanicNode::Instance(), nullptr) << "found by the second attempt";

    scene.core->control = nullptr;
    EXPECT_EQ(AbstractMechanicBehaviour::NodeResourceCandidates("X"), (std::vector<std::string>{"Mechanics/X", "X"}));
}

TEST_F(MechanicNodeTest, TheControlsFolderWinsOverMechanics) {
    auto* line = scene.coreObject->AddComponent<LineModeControl>();
    // The control has to be set before the first lookup, because a node that already exists is
    // returned without searching again.
    scene.core->control = line;
    Platform::TemplateRegistry::Register(ProbeResource("M3LineMechanics/ProbeMechanicNode"));
    ProbeMechanicNode* node = ProbeMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Object().TemplateName(), "M3LineMechanics/ProbeMechanicNode");
}

// Two failures are told apart by their message: no resource at all, and a resource whose object
// lacks the node component. Both give null.
TEST_F(MechanicNodeTest, MissingResourcesAndComponentsAreLoggedAndGiveNone) {
    Platform::LogCapture log;
    EXPECT_EQ(BallMechanicNode::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("No such view in Resources directory: BallMechanicNode"));

    // An empty builder makes an object with no components, which brings about the second failure.
    Platform::TemplateRegistry::Register(Platform::ObjectTemplate("Mechanics/BoomBoxMechanicNode", {}));
    EXPECT_EQ(BoomBoxMechanicNode::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("No ViewHandler component attached to the view: BoomBoxMechanicNode"));
}

TEST_F(MechanicNodeTest, NodesLiveUntilClearAndComeBackOnDemand) {
    ASSERT_TRUE(scene.LoadText("nodes-1", PlainLevel(2, 2)));
    CellMechanicNode* node = CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Object().Name(), "[CellMechanicNode]*mono");
    EXPECT_EQ(node->Object().Parent(), scene.mechanics);
    // The template is copied because clearing destroys the node, and its Cell field could no
    // longer be read for the check afterwards.
    const Platform::ObjectTemplate cell = node->Cell;
    EXPECT_TRUE(scene.pool->HasBin(cell));

    scene.core->Clear();
    EXPECT_EQ(scene.mechanics->ChildCount(), 0u);
    EXPECT_FALSE(scene.pool->HasBin(cell)) << "the node's bins go with it";
    EXPECT_EQ(scene.pool->Root().ChildCount(), 0u) << "every pooled object is gone";

    // The earlier pointer is dead after the clear, so a new lookup is needed; it builds a new node
    // and fills the cell bin with 100 again.
    CellMechanicNode* again = CellMechanicNode::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(scene.mechanics->ChildCount(), 1u);
    EXPECT_TRUE(scene.pool->HasBin(again->Cell));
    EXPECT_EQ(scene.pool->ParkedCount(again->Cell), 100);
}

TEST_F(MechanicNodeTest, CellNodeLoadsItsPooledFieldsWithTheirPreloads) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // The field table is the one source of the pool sizes: every pooled template parks its preload.
    int pooled = 0;
    for (const NodeField& field : node->Fields()) {
        if (!field.pool) continue;
        // A mark without a positive preload falls back to the pool's default, so the expected
        // number is worked out the same way for each field.
        const int preload = field.pool->Preload > 0 ? field.pool->Preload : Platform::RecycleBin::kDefaultPreload;
        // A field names one template or a list of them; both are gathered here so that one check
        // covers either form.
        std::vector<const Platform::ObjectTemplate*> templates;
        if (field.one) templates.push_back(field.one);
        if (field.many)
            for (const Platform::ObjectTemplate& t : *field.many) templates.push_back(&t);
        for (const Platform::ObjectTemplate* t : templates) {
            EXPECT_EQ(scene.pool->ParkedCount(*t), preload) << field.name << " " << t->Name();
            ++pooled;
        }
    }
    // Keeps the loop from passing without having checked anything, should the table come back
    // empty or unmarked.
    EXPECT_GT(pooled, 10);
    EXPECT_EQ(scene.pool->ParkedCount(node->Cell), 100) << "a board's worth of cells is ready";
    EXPECT_FALSE(scene.pool->HasBin(node->Circle)) << "the circle is not pooled";
    ASSERT_EQ(node->Boosters.size(), 3u);
    // Comparing addresses shows that the lookup returns the stored entry itself and not a copy.
    // Keys are case-sensitive, so "bombs" finds nothing.
    EXPECT_EQ(node->GetBoosterByKey("Bombs"), &node->Boosters[0]);
    EXPECT_EQ(node->GetBoosterByKey("RainbowBomb"), &node->Boosters[2]);
    EXPECT_EQ(node->GetBoosterByKey("bombs"), nullptr);
}

// Prices 0 and 1 use the first effect, and from 2 on the second. The index does not grow further,
// so a price of 7 still gives 1 and stays within the two effects the node holds.
TEST_F(MechanicNodeTest, BlastEffectFollowsTheBombPrice) {
    for (auto [price, index] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {7, 1}})
        EXPECT_EQ(ClassicM3MechanicNode::BlowFxIndex(price), index) << price;
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->BlowFxs.size(), 2u);
    EXPECT_EQ(scene.pool->ParkedCount(node->Plasma), 20);
}

}  // namespace
