/*
 * Builds scene objects from JSON descriptions and checks the resulting trees, the order of calls
 * and the handling of bad input. A description becomes an ObjectTemplate once and is then built
 * repeatedly, through the engine or straight into a given root. Component types and nested
 * templates are looked up by name in registries during a build. A probe component logs its
 * creation, configuration and wake-up to a shared trace, and Describe turns a tree into text, so
 * both can be compared whole. The fixture clears the trace before a test and the template registry
 * after it; component registrations stay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// What the probes saw, in the order it happened.
std::vector<std::string>& Trace() {
    // One list serves all probes in the process, so it has to be cleared before a sequence is
    // compared.
    static std::vector<std::string> trace;
    return trace;
}

class TemplateProbe : public SceneComponent {
    PLATFORM_TYPE(TemplateProbe, SceneComponent, "Tests.TemplateProbe")

public:
    // The parameter has the same name as the field and has been moved from by now, so the body
    // must read this->kind.
    explicit TemplateProbe(std::string kind = "probe") : kind(std::move(kind)) { Trace().push_back("make " + this->kind); }
    void Configure(const Json& d) override {
        tag = d.value("tag", std::string());
        Trace().push_back("configure " + kind + " " + tag);
    }
    std::string kind;
    std::string tag;

protected:
    // The tag is logged again here; a filled tag in an "awake" entry shows that Configure ran
    // first.
    void Awake() override { Trace().push_back("awake " + kind + " " + tag); }
};

class ObjectTemplateTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override { Trace().clear(); }
    void TearDown() override { TemplateRegistry::Clear(); }
};

// Names, order, flags and transforms of a tree, one line per object.
void Describe(const SceneObject& o, const std::string& indent, std::string& out) {
    const SceneNode& n = o.Node();
    // std::to_string writes floats with six decimals, which is why the expected texts say
    // 1.000000.
    out += indent + o.Name() + (o.ActiveSelf() ? "" : " (off)") + " at " + std::to_string(n.LocalPosition().x) + "," +
           std::to_string(n.LocalPosition().y) + "," + std::to_string(n.LocalPosition().z) + " scale " +
           std::to_string(n.LocalScale().x) + "," + std::to_string(n.LocalScale().y) + "," +
           std::to_string(n.LocalScale().z) + " rot " + std::to_string(n.LocalRotationZ()) + " [";
    for (const auto& c : o.Components()) {
        out += std::string(c->TypeName());
        // Only probes have a tag. With it the text tells apart components of the same type and
        // shows their order.
        if (const auto* p = dynamic_cast<const TemplateProbe*>(c.get())) out += ":" + p->tag;
        out += " ";
    }
    out += "]\n";
    for (const auto& ch : o.Children()) Describe(*ch, indent + "  ", out);
}

// Starts the recursion at the root without indentation; each level below adds two spaces.
std::string Describe(const SceneObject& o) {
    std::string out;
    Describe(o, "", out);
    return out;
}

TEST_F(ObjectTemplateTest, EveryBuildMakesTheDescribedTreeInDescriptionOrder) {
    ComponentRegistry::Register("ObjectTemplateTest.Probe", [] { return std::make_unique<TemplateProbe>(); });
    // The description mixes short forms: a single number scales all three axes, [3, 4] leaves z at
    // 1, [7, 8] leaves z at 0, and an object without a name becomes "GameObject".
    const ObjectTemplate t = ObjectTemplate::FromJson(Json::parse(R"({
      "name": "Token", "position": [1, 2, 3], "scale": 2, "rotation": 30,
      "components": [{"type": "ObjectTemplateTest.Probe", "tag": "a"}, {"type": "ObjectTemplateTest.Probe", "tag": "b"}],
      "children": [
        {"name": "Scaler", "scale": [3, 4], "children": [
          {"name": "Sprite", "active": false, "position": [5],
           "components": [{"type": "ObjectTemplateTest.Probe", "tag": "c"}]}]},
        {"position": [7, 8], "components": [{"type": "ObjectTemplateTest.Probe", "tag": "d"}]}
      ]})"));
    const std::string expected =
        "Token(Clone) at 1.000000,2.000000,3.000000 scale 2.000000,2.000000,2.000000 rot 30.000000 "
        "[TemplateProbe:a TemplateProbe:b ]\n"
        "  Scaler at 0.000000,0.000000,0.000000 scale 3.000000,4.000000,1.000000 rot 0.000000 []\n"
        // A position of one number is not a position: the default one is set.
        "    Sprite (off) at 0.000000,0.000000,0.000000 scale 1.000000,1.000000,1.000000 rot 0.000000 "
        "[TemplateProbe:c ]\n"
        "  GameObject at 7.000000,8.000000,0.000000 scale 1.000000,1.000000,1.000000 rot 0.000000 "
        "[TemplateProbe:d ]\n";
    // The whole tree is made and configured first, parents before children, and only then do
    // components wake. A component's Awake can therefore count on configured siblings and
    // children.
    const std::vector<std::string> trace = {
        "make probe",      "configure probe a", "make probe",   "configure probe b", "make probe",
        "configure probe c", "make probe",      "configure probe d", "awake probe a", "awake probe b",
        "awake probe d",  // the inactive Sprite sleeps
    };
    for (int build = 0; build < 3; ++build) {
        // Without this the entries of earlier builds would stay in front and the second comparison
        // would fail.
        Trace().clear();
        SceneObject* obj = engine.Instantiate(t);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(Describe(*obj), expected) << "build " << build;
        EXPECT_EQ(Trace(), trace) << "build " << build;
        // The template's own name is kept without the "(Clone)" that the object's name gets.
        EXPECT_EQ(obj->TemplateName(), "Token");
    }
}

TEST_F(ObjectTemplateTest, ComponentTypesAreLookedUpWhenBuiltNotWhenDescribed) {
    // No such type is registered yet, and describing it is not an error.
    const ObjectTemplate t = ObjectTemplate::FromJson(
        Json::parse(R"({"name": "Late", "components": [{"type": "ObjectTemplateTest.Late", "tag": "x"}]})"));
    for (int build = 0; build < 2; ++build) {
        // A new capture for each pass keeps the message of the first build from satisfying the
        // check of the second.
        LogCapture log;
        SceneObject* obj = engine.Instantiate(t);
        // An unknown component type is skipped with a message; the object itself is still built
        // and returned.
        EXPECT_TRUE(obj->Components().empty());
        EXPECT_TRUE(log.Contains("Template component type 'ObjectTemplateTest.Late' is not registered"))
            << "every build reports it, build " << build;
    }
    ComponentRegistry::Register("ObjectTemplateTest.Late", [] { return std::make_unique<TemplateProbe>("first"); });
    // The template is the same one that found nothing before; only the registry has changed.
    EXPECT_EQ(engine.Instantiate(t)->GetComponent<TemplateProbe>()->kind, "first");
    // Registering the name again replaces the kind for the builds after it.
    ComponentRegistry::Register("ObjectTemplateTest.Late", [] { return std::make_unique<TemplateProbe>("second"); });
    auto* probe = engine.Instantiate(t)->GetComponent<TemplateProbe>();
    EXPECT_EQ(probe->kind, "second");
    EXPECT_EQ(probe->tag, "x");
}

TEST_F(ObjectTemplateTest, NestedTemplatesAreFoundAtEachBuild) {
    ComponentRegistry::Register("ObjectTemplateTest.Probe", [] { return std::make_unique<TemplateProbe>(); });
    // The children cover the cases of nesting: a part with its own position and an extra
    // component, a part with a new name, a part that is not registered, and a plain object after
    // it.
    const ObjectTemplate t = ObjectTemplate::FromJson(Json::parse(R"({
      "name": "Holder", "children": [
        {"template": "ObjectTemplateTest/Part", "position": [1, 1],
         "components": [{"type": "ObjectTemplateTest.Probe", "tag": "outer"}]},
        {"template": "ObjectTemplateTest/Part", "name": "Named"},
        {"template": "ObjectTemplateTest/Missing", "name": "Gone"},
        {"name": "After"}
      ]})"));
    // Makes versions of the part that differ only in the tag. They share a name, and that name is
    // what the "template" fields above refer to.
    auto part = [](const std::string& tag) {
        return ObjectTemplate::FromJson(Json::parse(R"({"name": "ObjectTemplateTest/Part", "scale": 5,
            "components": [{"type": "ObjectTemplateTest.Probe", "tag": ")" +
                                                    tag + R"("}]})"));
    };
    // The part is registered after the outer template was described, so it can only be found
    // during the build.
    TemplateRegistry::Register(part("inner"));
    {
        LogCapture log;
        SceneObject* obj = engine.Instantiate(t);
        // Fields of the outer entry win over those of the part, and absent ones keep the part's
        // values: the first child gets position 1,1 but keeps scale 5. The outer component comes
        // after the inner one. The missing part leaves no object behind, and "After" is still
        // built.
        EXPECT_EQ(Describe(*obj),
                  "Holder(Clone) at 0.000000,0.000000,0.000000 scale 1.000000,1.000000,1.000000 rot 0.000000 []\n"
                  "  ObjectTemplateTest/Part at 1.000000,1.000000,0.000000 scale 5.000000,5.000000,5.000000 rot "
                  "0.000000 [TemplateProbe:inner TemplateProbe:outer ]\n"
                  "  Named at 0.000000,0.000000,0.000000 scale 5.000000,5.000000,5.000000 rot 0.000000 "
                  "[TemplateProbe:inner ]\n"
                  "  After at 0.000000,0.000000,0.000000 scale 1.000000,1.000000,1.000000 rot 0.000000 []\n");
        EXPECT_TRUE(log.Contains("Nested template 'ObjectTemplateTest/Missing' is missing"));
    }
    // Registering under the same name replaces the part. The outer template uses the new one at
    // its next build, without being described again.
    TemplateRegistry::Register(part("replaced"));
    SceneObject* obj = engine.Instantiate(t);
    EXPECT_EQ(obj->FindChild("Named")->GetComponent<TemplateProbe>()->tag, "replaced");
}

TEST_F(ObjectTemplateTest, AFieldOfTheWrongKindFailsTheBuildNotTheDescription) {
    ComponentRegistry::Register("ObjectTemplateTest.Probe", [] { return std::make_unique<TemplateProbe>(); });
    // The bad fields are a string for a flag, a number for a name, a number for a component type,
    // and a string inside a position.
    const char* const cases[] = {
        R"({"name": "Bad", "active": "yes"})",
        R"({"name": "Bad", "children": [{"name": "Ok"}, {"name": 3}]})",
        R"({"name": "Bad", "components": [{"type": "ObjectTemplateTest.Probe", "tag": "a"}, {"type": 1}]})",
        R"({"name": "Bad", "children": [{"name": "Ok", "position": ["x", 1]}]})",
    };
    for (const char* text : cases) {
        // Declared outside the assertion, because the template is assigned within it and needed
        // afterwards.
        ObjectTemplate t;
        ASSERT_NO_THROW(t = ObjectTemplate::FromJson(Json::parse(text))) << text;
        SceneObject* root = engine.CreateObject("Root");
        // Under an inactive root components do not wake, so the trace can hold only "make" and
        // "configure" entries.
        root->SetActive(false);
        Trace().clear();
        // Builds into a root the test already holds. When the exception ends the build, the
        // half-built tree can still be examined through it.
        EXPECT_ANY_THROW(t.Build(*root)) << text;
        // What came before the bad field was built, as it always was.
        if (std::string(text).find("\"Ok\"") != std::string::npos) EXPECT_NE(root->FindChild("Ok"), nullptr) << text;
        // Only the third case has a tag. Its first component is made and configured before the
        // numeric type of the second one throws.
        if (std::string(text).find("\"tag\"") != std::string::npos)
            EXPECT_EQ(Trace(), (std::vector<std::string>{"make probe", "configure probe a"})) << text;
    }
}

// Everything a description sets on a view.
std::string Fields(const SpriteView& v) {
    const Rect c = v.ClipRect();
    // Puts the view's state in one string, so two views can be compared at once and a mismatch
    // shows which field differs. It includes what follows from the fields, such as whether a
    // sprite, a placeholder or nothing is shown.
    return v.SpriteName() + " id " + std::to_string(v.SpriteId()) + " in " +
           (v.Collection() ? v.Collection()->Name() : std::string("-")) + " shows " +
           (v.CurrentSprite() ? (v.ShowsPlaceholder() ? "placeholder" : "sprite") : "nothing") + " color " +
           v.Color().ToHex() + " mode " + std::to_string(static_cast<int>(v.Mode())) + " dims " +
           std::to_string(v.Dimensions().x) + "," + std::to_string(v.Dimensions().y) + " anchor " +
           std::to_string(static_cast<int>(v.Anchor())) + " clip " + std::to_string(c.x) + "," + std::to_string(c.y) +
           "," + std::to_string(c.width) + "," + std::to_string(c.height) + " order " +
           std::to_string(v.SortingOrder()) + " mask " + std::to_string(static_cast<int>(v.GetMaskInteraction()));
}

TEST_F(ObjectTemplateTest, SpriteViewsOfATemplateAreTheViewsTheirDescriptionConfigures) {
    RegisterPresentationComponents();
    const SpriteCollection* home = SpriteCatalogue::Instance().CollectionOf("NewTokenRed");
    // The collection is dereferenced on the next line, so the test must stop if the catalogue does
    // not know the sprite.
    ASSERT_NE(home, nullptr);
    // The name is taken from the catalogue and pasted into the second case, so the test does not
    // depend on how the collection is called.
    const std::string collection = home->Name();
    const std::string cases[] = {
        R"({"sprite": "NewTokenRed"})",
        R"({"collection": ")" + collection + R"(", "sprite": "NewTokenGreen", "color": "#FF000080", "sortingOrder": 3,
            "maskInteraction": "inside", "mode": "sliced", "dimensions": [2, 3], "anchor": "upperLeft",
            "clip": [0, 0.5, 1, 0.5]})",
        R"({"sprite": "NoSuchSpriteInObjectTemplateTest", "color": [0, 1, 0], "mode": "tiled", "dimensions": 4,
            "anchor": 2, "maskInteraction": "outside"})",
        // Fields that do not read keep the view's own values.
        R"({"sprite": "", "color": "not a colour", "mode": "wavy", "dimensions": ["a", 1], "sortingOrder": "x",
            "maskInteraction": 5, "clip": [1, 2]})",
        R"({"collection": "NoSuchCollectionInObjectTemplateTest", "sprite": 7, "sortingOrder": null})",
        R"({"color": [1, 0, 0, 0.25], "sortingOrder": 2.5, "dimensions": [1, 2, 3]})",
    };
    for (const std::string& text : cases) {
        const Json description = Json::parse(text);
        // This view is configured directly, outside the engine, and serves as the expected result.
        // No values are written down here: the check is that a build ends in the same state as one
        // Configure call.
        SpriteView configured;
        configured.Configure(description);
        Json templ = {{"name", "View"}, {"components", Json::array({description})}};
        // The type goes into the template's copy of the description only; the directly configured
        // view reads the description without it.
        templ["components"][0]["type"] = "SpriteView";
        const ObjectTemplate t = ObjectTemplate::FromJson(templ);
        // The second build must match as well, so nothing the first one leaves behind may alter
        // the result.
        for (int build = 0; build < 2; ++build) {
            auto* built = engine.Instantiate(t)->GetComponent<SpriteView>();
            ASSERT_NE(built, nullptr) << text;
            EXPECT_EQ(Fields(*built), Fields(configured)) << text << " build " << build;
        }
    }
}

TEST_F(ObjectTemplateTest, ASpriteViewFieldThatThrowsThrowsAtEveryBuild) {
    RegisterPresentationComponents();
    // A clip of four entries with a string among them throws. The clip of two entries in the test
    // above is ignored instead.
    const ObjectTemplate t = ObjectTemplate::FromJson(Json::parse(
        R"({"name": "Bad", "components": [{"type": "SpriteView", "sprite": "NewTokenRed", "clip": ["a", 0, 1, 1]}]})"));
    // The failure has to repeat: a failed first build must not leave the template in a state where
    // the second passes.
    for (int build = 0; build < 2; ++build) {
        SceneObject* root = engine.CreateObject("Root");
        EXPECT_ANY_THROW(t.Build(*root)) << build;
        // The view whose configuration threw is not left attached to the root.
        EXPECT_TRUE(root->Components().empty());
    }
}

}  // namespace
}  // namespace Platform
