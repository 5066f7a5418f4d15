// The small price parts of the shop: the colour follower of a price label without a button, the label's own
// alignment at the end of the frame, and the icon aligner that keeps a supply icon left of its text.
#include <gtest/gtest.h>

#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/shell/GameNode.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/ResourceLabels.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/shell/ShellFixture.h"

namespace MetaTest {
namespace {

using Mirelock::Json::Supplies;
using Mirelock::UI::Shop::GemsButtonHandler;
using Mirelock::UI::Shop::GemsPriceHandler;
using Mirelock::UI::Shop::PriceColorHandler;
using Mirelock::UI::Shop::SupplyIconAlignmentHelper;
using Platform::Vec3;

// Taken from the button's own constant, so a new colour there needs no change in these tests.
const Platform::ColorRgba kRed = Platform::ColorRgba::FromHex(GemsButtonHandler::kCantPayColor, {});

// Builds price parts on fresh objects, changes the player's gems through the save and reads
// colours and positions after a frame of 1/60 s. What is checked before that frame shows which
// updates are immediate and which wait for it.
class PriceLabelsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Mirelock::UI::RegisterMetaComponentTypes();
        save = UsePreset(0, 2);
    }
    // Empties the balance first, so the result is exactly n whatever the preset held. It goes
    // through Spend and Add because the colour has to follow these calls without a frame. A change
    // from 1499 to 1500 passes through 0 on the way.
    void SetGems(int n) {
        save->Spend(Supplies::CrystalShards, save->ValueOf(Supplies::CrystalShards));
        save->Add(Supplies::CrystalShards, n);
    }
    std::shared_ptr<Mirelock::Json::VeskSaveJson> save;
};

TEST_F(PriceLabelsTest, ALabelWithoutAButtonIsRedExactlyWhileItsPriceCanNotBePaid) {
    struct Case {
        int price;
        int gems;
        bool red;
        int gemsLater;  // the player's gems change to this
        bool redLater;
    };
    // The limit lies at equality: 1 gem pays a price of 1 and 1500 pay 1500, while 249 for 250 and
    // 1499 for 1500 are one short and red. A price of 0 can be paid with nothing.
    const std::vector<Case> cases{
        {0, 0, false, 0, false}, {1, 0, true, 1, false}, {250, 300, false, 249, true}, {1500, 1499, true, 1500, false}};
    for (const Case& c : cases) {
        SetGems(c.gems);
        Platform::SceneObject* object = Engine().CreateObject("Price");
        auto* label = object->AddComponent<GemsPriceHandler>();
        auto* follower = object->AddComponent<PriceColorHandler>();
        label->SetPrice({Supplies::CrystalShards, c.price});
        Frames(1.0f / 60);
        const std::string name = std::to_string(c.price) + " of " + std::to_string(c.gems);
        // The test doesn't connect the two parts; the follower has found the label on its own
        // object by the end of the first frame.
        EXPECT_EQ(follower->priceHandler.Get(), label) << name;
        EXPECT_EQ(label->priceText->Color() == kRed, c.red) << name;
        SetGems(c.gemsLater);  // recoloured at the change, no frame needed
        EXPECT_EQ(label->priceText->Color() == kRed, c.redLater) << name << " then " << c.gemsLater;
        // Removed at once, so that the next round's change of gems meets no label left from this
        // one.
        Engine().DestroyNow(object);
    }
}

TEST_F(PriceLabelsTest, ANewAmountOnTheLabelIsRecolouredOnTheNextFrame) {
    SetGems(100);
    Platform::SceneObject* object = Engine().CreateObject("Price");
    auto* label = object->AddComponent<GemsPriceHandler>();
    object->AddComponent<PriceColorHandler>();
    label->SetPrice({Supplies::CrystalShards, 50});
    Frames(1.0f / 60);
    EXPECT_EQ(label->priceText->Color(), Platform::ColorRgba::White);
    // The gems stay at 100 here, so no change of the balance triggers the colour. The text shows
    // 150 immediately, but the red needs the next frame.
    label->SetPrice({Supplies::CrystalShards, 150});
    EXPECT_EQ(label->priceText->Text(), "150");
    Frames(1.0f / 60);
    EXPECT_EQ(label->priceText->Color(), kRed);
}

TEST_F(PriceLabelsTest, ThePriceTextMovesToHalfItsWidthLessTheIconAtTheEndOfTheFrame) {
    struct Case {
        int price;
        float scale;
        bool align;
    };
    // The last case switches the alignment off and must leave the label where it was put. The
    // scale of 2 shows that the width counts as drawn, not as the label measures it.
    const std::vector<Case> cases{{0, 1.0f, true}, {65, 1.0f, true}, {1500, 2.0f, true}, {1500, 1.0f, false}};
    for (const Case& c : cases) {
        Platform::SceneObject* object = Engine().CreateObject("Price");
        auto* label = object->AddComponent<GemsPriceHandler>();
        label->updateAlignment = c.align;
        label->priceTextItem->Node().SetLocalScale({c.scale, c.scale, 1});
        // A place the formula is unlikely to give, so that both a move and its absence can be
        // seen.
        label->priceTextItem->Node().SetLocalPosition({7, 3, -1});
        label->SetPrice({Supplies::CrystalShards, c.price});
        EXPECT_FLOAT_EQ(label->priceTextItem->Node().LocalPosition().x, 7) << "not before the frame ends";
        Frames(1.0f / 60);
        // A text 60 wide at scale 2 would go to (120 - 20) / 2 = 50. One narrower than 20 gets a
        // negative x.
        const float expected = c.align ? (label->priceText->TextWidth() * c.scale - 20.0f) * 0.5f : 7.0f;
        // An empty text would satisfy the formula as well, with x at -10, so the width is checked
        // separately.
        EXPECT_GT(label->priceText->TextWidth(), 0.0f);
        EXPECT_FLOAT_EQ(label->priceTextItem->Node().LocalPosition().x, expected) << c.price << " x" << c.scale;
        EXPECT_FLOAT_EQ(label->priceTextItem->Node().LocalPosition().y, 3);
        Engine().DestroyNow(object);
    }
}

TEST_F(PriceLabelsTest, TheIconAlignerKeepsTheIconLeftOfTheTextWhateverItsLength) {
    struct Case {
        const char* text;
        float scale;
    };
    const std::vector<Case> cases{{"5", 1.0f}, {"+30", 1.0f}, {"12345", 1.0f}, {"+30", 1.5f}};
    for (const Case& c : cases) {
        Platform::SceneObject* root = Engine().CreateObject("Aligner");
        // Away from the origin, so that mixing up local and world positions would show in the
        // result.
        root->Node().SetPosition({100, 40, 0});
        root->Node().SetLocalScale({c.scale, c.scale, 1});
        auto* text = root->CreateChild("Amount")->AddComponent<Platform::TextLabel>();
        text->SetText(c.text);
        auto* icon = root->CreateChild("Icon")->AddComponent<Platform::SpriteDrawer>();
        auto* supply = root->AddComponent<Mirelock::UI::ResourcesUI::SimpleSupplyLabelHandler>();
        supply->supplySprite = Platform::Ref<Platform::SpriteDrawer>(icon);
        auto* aligner = root->AddComponent<SupplyIconAlignmentHelper>();
        aligner->textMesh = Platform::Ref<Platform::TextLabel>(text);
        aligner->labelHandler = Platform::Ref<Mirelock::UI::ResourcesUI::SimpleSupplyLabelHandler>(supply);
        // The offset is added in world units and isn't multiplied by the root's scale.
        aligner->offset = {-10, 0, -1};
        Frames(1.0f / 60);
        const Platform::Rect bounds = text->TextBounds();
        // The text's right edge, scaled, is taken off the root's x. With an edge at 30 and a scale
        // of 1.5 the icon would stand at 100 - 45 - 10 = 45; y stays 40 and z becomes -1.
        const Vec3 expected = Vec3(100, 40, 0) - Vec3((bounds.x + bounds.width) * c.scale, 0, 0) + Vec3(-10, 0, -1);
        const Vec3 at = icon->Node().Position();
        EXPECT_NEAR(at.x, expected.x, 1e-3) << c.text << " x" << c.scale;
        EXPECT_NEAR(at.y, expected.y, 1e-3) << c.text;
        EXPECT_NEAR(at.z, expected.z, 1e-3) << c.text;
        // Checks the side independently of the formula above.
        EXPECT_LT(at.x, text->Node().Position().x) << c.text;
        Engine().DestroyNow(root);
    }
}

}  // namespace
}  // namespace MetaTest
