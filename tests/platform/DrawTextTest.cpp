/*
 * Checks text handling from font metrics through line layout to the glyphs that the draw list
 * receives. The plain tests call the font and layout code directly, mostly with the builtin
 * metrics, so their expected numbers need no font file. The fixture tests put a text component on
 * a scene object, set its properties and read back either its own measurements or the collected
 * draw item. Layout works in em units with y pointing up, while components convert point size and
 * node scale into units. The default font is shared by the whole process, so a test that changes
 * it has to restore it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextLayout.h"
#include "platform/draw/TextSprite.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    // The counter lasts as long as the process, so two calls with base "x" give "x1" and then
    // "x2".
    static int n = 0;
    return base + std::to_string(++n);
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(DrawFontFace, ReadsDejaVuMetricsIncludingCyrillic) {
    auto font = FontFace::Load(kDejaVu);
    ASSERT_NE(font, nullptr) << "fonts-dejavu-core is installed by scripts/setup";
    EXPECT_FALSE(font->IsBuiltin());
    EXPECT_NEAR(font->Ascent(), 0.928f, 0.01f);
    EXPECT_LT(font->Descent(), 0.0f);
    // The code point is streamed as a number so that a failure names the character even where the
    // terminal cannot show it.
    for (char32_t c : std::u32string(U"AaЖжЯя")) EXPECT_TRUE(font->HasGlyph(c)) << unsigned(c);
    EXPECT_FALSE(font->HasGlyph(0xE123)) << "private use area";
    EXPECT_GT(font->Advance('W'), font->Advance('i'));
    EXPECT_GT(font->Advance(U'Ж'), font->Advance(U'г'));
    const GlyphBox box = font->Box('T');
    EXPECT_GT(box.yMax, 0.6f);
    EXPECT_NEAR(box.yMin, 0.0f, 0.01f);
    EXPECT_EQ(font->Box(' ').xMax, 0.0f) << "a space has no outline";
}

TEST(DrawFontFace, NonFontFilesAreRefused) {
    EXPECT_EQ(FontFace::Load("/no/such/font.ttf"), nullptr);
    // The first path does not exist, while this one is normally a readable text file, so here the
    // refusal has to come from the content.
    EXPECT_EQ(FontFace::Load("/etc/hostname"), nullptr);
}

TEST(DrawFontFace, MissingConfiguredFontFallsBackToBuiltinMetricsAndLogs) {
    LogCapture log;
    const std::string path = Fresh("/no/such/dir/FontForTest") + ".ttf";
    // The capture above must already exist when the default font is resolved, or the warning
    // naming this path would be missed.
    Fonts::SetDefaultPaths({path});
    auto font = Fonts::Default();
    EXPECT_TRUE(font->IsBuiltin());
    EXPECT_TRUE(log.Contains(path));
    EXPECT_GT(font->Advance(U'Ж'), 0.0f) << "text still measures";
    // Without this reset, later tests that ask for the default font would go on measuring with the
    // builtin metrics.
    Fonts::Reset();
    EXPECT_FALSE(Fonts::Default()->IsBuiltin());
}

TEST(DrawText, Utf8DecodesAndEncodesRoundTrip) {
    const std::string text = "Ходы: 20 ✓";
    EXPECT_EQ(EncodeUtf8Codepoints(DecodeUtf8Codepoints(text)), text);
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFa"
    // would be read as one escape. The invalid byte becomes U+FFFD and decoding goes on with the
    // next byte.
    EXPECT_EQ(DecodeUtf8Codepoints("\xFF"
                                   "a"),
              (std::u32string{0xFFFD, 'a'}));
}

TEST(DrawTextLayout, RichColourTagsColourTheirCharactersOnly) {
    auto font = FontFace::Builtin();
    TextLayoutOptions o;
    o.color = ColorRgba::White;
    const auto r = LayoutText("a<color=#FF3F56>bc</color>d", *font, o);
    // Tags take no place in the result, so glyph indexes count visible characters: a is 0, b is 1,
    // c is 2 and d is 3.
    ASSERT_EQ(r.characters, U"abcd");
    EXPECT_EQ(r.glyphs[0].color, ColorRgba::White);
    EXPECT_EQ(r.glyphs[1].color, ColorRgba::FromHex("#FF3F56", ColorRgba::Clear));
    EXPECT_TRUE(r.glyphs[2].tagged);
    EXPECT_FALSE(r.glyphs[3].tagged);
    // The size tag is never closed, yet it is stripped as well.
    EXPECT_EQ(StripRichTags("<b>x</b><color=red>y</color><size=10>z"), "xyz");
    EXPECT_EQ(StripRichTags("a<notatag>b"), "a<notatag>b") << "unknown tags stay as written";
    o.richText = false;
    EXPECT_EQ(LayoutText("<color=red>y</color>", *font, o).characters, U"<color=red>y</color>");
}

TEST(DrawTextLayout, AlignmentPlacesLinesInTheBox) {
    auto font = FontFace::Builtin();
    struct Case {
        TextHAlign h;
        float boxWidth;
        float expectedStart;  // em units; "ab" is 1.12 em wide in the builtin metrics
    };
    const float w = font->Advance('a') + font->Advance('b');
    // With no box the origin is the anchor, so a 1.12 em text starts at 0, -0.56 or -1.12. A box
    // of 10 is centred on the origin and runs from -5 to 5, so left starts at -5, centre stays at
    // -0.56 and right starts at 5 - 1.12 = 3.88.
    const Case cases[] = {
        {TextHAlign::Left, 0, 0},   {TextHAlign::Center, 0, -w / 2},  {TextHAlign::Right, 0, -w},
        {TextHAlign::Left, 10, -5}, {TextHAlign::Center, 10, -w / 2}, {TextHAlign::Right, 10, 5 - w},
    };
    for (const Case& c : cases) {
        TextLayoutOptions o;
        o.horizontal = c.h;
        o.boxWidth = c.boxWidth;
        const auto r = LayoutText("ab", *font, o);
        EXPECT_NEAR(r.glyphs[0].pen.x, c.expectedStart, 1e-4f) << int(c.h) << " in box " << c.boxWidth;
        // The reported width is that of the text, even when the box is wider.
        EXPECT_NEAR(r.width, w, 1e-4f);
    }
}

TEST(DrawTextLayout, LinesStackDownAndWrapAtSpaces) {
    auto font = FontFace::Builtin();
    TextLayoutOptions o;
    o.vertical = TextVAlign::Top;
    auto r = LayoutText("one\ntwo", *font, o);
    ASSERT_EQ(r.lineWidths.size(), 2u);
    // The newline keeps its own glyph slot at index 3, so index 4 is the "t" of "two".
    EXPECT_NEAR(r.glyphs[4].pen.y - r.glyphs[0].pen.y, -font->LineHeight(), 1e-4f);
    EXPECT_NEAR(r.height, 2 * font->LineHeight(), 1e-4f);
    EXPECT_NEAR(r.bounds.yMax(), 0.0f, 1e-4f) << "top alignment hangs the block from the origin";

    o.wordWrap = true;
    // Two words need six letters plus a space, more than the five that fit, so each word gets its
    // own line.
    o.boxWidth = font->Advance('a') * 5;
    r = LayoutText("aaa aaa aaa", *font, o);
    EXPECT_EQ(r.lineWidths.size(), 3u);
    for (float lw : r.lineWidths) EXPECT_LE(lw, o.boxWidth + 1e-4f);
}

// Gives each test a fresh engine with one object. Drawn() collects again on every call and returns
// a reference into the list member, so an item is valid only until the next call.
class DrawTextComponentTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* obj = nullptr;
    void SetUp() override { obj = engine.CreateObject("Text"); }
    const DrawItem& Drawn() {
        list = CollectDrawList(engine);
        // ASSERT_EQ cannot be used in a function that returns a value. This check therefore lets
        // the test run on, and at(0) throws on an empty list instead of reading past it.
        EXPECT_EQ(list.items.size(), 1u);
        return list.items.at(0);
    }
    DrawList list;
};

TEST_F(DrawTextComponentTest, LabelFontSizeIsTenPointsPerUnitTimesNodeScale) {
    auto* label = obj->AddComponent<TextLabel>();
    label->SetText("Ab");
    label->SetFontSize(20);
    auto font = Fonts::Default();
    // 20 points at ten points per unit make one em two units, hence the factor 2.
    EXPECT_NEAR(label->TextWidth(), (font->Advance('A') + font->Advance('b')) * 2.0f, 1e-4f);
    obj->Node().SetLocalScale(50);
    obj->Node().SetLocalPosition({100, 200, -5});
    const DrawItem& item = Drawn();
    EXPECT_EQ(item.text, "Ab");
    EXPECT_EQ(item.z, -5);
    ASSERT_EQ(item.glyphs.size(), 2u);
    EXPECT_NEAR(item.glyphs[0].emUp.y, 100.0f, 1e-3f) << "20 points at scale 50: one em is 100 units";
    EXPECT_NEAR(item.glyphs[1].origin.x - item.glyphs[0].origin.x, font->Advance('A') * 100.0f, 1e-2f);
    EXPECT_EQ(item.fontPath, font->Path());
}

TEST_F(DrawTextComponentTest, LabelBoundsFollowAlignment) {
    auto* label = obj->AddComponent<TextLabel>();
    label->SetText("Привет");
    label->SetFontSize(10);
    label->SetAlignment(TextAlignment::Left);
    EXPECT_NEAR(label->TextBounds().xMin(), 0.0f, 1e-4f);
    label->SetAlignment(TextAlignment::Right);
    EXPECT_NEAR(label->TextBounds().xMax(), 0.0f, 1e-4f);
    label->SetAlignment(TextAlignment::Center);
    EXPECT_NEAR(label->TextBounds().Center().x, 0.0f, 1e-4f);
    EXPECT_NEAR(label->TextBounds().width, label->TextWidth(), 1e-4f);
    // Characters are counted as code points: six here, although the UTF-8 string holds twelve
    // bytes.
    EXPECT_EQ(label->CharacterCount(), 6);
}

TEST_F(DrawTextComponentTest, AutoSizingShrinksFromTheMaximumToFitTheBox) {
    auto* label = obj->AddComponent<TextLabel>();
    label->SetText("a long line of text");
    label->SetAutoSizing(true);
    label->SetFontSizeMax(15);
    label->SetFontSizeMin(2);
    EXPECT_EQ(label->EffectiveFontSize(), 15.0f) << "no box: the maximum";
    label->SetBoxSize({5, 3});
    EXPECT_LT(label->EffectiveFontSize(), 15.0f);
    // The width meets the box exactly, so the size shrinks no further than it must and stays above
    // the minimum.
    EXPECT_NEAR(label->TextWidth(), 5.0f, 1e-3f);
    // A short text returns to the maximum, which shows that the size is worked out anew and not
    // from the last shrunken value.
    label->SetText("a");
    EXPECT_EQ(label->EffectiveFontSize(), 15.0f);
}

TEST_F(DrawTextComponentTest, RichTagKeepsTheLabelAlphaAndColourFillsTheRest) {
    auto* label = obj->AddComponent<TextLabel>();
    label->SetText("x<color=#FF3F56>y</color>");
    label->SetColor(ColorRgba(0, 0, 1, 0.5f));
    const DrawItem& item = Drawn();
    ASSERT_EQ(item.glyphs.size(), 2u);
    EXPECT_EQ(item.glyphs[0].colorTop, ColorRgba(0, 0, 1, 0.5f));
    const ColorRgba tag = ColorRgba::FromHex("#FF3F56", ColorRgba::Clear);
    // Red, green and blue come from the tag, but alpha comes from the label, so fading a label
    // also fades its tagged parts.
    EXPECT_EQ(item.glyphs[1].colorTop, ColorRgba(tag.r, tag.g, tag.b, 0.5f));
    EXPECT_EQ(item.text, "xy");
}

TEST_F(DrawTextComponentTest, PerCharacterEffectsMoveScaleAndHideGlyphs) {
    auto* label = obj->AddComponent<TextLabel>();
    label->SetText("abc");
    label->SetFontSize(10);
    // Taken before any effect is set, as the reference for the offset checks below.
    const Vec2 before = label->CharacterPosition(1);
    label->SetCharacterOffset(1, {0, 3});
    label->SetCharacterScale(0, 2.0f);
    label->SetCharacterAlpha(2, 0.0f);
    label->SetCharacterAlpha(7, 0.5f);  // out of range: ignored
    EXPECT_EQ(label->CharacterPosition(1), before + Vec2(0, 3));
    const DrawItem& item = Drawn();
    ASSERT_EQ(item.glyphs.size(), 2u) << "the invisible third letter is not drawn";
    // At size 10 one em is one unit, so a character scale of 2 gives an up vector of length 2.
    EXPECT_NEAR(item.glyphs[0].emUp.y, 2.0f, 1e-4f);
    EXPECT_NEAR(item.glyphs[1].origin.y, before.y + 3.0f, 1e-4f) << "offsets are in units, not ems";
    label->ResetCharacterEffects();
    EXPECT_EQ(label->CharacterScale(0), 1.0f);
}

TEST_F(DrawTextComponentTest, TextSpriteGradientAndAnchor) {
    auto* text = obj->AddComponent<TextSprite>();
    text->SetText("Go");
    text->SetCharacterSize(10);
    text->SetColor(ColorRgba::White);
    text->SetColor2(ColorRgba::Black);
    text->SetUseGradient(true);
    text->SetAnchor(SpritePivot::LowerLeft);
    EXPECT_NEAR(text->LocalRect().xMin(), 0.0f, 1e-4f);
    EXPECT_NEAR(text->LocalRect().yMin(), 0.0f, 1e-4f);
    const DrawItem& item = Drawn();
    ASSERT_EQ(item.glyphs.size(), 2u);
    EXPECT_EQ(item.glyphs[0].colorTop, ColorRgba::White);
    EXPECT_EQ(item.glyphs[0].colorBottom, ColorRgba::Black);
    text->SetMaxChars(1);
    // This call replaces the list, so item must not be read after it.
    EXPECT_EQ(Drawn().text, "G");
}

TEST_F(DrawTextComponentTest, EmptyTextDrawsNothing) {
    obj->AddComponent<TextLabel>();
    // Drawn() is not used here because it expects exactly one item.
    EXPECT_TRUE(CollectDrawList(engine).items.empty());
}

}  // namespace
}  // namespace Platform
