/*
 * Copies live object trees with Engine::InstantiateCopy and checks what the copy carries over:
 * names, transforms, active and enabled flags, and the components that can clone themselves. The
 * fixture builds a tree of sprites, text and one behaviour that offers no clone, so both outcomes
 * occur in one copy. A second test component records its wake-up calls to show when copied
 * components come alive. Several tests then change one side and read the other to show that the
 * two trees are separate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/draw/DrawList.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// A behaviour with state of its own: it does not copy itself, so copies leave it out.
class Counter : public SceneComponent {
    PLATFORM_TYPE(Counter, SceneComponent, "Tests.Counter")

public:
    int awakened = 0;
    int updates = 0;

protected:
    void Awake() override { ++awakened; }
    void Update() override { ++updates; }
};

// A copyable kind that records its own wake-up, to see when copies wake.
class WakeProbe : public SceneComponent {
    PLATFORM_TYPE(WakeProbe, SceneComponent, "Tests.WakeProbe")

public:
    int value = 0;
    bool awake = false;
    bool enabled = false;
    // Only value is carried over. awake and enabled start as false in the clone, so when a test
    // finds them true, the callbacks have run on the copy itself.
    std::unique_ptr<SceneComponent> CloneComponent() const override {
        auto copy = std::make_unique<WakeProbe>();
        copy->value = value;
        return copy;
    }

protected:
    void Awake() override { awake = true; }
    void OnEnable() override { enabled = true; }
    void OnDisable() override { enabled = false; }
};

class ObjectCopyTest : public ::testing::Test {
protected:
    // A test gets its own engine, so the draw list holds nothing from other tests.
    Engine engine;
    SpriteCollection collection{"ObjectCopyTest"};

    void SetUp() override {
        auto t = std::make_shared<TextureImage>(10, 10);
        t->Fill(ColorRgba::White);
        // The sprite must be in the collection before BuildTree names it, or the views would have
        // no "Dot" to show.
        collection.Add("Dot", SpriteImage::Create(t, {0.5f, 0.5f}, 1.0f));
    }

    // root(SpriteView, Counter) / { Body(TextSprite) / { Glow(SpriteDrawer, inactive) }, Label(TextLabel) }
    SceneObject* BuildTree() {
        SceneObject* root = engine.CreateObject("Token");
        // Position, scale and rotation differ from their defaults, so a value lost in copying
        // shows up in the checks.
        root->Node().SetLocalPosition(Vec3(10, 20, -1));
        root->Node().SetLocalScale(Vec3(2, 3, 1));
        root->Node().SetLocalRotationZ(45);
        auto* view = root->AddComponent<SpriteView>();
        view->SetSprite(&collection, "Dot");
        view->SetColor(ColorRgba(1, 0, 0, 0.5f));
        view->SetSortingOrder(7);
        root->AddComponent<Counter>();

        SceneObject* body = root->CreateChild("Body");
        body->Node().SetLocalPosition(Vec3(0, 5, -0.101f));
        auto* text = body->AddComponent<TextSprite>();
        text->SetText("12");
        text->SetCharacterSize(30);

        SceneObject* glow = body->CreateChild("Glow");
        glow->AddComponent<SpriteDrawer>()->SetFlipX(true);
        // Only Glow itself is switched off; its parent stays active. The copy has to keep this
        // flag per object.
        glow->SetActive(false);

        SceneObject* label = root->CreateChild("Label");
        auto* rich = label->AddComponent<TextLabel>();
        rich->SetText("<color=#00FF00>x3</color>");
        rich->SetFontSize(48);
        return root;
    }
};

TEST_F(ObjectCopyTest, CopyKeepsHierarchyNamesAndTransforms) {
    SceneObject* source = BuildTree();
    SceneObject* holder = engine.CreateObject("Holder");
    SceneObject* copy = engine.InstantiateCopy(*source, holder);

    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix; the children keep their names.
    EXPECT_EQ(copy->Name(), "Token(Clone)");
    EXPECT_EQ(copy->Parent(), holder);
    // A wrong count must end the test here, because the next lines index into the children.
    ASSERT_EQ(copy->ChildCount(), 2u);
    EXPECT_EQ(copy->Child(0)->Name(), "Body");
    EXPECT_EQ(copy->Child(1)->Name(), "Label");
    ASSERT_NE(copy->FindChild("Body/Glow"), nullptr);

    // The holder does not change these values: local transforms are taken over as they are,
    // relative to the new parent.
    EXPECT_EQ(copy->Node().LocalPosition(), Vec3(10, 20, -1));
    EXPECT_EQ(copy->Node().LocalScale(), Vec3(2, 3, 1));
    EXPECT_FLOAT_EQ(copy->Node().LocalRotationZ(), 45);
    EXPECT_EQ(copy->FindChild("Body")->Node().LocalPosition(), Vec3(0, 5, -0.101f));
    EXPECT_FALSE(copy->FindChild("Body/Glow")->ActiveSelf());
    EXPECT_TRUE(copy->FindChild("Body")->ActiveSelf());

    // The source is untouched and separate.
    EXPECT_EQ(source->ChildCount(), 2u);
    // Writing to the copy and reading the source shows that the nodes are not shared.
    copy->FindChild("Body")->Node().SetLocalX(99);
    EXPECT_FLOAT_EQ(source->FindChild("Body")->Node().LocalPosition().x, 0);
}

TEST_F(ObjectCopyTest, PresentationStateIsCopiedAndBehavioursAreLeftOut) {
    SceneObject* source = BuildTree();
    SceneObject* copy = engine.InstantiateCopy(*source);

    auto* view = copy->GetComponent<SpriteView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SpriteName(), "Dot");
    // The collection is shared by pointer; only the reference to it is copied.
    EXPECT_EQ(view->Collection(), &collection);
    EXPECT_FALSE(view->ShowsPlaceholder());
    EXPECT_EQ(view->Color(), ColorRgba(1, 0, 0, 0.5f));
    EXPECT_EQ(view->SortingOrder(), 7);
    // The serial identifies one view, so it is the one value here that must differ.
    EXPECT_NE(view->Serial(), source->GetComponent<SpriteView>()->Serial());

    auto* text = copy->FindChild("Body")->GetComponent<TextSprite>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "12");
    EXPECT_FLOAT_EQ(text->CharacterSize(), 30);
    auto* drawer = copy->FindChild("Body/Glow")->GetComponent<SpriteDrawer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->FlipX());
    auto* rich = copy->FindChild("Label")->GetComponent<TextLabel>();
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->Text(), "<color=#00FF00>x3</color>");
    EXPECT_FLOAT_EQ(rich->FontSize(), 48);
    // The characters are derived from the text with its markup removed, so the copy has the parsed
    // form as well as the source string.
    EXPECT_EQ(rich->Characters(), U"x3");

    EXPECT_EQ(copy->GetComponent<Counter>(), nullptr);
    // The source root has two components, SpriteView and Counter. Counter does not override
    // CloneComponent, which leaves one.
    EXPECT_EQ(copy->Components().size(), 1u);

    // Changing the copy leaves the source alone.
    text->SetText("0");
    EXPECT_EQ(source->FindChild("Body")->GetComponent<TextSprite>()->Text(), "12");

    // Both draw: the copy's items appear next to the source's.
    int dots = 0;
    // Items are matched by the names of the two roots, so Body, Glow and Label do not count: one
    // item from the source and one from the copy.
    for (const auto& item : CollectDrawList(engine).items)
        if (item.objectName == "Token" || item.objectName == "Token(Clone)") ++dots;
    EXPECT_EQ(dots, 2);
}

TEST_F(ObjectCopyTest, CopiesWakeLikeInstancesAndKeepEnabledFlags) {
    SceneObject* source = engine.CreateObject("Probe");
    auto* probe = source->AddComponent<WakeProbe>();
    probe->value = 5;
    auto* off = source->AddComponent<WakeProbe>();
    off->SetEnabled(false);

    SceneObject* copy = engine.InstantiateCopy(*source);
    auto probes = copy->GetComponents<WakeProbe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->value, 5);
    EXPECT_TRUE(probes[0]->awake);
    EXPECT_TRUE(probes[0]->enabled);
    // Enabled() is the component's own flag, while the enabled field is set by OnEnable. The copy
    // of a disabled component must have neither, so it is not switched on even briefly and left
    // so.
    EXPECT_FALSE(probes[1]->Enabled());
    EXPECT_FALSE(probes[1]->enabled);

    // Under an inactive parent a copy sleeps until it is shown.
    SceneObject* hidden = engine.CreateObject("Hidden");
    // The parent is hidden before the copy is made; Awake then waits until the parent is shown,
    // and OnEnable follows in the same SetActive call.
    hidden->SetActive(false);
    SceneObject* sleeping = engine.InstantiateCopy(*source, hidden);
    EXPECT_FALSE(sleeping->GetComponent<WakeProbe>()->awake);
    hidden->SetActive(true);
    EXPECT_TRUE(sleeping->GetComponent<WakeProbe>()->enabled);
}

TEST_F(ObjectCopyTest, CopyInsideItsOwnSourceCopiesTheTreeOnce) {
    SceneObject* source = BuildTree();
    // The destination lies inside the tree being copied. A walk that read the children after
    // attaching the copy would meet the copy under Body and copy it again.
    SceneObject* copy = engine.InstantiateCopy(*source, source->FindChild("Body"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), source->FindChild("Body"));
    // The copy holds the tree as it was; the copy itself is not copied into itself.
    ASSERT_NE(copy->FindChild("Body"), nullptr);
    // The source's Body now has Glow and the new copy as children; the copied Body has Glow alone.
    EXPECT_EQ(copy->FindChild("Body")->ChildCount(), 1u);
    EXPECT_EQ(copy->FindChild("Body")->Child(0)->Name(), "Glow");
}

TEST_F(ObjectCopyTest, CopyOfADestroyedObjectIsNone) {
    SceneObject* source = engine.CreateObject("Gone");
    // The reference turns false once its object is destroyed. Unchecked() passes over that test,
    // which is how the destroyed object can still be handed to InstantiateCopy below.
    Ref<SceneObject> ref(source);
    engine.DestroyNow(source);
    ASSERT_FALSE(ref);
    // The object's memory stays until the end of the frame, so the reference is still readable here.
    EXPECT_EQ(engine.InstantiateCopy(*ref.Unchecked()), nullptr);
}

}  // namespace
}  // namespace Platform
