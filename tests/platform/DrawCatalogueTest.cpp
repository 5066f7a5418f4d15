/*
 * Tests the sprite catalogue by drawing its sprites and inspecting names, sizes, pixels and log
 * messages. One group looks at the shipped catalogue: each name in the lists below must give a
 * real picture, and token colours must be distinguishable by outline as well as by colour. Another
 * group loads small JSON documents to check family expansion, inheritance, placeholders and error
 * reports. The last group loads the same content once from a file and once as a parsed document,
 * then compares the two collections sprite by sprite. The catalogue is one shared instance, so the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {
namespace {

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    // One counter serves all base names, so two calls in a row give, say, FromFile3 and FromDoc4.
    // It lives as long as the process, which is what keeps names new when tests are repeated
    // without a restart.
    static int n = 0;
    return base + std::to_string(++n);
}

// Order matters only for messages: the colour comparison uses the same index for its shapes, its
// colours and this list.
const std::vector<std::string> kTokenColors = {"Red", "Green", "Blue", "Purple", "Yellow", "Orange"};
// Not the same set as the token colours: White and Pink stand in place of Red and Orange.
const std::vector<std::string> kLinePrefixes = {"Blue", "Green", "White", "Pink", "Yellow", "Purple"};

// Every sprite name the board code of the first stage looks up.
std::vector<std::string> StageOneSpriteNames() {
    std::vector<std::string> names;
    for (const auto& c : kTokenColors) {
        // These are lookup keys, so odd spellings such as "Ballon_" have to match the catalogue
        // exactly; correcting one only here would make Find return null. The 26 patterns for 6
        // colours give 156 names.
        for (const std::string& pattern : {"NewToken" + c,
                                           "Rocket_" + c + "_One",
                                           "Rocket_" + c,
                                           "MysterySack_" + c,
                                           "Ballon_" + c,
                                           "RhombToken" + c,
                                           "FishingCork_" + c,
                                           c + "_Muffin_1",
                                           c + "_Muffin_2",
                                           c + "_Muffin_3",
                                           c + "_IcecreamClosed",
                                           c + "_IcecreamFreezer",
                                           c + "_Icecream_Small_1",
                                           c + "_Icecream_Small_2",
                                           c + "_Icecream",
                                           c + "_Up",
                                           c + "_Horizontal",
                                           c + "_Down",
                                           c + "_FillerTop",
                                           c + "_Filler",
                                           "ColorChanger2_" + c,
                                           "Petal_" + c,
                                           "Dirt" + c,
                                           "ColoredBox_" + c,
                                           "ColoredBox_" + c + "_Board1",
                                           "ColoredBox_" + c + "_Board2"})
            names.push_back(pattern);
    }
    // Names that do not vary with the token colours, added once each after the colour loop.
    for (const char* n :
         {"Nut2_1", "Nut2_2", "BlackieInSnow1", "BlackieInSnow2", "BlackieInSnow3", "Ice", "Ice1", "RockOwl0",
          "RockOwl1", "RockOwl2", "RockOwl3", "RockCell1", "RockCell2", "RockCell3", "ColorChanger2_Neutral",
          "PetalNeutral", "GooBubbles1", "GooBubbles2", "GooBubbles3", "BigBag1", "BigBag2", "BigBag3", "VineBigBag1",
          "VineBigBag2", "VineBigBag3", "2by2_Donut1", "2by2_Donut2", "2by2_Donut3", "2by2_Donut4", "SnakeEnd",
          "SnakeStraight", "SnakeTurn", "SnakeHead", "SnakeHeadInHole", "GoldCell2", "SilverCell2", "Chocolate2",
          "ChocolateGold_2", "Instructor", "InstructorWinking", "InstructorWorried", "Penguin", "Box", "Board1",
          "Board2", "LillyPad3", "UnfoldingLillyPad_1", "UnfoldingLillyPad_2", "UnfoldingLillyPad_3", "Slab1", "Slab2",
          "Slab3",
          // bombs, cells, marks and the HUD pieces the templates draw
          "RainbowToken", "RainbowBomb", "BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "SquareBomb",
          "RocketBomb", "BoomBomb", "SmallRocket", "Plasma", "Cell", "CellBorder", "CellRightInCorner", "CellOutCorner",
          "Circle", "ProductiveMark", "MovingLock", "ColorFixedMark", "BombLock", "Panel", "Button", "ButtonClose",
          "GoalChecked", "GoalUnchecked", "ArrowLeftIcon", "ArrowRightIcon", "ExitIcon", "SoundOnIcon", "SoundOffIcon",
          "RestartIcon", "MovesLeftIcon", "ColorsIcon", "WidthIcon", "HeightIcon"})
        names.emplace_back(n);
    return names;
}

// Tests load extra collections into the shared instance, and resetting on both sides keeps them
// from reaching the next test or another suite. The shipped sprites can be looked up right after a
// reset, without any load call in the test.
class DrawCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteCatalogue::Reset(); }
    void TearDown() override { SpriteCatalogue::Reset(); }

    // Opaque-pixel mask at a fixed grid, for comparing silhouettes.
    static std::vector<bool> Silhouette(const TextureImage& t) {
        // Gives 256 samples whatever the picture size, so masks of differently sized textures can
        // be compared index by index. A picture 64 wide is read at columns 0, 4, 8 and so on to
        // 60; since x stops at 15, x * width / 16 stays below the width.
        std::vector<bool> mask;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) mask.push_back(t.GetPixel(x * t.Width() / 16, y * t.Height() / 16).a > 0.5f);
        return mask;
    }
    // Averages only pixels that are more than half opaque, so that transparent surroundings do not
    // pull the result towards their own colour. With no such pixel the zero sum is returned as it
    // is, which avoids dividing by zero.
    static ColorRgba MeanColour(const TextureImage& t) {
        ColorRgba sum(0, 0, 0, 0);
        float n = 0;
        for (const auto& c : t.GetPixels())
            if (c.a > 0.5f) {
                sum = sum + c;
                n += 1;
            }
        return n > 0 ? sum * (1.0f / n) : sum;
    }
};

// Line mode keeps its own collection: its "Blue_Horizontal" is not the classic pipe of the same name.
std::vector<std::string> LineModeSpriteNames() {
    // Six prefixes with seven suffixes give 42 names.
    std::vector<std::string> names;
    for (const auto& p : kLinePrefixes)
        for (const char* suffix : {"_BG", "_Horizontal", "_Vertical", "_Cross", "_Diagonal", "_Area", "_Converter"})
            names.push_back(p + suffix);
    return names;
}

TEST_F(DrawCatalogueTest, ShippedCatalogueDrawsEveryStageOneName) {
    // Opened before the catalogue is first asked for, so that complaints from loading and from
    // drawing are both counted at the end.
    LogCapture log;
    auto& catalogue = SpriteCatalogue::Instance();
    SpriteCollection* line = catalogue.FindCollection("Line");
    ASSERT_NE(line, nullptr);
    // A null collection means that the name is searched across the whole catalogue; the line names
    // carry their collection because a plain search could return the classic sprite of the same
    // name.
    std::vector<std::pair<SpriteCollection*, std::string>> all;
    for (const auto& name : StageOneSpriteNames()) all.emplace_back(nullptr, name);
    for (const auto& name : LineModeSpriteNames()) all.emplace_back(line, name);
    for (const auto& [collection, name] : all) {
        auto sprite = collection ? collection->GetSprite(name) : catalogue.Find(name);
        // Has to be an ASSERT, since the lines after it dereference the sprite.
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_FALSE(sprite->IsPlaceholder()) << name;
        EXPECT_EQ(sprite->Name(), name);
        // Something is painted: marks and symbols are small, but never under 2 % of the picture.
        int opaque = 0;
        for (const auto& c : sprite->Texture()->GetPixels()) opaque += c.a > 0.5f;
        // Multiplying by 50 expresses the 2 % limit in whole numbers. A 64 by 64 picture has 4096
        // pixels and needs at least 82 opaque ones: 82 * 50 is 4100, while 81 * 50 is only 4050.
        EXPECT_GT(opaque * 50, sprite->Texture()->Width() * sprite->Texture()->Height()) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(DrawCatalogueTest, TokenColoursDifferInShapeAndInColour) {
    auto& catalogue = SpriteCatalogue::Instance();
    std::vector<std::vector<bool>> shapes;
    std::vector<ColorRgba> colours;
    for (const auto& c : kTokenColors) {
        auto s = catalogue.Find("NewToken" + c);
        ASSERT_NE(s, nullptr);
        shapes.push_back(Silhouette(*s->Texture()));
        colours.push_back(MeanColour(*s->Texture()));
    }
    // Starting j after i visits each of the 15 pairs once and avoids comparing a shape with
    // itself.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            int differing = 0;
            for (std::size_t k = 0; k < shapes[i].size(); ++k) differing += shapes[i][k] != shapes[j][k];
            // Eight of 256 samples is about 3 % of the grid, enough to rule out outlines that
            // differ by just a few edge samples.
            EXPECT_GE(differing, 8) << kTokenColors[i] << " and " << kTokenColors[j] << " share a silhouette";
            const ColorRgba d = colours[i] - colours[j];
            // Adds up the absolute difference per channel. Means of (0.9, 0.1, 0.1) and (0.8, 0.2,
            // 0.1) would give 0.2 and fail.
            EXPECT_GT(std::fabs(d.r) + std::fabs(d.g) + std::fabs(d.b), 0.25f)
                << kTokenColors[i] << " and " << kTokenColors[j] << " look alike in colour";
        }
}

TEST_F(DrawCatalogueTest, BombsAndRocketsLookUnlikePlainTokens) {
    auto& catalogue = SpriteCatalogue::Instance();
    for (const auto& c : kTokenColors) {
        const auto token = Silhouette(*catalogue.Find("NewToken" + c)->Texture());
        for (const std::string& special : {"Rocket_" + c, "Rocket_" + c + "_One"}) {
            const auto s = Silhouette(*catalogue.Find(special)->Texture());
            int differing = 0;
            for (std::size_t k = 0; k < s.size(); ++k) differing += s[k] != token[k];
            EXPECT_GE(differing, 8) << special;
            // Between the two rocket pictures one differing sample is enough, unlike the eight
            // required against the plain token.
            EXPECT_NE(Silhouette(*catalogue.Find("Rocket_" + c)->Texture()),
                      Silhouette(*catalogue.Find("Rocket_" + c + "_One")->Texture()));
        }
    }
    // The rocket of a colour carries that colour.
    const ColorRgba red = MeanColour(*catalogue.Find("Rocket_Red")->Texture());
    const ColorRgba blue = MeanColour(*catalogue.Find("Rocket_Blue")->Texture());
    // Compares channels with each other rather than with a fixed colour, so shading and highlights
    // can change without breaking the test.
    EXPECT_GT(red.r, red.b);
    EXPECT_GT(blue.b, blue.r);
}

TEST_F(DrawCatalogueTest, MissingNameGivesThePlaceholderAndLogsOncePerName) {
    LogCapture log;
    auto& catalogue = SpriteCatalogue::Instance();
    // The name must be new to the process: with one that had been reported before, the count below
    // would be 0 instead of 1.
    const std::string name = Fresh("NoSuchSpriteForCatalogueTest");
    EXPECT_EQ(catalogue.Find(name), nullptr);
    auto a = catalogue.FindOrPlaceholder(name);
    auto b = catalogue.FindOrPlaceholder(name);
    EXPECT_TRUE(a->IsPlaceholder());
    EXPECT_EQ(a, b);
    // Counts entries over all three lookups, so the plain Find and the two placeholder requests
    // together may produce a single message.
    int mentions = 0;
    for (const auto& e : log.Entries()) mentions += e.text.find(name) != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(DrawCatalogueTest, ColourFamiliesExpandNamesVariablesAndLikes) {
    SpriteCatalogue::Reset();
    auto& catalogue = SpriteCatalogue::Instance();
    // {C} in an entry name is replaced by each member of its family, and $base by that member's
    // own colour variable. "like" takes over another entry's settings, and whatever the entry
    // states itself replaces them.
    const auto doc = Json::parse(R"({
        "colors": {"Teal": {"base": "#008080"}, "Rust": {"base": "#B7410E"}},
        "families": {"pair": ["Teal", "Rust"]},
        "collections": {"Test": {
            "Gem{C}": {"family": "pair", "size": [8, 8], "shape": "square", "fill": "$base"},
            "Plain": {"size": [4, 2], "shape": "square", "fill": "#FFFFFF"},
            "Wide": {"like": "Plain", "size": [10, 2]}
        }}})");
    ASSERT_TRUE(catalogue.Load(doc));
    SpriteCollection* test = catalogue.FindCollection("Test");
    ASSERT_NE(test, nullptr);
    // Ids follow the order of the family list, Teal before Rust, not the alphabet.
    EXPECT_EQ(test->GetSpriteIdByName("GemTeal"), 0);
    EXPECT_EQ(test->GetSpriteIdByName("GemRust"), 1);
    auto teal = test->GetSprite("GemTeal");
    ASSERT_NE(teal, nullptr);
    // The point (4, 4) lies in the middle of the 8 by 8 square, away from its edges.
    EXPECT_EQ(teal->Texture()->GetPixel(4, 4), ColorRgba::FromHex("#008080", ColorRgba::Clear));
    EXPECT_EQ(test->GetSprite("GemRust")->Texture()->GetPixel(4, 4), ColorRgba::FromHex("#B7410E", ColorRgba::Clear));
    EXPECT_EQ(test->GetSprite("Wide")->UnitSize(), Vec2(10, 2));
    // Column 9 lies outside the 4 wide original, so a white pixel there shows that the inherited
    // square was painted at the new size and not copied.
    EXPECT_EQ(test->GetSprite("Wide")->Texture()->GetPixel(9, 1), ColorRgba::White);
    // An unknown name gives id -1 and an unknown id gives a null sprite; neither lookup falls back
    // to a placeholder.
    EXPECT_EQ(test->GetSpriteIdByName("Absent"), -1);
    EXPECT_EQ(test->GetSprite(99), nullptr);
    EXPECT_EQ(catalogue.CollectionOf("GemRust"), test);
}

// A family member may name its picture after one colour and paint it with another's palette.
TEST_F(DrawCatalogueTest, AFamilyMemberCanBorrowAnotherColoursPalette) {
    auto& catalogue = SpriteCatalogue::Instance();
    const std::string collection = Fresh("Borrowed");
    // The first member takes its name from Teal and its palette from Rust. The second names no
    // palette and so uses the one matching its own name, which is why both pictures must come out
    // in the Rust colour.
    Json doc = Json::parse(R"({
        "colors": {"Teal": {"base": "#008080"}, "Rust": {"base": "#B7410E"}},
        "families": {"swapped": [{"name": "Teal", "colors": "Rust"}, {"name": "Rust"}]},
        "collections": {}})");
    // The collection is added separately because its name is only known at run time and cannot be
    // part of the raw string.
    doc["collections"][collection] =
        Json::parse(R"({"Gem{C}": {"family": "swapped", "size": [8, 8], "shape": "square", "fill": "$base"}})");
    ASSERT_TRUE(catalogue.Load(doc));
    SpriteCollection* test = catalogue.FindCollection(collection);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetSprite("GemTeal")->Texture()->GetPixel(4, 4), ColorRgba::FromHex("#B7410E", ColorRgba::Clear));
    EXPECT_EQ(test->GetSprite("GemRust")->Texture()->GetPixel(4, 4), ColorRgba::FromHex("#B7410E", ColorRgba::Clear));
}

// Colours are filled in when a sprite is first used, but a colour without the variable an entry asks for is
// reported when the catalogue loads, once, as if every entry were expanded then.
TEST_F(DrawCatalogueTest, MissingColourVariablesAreReportedOnLoad) {
    SpriteCatalogue::Reset();
    LogCapture log;
    const std::string collection = Fresh("Late");
    Json doc = Json::parse(R"({
        "colors": {"Teal": {"base": "#008080"}, "Rust": {}},
        "families": {"pair": ["Teal", "Rust"]},
        "collections": {}})");
    // The variable sits inside a layer, so the check at load has to look into nested values and
    // not just at the top of the entry.
    doc["collections"][collection] = Json::parse(
        R"({"Dot{C}": {"family": "pair", "size": [4, 4], "layers": [{"shape": "square", "fill": "$base"}]}})");
    // A colour without the variable is a warning, not a reason to reject the document, so the load
    // still succeeds.
    ASSERT_TRUE(SpriteCatalogue::Instance().Load(doc));
    EXPECT_TRUE(log.Contains("colour Rust has no variable 'base'")) << "before any sprite is used";
    EXPECT_FALSE(log.Contains("colour Teal"));
    // Taken after the load and before the sprite is fetched; an unchanged count later means that
    // the first use did not repeat the report.
    const auto warnings = log.Count(LogLevel::Warning);
    auto rust = SpriteCatalogue::Instance().FindCollection(collection)->GetSprite("DotRust");
    ASSERT_NE(rust, nullptr);
    EXPECT_EQ(rust->UnitSize(), Vec2(4, 4));
    EXPECT_EQ(log.Count(LogLevel::Warning), warnings) << "using the sprite reports nothing new";
}

TEST_F(DrawCatalogueTest, FilePicturesThatAreMissingDrawThePlaceholder) {
    LogCapture log;
    auto& catalogue = SpriteCatalogue::Instance();
    // The number goes before the extension, giving a name such as sprites/not-there-5.png, so the
    // message is not held back by an earlier run.
    const std::string file = Fresh("sprites/not-there-") + ".png";
    Json doc = Json::parse(R"({"collections":{"Files":{"Photo":{}}}})");
    doc["collections"]["Files"]["Photo"]["file"] = file;
    // Loading succeeds although the picture does not exist. The problem shows when the sprite is
    // looked up, and since the name itself is known, Find returns a placeholder here instead of
    // null.
    ASSERT_TRUE(catalogue.Load(doc));
    auto s = catalogue.Find("Photo");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaceholder());
    EXPECT_TRUE(log.Contains(file));
}

TEST_F(DrawCatalogueTest, MalformedCatalogueIsRejectedAndLogged) {
    LogCapture log;
    // Well-formed JSON that lacks the required "collections" key; the log has to name that key.
    EXPECT_FALSE(SpriteCatalogue::Instance().Load(Json::parse(R"({"sprites":[]})")));
    EXPECT_TRUE(log.Contains("collections"));
}

TEST_F(DrawCatalogueTest, SlicedHudPiecesCarryTheirBorders) {
    auto panel = SpriteCatalogue::Instance().Find("Panel");
    ASSERT_NE(panel, nullptr);
    // The border is what lets a piece be stretched while its edges keep their size, so a zero
    // border would lose the slicing.
    EXPECT_FALSE(panel->Border().IsZero());
    EXPECT_GT(panel->Border().left, 0);
}

// Both collections hold the same names in the same order and paint the same pictures.
void ExpectSameCollection(SpriteCollection& a, SpriteCollection& b) {
    // Equal counts are required first, because the loop uses ids from a to index b as well.
    ASSERT_EQ(a.Count(), b.Count()) << a.Name() << " / " << b.Name();
    for (int id = 0; id < a.Count(); ++id) {
        SCOPED_TRACE(a.SpriteName(id));
        ASSERT_EQ(a.SpriteName(id), b.SpriteName(id));
        const auto x = a.GetSprite(id);
        const auto y = b.GetSprite(id);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(x->UnitSize(), y->UnitSize());
        EXPECT_EQ(x->Pivot(), y->Pivot());
        EXPECT_EQ(x->Border().left, y->Border().left);
        EXPECT_EQ(x->Border().top, y->Border().top);
        EXPECT_EQ(x->IsPlaceholder(), y->IsPlaceholder());
        // Wrapped in EXPECT_TRUE so that a mismatch prints the expression and not the pixel
        // values; the trace above says which sprite it was.
        EXPECT_TRUE(x->Texture()->GetPixels() == y->Texture()->GetPixels());
    }
}

// A catalogue file is read without building its whole document (entries are parsed when first used); what it
// gives must be what the whole document gives, including the forms left to the full reader. "@" stands for the
// collection's name.
TEST_F(DrawCatalogueTest, AFileReadsAsItsWholeDocumentDoes) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"plain entries and likes both ways",
         R"({"collections": {"@": {
              "Wide": {"like": "Plain", "size": [10, 2]},
              "Plain": {"size": [4, 2], "shape": "square", "fill": "#FFFFFF", "border": [1, 1, 1, 1]},
              "Tall": {"like": "Plain", "size": [2, 6], "pivot": [0.5, 0]},
              "Nowhere": {"like": "Missing", "size": [3, 3], "shape": "circle", "fill": "#00FF00"},
              "Layered": {"size": [8, 8], "note": "tab\tand \"quotes\"", "layers": [
                  {"shape": "circle", "fill": "#FF0000", "scale": 0.5e0},
                  {"shape": "ring", "fill": "#0000FF", "width": -0.1E+1, "on": true, "off": false, "none": null}]}
            }}})"},
        {"colour families",
         R"({"colors": {"Teal": {"base": "#008080"}, "Rust": {"base": "#B7410E"}},
             "families": {"pair": ["Teal", {"name": "Rust", "colors": "Teal"}]},
             "collections": {"@": {
               "Gem{C}": {"family": "pair", "size": [8, 8], "shape": "square", "fill": "$base"},
               "Dot{C}": {"size": [4, 4], "shape": "circle", "fill": "#FFFFFF"},
               "After": {"size": [2, 2], "shape": "square", "fill": "#123456"}}}})"},
        {"a repeated entry name",
         R"({"collections": {"@": {
              "Twice": {"size": [4, 4], "shape": "square", "fill": "#FFFFFF"},
              "Between": {"size": [2, 2], "shape": "square", "fill": "#000000"},
              "Twice": {"size": [6, 3], "shape": "square", "fill": "#FF00FF"}}}})"},
        {"a unicode escape",
         R"({"collections": {"@": {"Escaped": {"size": [4, 4], "shape": "square", "fill": "\u0023FF8800"}}}})"},
        {"collections given twice",
         R"({"collections": {"@": {"First": {"size": [4, 4], "shape": "square", "fill": "#FFFFFF"}}},
             "collections": {"@": {"Second": {"size": [5, 5], "shape": "square", "fill": "#FFFFFF"}}}})"},
    };
    auto& catalogue = SpriteCatalogue::Instance();
    const std::string folder = ::testing::TempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two different names let both versions live in the same catalogue, where they can be
        // compared side by side.
        const std::string fromFile = Fresh("FromFile");
        const std::string fromDoc = Fresh("FromDoc");
        const auto named = [&c](const std::string& collection) {
            std::string text = c.text;
            // Replaces every @, which matters for the text that gives its collections twice. The
            // search restarts from the beginning each time and ends because the generated names
            // contain no @ themselves.
            for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
                text.replace(at, 1, collection);
            return text;
        };
        const std::string path = FileSystem::Combine(folder, fromFile + ".json");
        ASSERT_TRUE(FileSystem::WriteAllText(path, named(fromFile)));
        ASSERT_TRUE(catalogue.LoadFile(path));
        // The parsed document is the reference: the test does not spell out what a repeated name
        // should give, only that the file gives the same.
        ASSERT_TRUE(catalogue.Load(Json::parse(named(fromDoc))));
        SpriteCollection* a = catalogue.FindCollection(fromFile);
        SpriteCollection* b = catalogue.FindCollection(fromDoc);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ExpectSameCollection(*a, *b);
    }
}

TEST_F(DrawCatalogueTest, AMalformedFileIsRejectedAndNamed) {
    const std::string path = FileSystem::Combine(::testing::TempDir(), Fresh("broken") + ".json");
    // The comma after the size array is the error. It lies inside an entry, so the file must be
    // checked that deeply at load even though entries are otherwise parsed when first used.
    ASSERT_TRUE(FileSystem::WriteAllText(path, R"({"collections": {"Bad": {"A": {"size": [4, 4],}}}})"));
    LogCapture log;
    EXPECT_FALSE(SpriteCatalogue::Instance().LoadFile(path));
    EXPECT_TRUE(log.Contains("Malformed JSON in " + path));
}

// The shipped file, read as the game reads it and as one document, with every picture compared.
TEST_F(DrawCatalogueTest, TheShippedFileReadsAsItsWholeDocumentDoes) {
    auto& catalogue = SpriteCatalogue::Instance();
    const auto text = FileSystem::ReadAllText(FileSystem::Combine(ResourceStore::Root(), "sprites/catalogue.json"));
    // Stops here if the file could not be read, before the result is dereferenced.
    ASSERT_TRUE(text);
    Json doc = Json::parse(*text);
    // A prefix turns "Line" into "DocLine", so loading the document adds new collections next to
    // the shipped ones instead of touching them.
    Json renamed = Json::object();
    for (const auto& [name, sprites] : doc["collections"].items()) renamed["Doc" + name] = sprites;
    doc["collections"] = renamed;
    // Collected before the document is loaded. Afterwards the list would also hold the prefixed
    // names, and looking up "DocDocLine" would yield a null pointer that the loop below
    // dereferences.
    std::vector<std::string> shipped;
    for (const auto& collection : catalogue.Collections()) shipped.push_back(collection->Name());
    // With no names the final loop would compare nothing and the test would pass.
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(catalogue.Load(doc));
    for (const auto& name : shipped)
        ExpectSameCollection(*catalogue.FindCollection(name), *catalogue.FindCollection("Doc" + name));
}

}  // namespace
}  // namespace Platform
