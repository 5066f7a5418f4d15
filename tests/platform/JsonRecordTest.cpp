/*
 * Checks that C++ records turn into exact JSON text and back, and that the parser beneath agrees
 * with the JSON library. A record lists its members once in a static Fields function, and writing
 * and reading both go by that table. SampleCard and SampleText hold the same content as object and
 * as text, so a change to one calls for a matching change to the other. Two kinds of failure are
 * kept apart: malformed text gives no value and logs an error, while well-formed text with a wrong
 * value throws with the field's name in front.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/Json.h"

namespace JsonRecordFixtures {

using Platform::DateTime;
using Platform::Duration;
using Platform::FieldTable;

enum class TokenColor { None, Red, Green, Blue };
PLATFORM_ENUM_NAMES(TokenColor, None, Red, Green, Blue)

enum class Shape { Round, Square };
PLATFORM_ENUM_TABLE(Shape, {Shape::Round, "round"}, {Shape::Square, "square"})

struct Gem {
    // An object such as {"x":4} read into a Gem member takes its other fields from these defaults.
    int x = 3;
    Shape shape = Shape::Round;
    static void Fields(FieldTable<Gem>& t) {
        t.Field("x", &Gem::x);
        t.Field("shape", &Gem::shape);
    }
};

struct CardBase {
    std::string id = "base";
    int level = 1;
    static void Fields(FieldTable<CardBase>& t) {
        t.Field("id", &CardBase::id);
        t.Field("level", &CardBase::level);
    }
};

// Brings together the kinds of field the tests exercise. Several defaults differ from a plain
// zero, so a key missing from the text can be told from a field that was reset. The default list
// of 1, 2, 3 shows whether reading replaces a list or appends to it.
struct Card : CardBase {
    enum class Rank { Common, Rare };
    PLATFORM_NESTED_ENUM_NAMES(Rank, Common, Rare)

    TokenColor color = TokenColor::Red;
    Rank rank = Rank::Common;
    bool owned = false;
    long long gold = 0;
    float power = 25.0f;
    float ratio = 22.5f;
    std::optional<Gem> gem;
    std::shared_ptr<Gem> pet;
    // Differs from Gem's own defaults of 3 and Round in both members, which lets a test see
    // whether a partly given inlay starts from this value or from a fresh Gem.
    Gem inlay{9, Shape::Square};
    std::vector<int> list{1, 2, 3};
    std::vector<TokenColor> colors;
    // Written in insertion order, unlike levels and seen, which the standard containers keep
    // sorted.
    Platform::OrderedMap<std::string, int> counters;
    std::map<int, std::string> levels;
    std::set<int> seen;
    DateTime opened;
    Duration cooldown;

    int Stars() const { return _stars; }
    void SetStars(int v) { _stars = v; }

    // The order of these calls is the order of the keys in the output; Base comes last, so id and
    // level close the object. The private _stars is reached through its getter and setter.
    static void Fields(FieldTable<Card>& t) {
        t.Property("Stars", &Card::Stars, &Card::SetStars);
        t.Field("color", &Card::color);
        t.Field("rank", &Card::rank);
        t.Field("owned", &Card::owned);
        t.Field("gold", &Card::gold);
        t.Field("power", &Card::power);
        t.Field("ratio", &Card::ratio);
        t.Field("gem", &Card::gem);
        t.Field("pet", &Card::pet);
        t.Field("inlay", &Card::inlay);
        t.Field("list", &Card::list);
        t.Field("colors", &Card::colors);
        t.Field("counters", &Card::counters);
        t.Field("levels", &Card::levels);
        t.Field("seen", &Card::seen);
        t.Field("opened", &Card::opened);
        t.Field("cooldown", &Card::cooldown);
        t.Base<CardBase>();
    }

private:
    int _stars = 0;
};

// Records the order in which its properties are set.
struct OrderProbe {
    std::vector<std::string> calls;
    int A() const { return 0; }
    int B() const { return 0; }
    void SetA(int) { calls.push_back("a"); }
    void SetB(int) { calls.push_back("b"); }
    static void Fields(FieldTable<OrderProbe>& t) {
        t.Property("a", &OrderProbe::A, &OrderProbe::SetA);
        t.Property("b", &OrderProbe::B, &OrderProbe::SetB);
    }
};

enum class Mood { Calm, Angry };

struct FloatBox {
    float f = 0;
    static void Fields(FieldTable<FloatBox>& t) { t.Field("f", &FloatBox::f); }
};

}  // namespace JsonRecordFixtures

// The explicit form, for a table that lives apart from the enum.
template <>
struct Platform::EnumNames<JsonRecordFixtures::Mood> {
    // The table is built on the first call and then shared. Being a local static, it does not
    // depend on the order in which globals of different source files are initialised.
    static const EnumTable<JsonRecordFixtures::Mood>& Table() {
        static const EnumTable<JsonRecordFixtures::Mood> table{{JsonRecordFixtures::Mood::Calm, "calm"},
                                                               {JsonRecordFixtures::Mood::Angry, "ANGRY"}};
        return table;
    }
};

namespace {

using namespace JsonRecordFixtures;
using Platform::DateTime;
using Platform::Duration;

// Several values put a rule of the text to the test: gold exceeds 32 bits, z is inserted before a,
// 5 is given before 2 to a set that sorts, and opened has 750 ms that the text drops. gem stays
// empty and is written as null.
Card SampleCard() {
    Card c;
    c.id = "c1";
    c.level = 4;
    c.SetStars(2);
    c.color = TokenColor::Blue;
    c.rank = Card::Rank::Rare;
    c.owned = true;
    c.gold = 5'000'000'000LL;
    c.pet = std::make_shared<Gem>(Gem{7, Shape::Square});
    c.list = {4};
    c.colors = {TokenColor::Green, TokenColor::None};
    c.counters["z"] = 1;
    c.counters["a"] = 2;
    c.levels[-1] = "minus";
    c.levels[10] = "ten";
    c.seen = {5, 2};
    c.opened = DateTime::FromParts(2026, 12, 18, 1, 58, 44, 750);
    c.cooldown = Duration::FromSeconds(1.5);
    return c;
}

constexpr const char* SampleText =
    R"({"Stars":2,"color":"Blue","rank":"Rare","owned":true,"gold":5000000000,"power":25,"ratio":22.5,)"
    R"("gem":null,"pet":{"x":7,"shape":"square"},"inlay":{"x":9,"shape":"square"},"list":[4],)"
    R"("colors":["Green","None"],"counters":{"z":1,"a":2},"levels":{"-1":"minus","10":"ten"},"seen":[2,5],)"
    R"("opened":"2026-12-18T01:58:44Z","cooldown":15000000,"id":"c1","level":4})";

TEST(JsonRecordWrite, KeysInTableOrderWithDerivedFieldsBeforeBase) {
    EXPECT_EQ(Platform::ToJsonText(SampleCard()), SampleText);
}

// Shortest means the fewest digits that read back as the same float: 0.1f gives 0.1, not the
// 0.10000000149011612 of its value as a double. The read-back below therefore compares exactly,
// with no tolerance.
TEST(JsonRecordWrite, FloatsUseShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{25.0f, R"({"f":25})"}, Case{22.5f, R"({"f":22.5})"}, Case{0.1f, R"({"f":0.1})"},
          Case{-0.75f, R"({"f":-0.75})"}, Case{1e-7f, R"({"f":1e-07})"}, Case{16777216.0f, R"({"f":16777216})"}}) {
        FloatBox box{c.value};
        EXPECT_EQ(Platform::ToJsonText(box), c.text) << c.value;
        FloatBox back;
        ASSERT_TRUE(Platform::FromJsonText(c.text, back));
        EXPECT_EQ(back.f, c.value);
    }
}

TEST(JsonRecordRead, RoundTripRestoresEveryField) {
    Card back;
    ASSERT_TRUE(Platform::FromJsonText(SampleText, back));
    EXPECT_EQ(Platform::ToJsonText(back), SampleText);
    EXPECT_EQ(back.Stars(), 2);
    EXPECT_EQ(back.color, TokenColor::Blue);
    EXPECT_EQ(back.gold, 5'000'000'000LL);
    EXPECT_FALSE(back.gem.has_value());
    ASSERT_NE(back.pet, nullptr);
    EXPECT_EQ(back.pet->shape, Shape::Square);
    EXPECT_EQ(back.counters.keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(back.levels.at(-1), "minus");
    // Fractions of a second are not written.
    EXPECT_EQ(back.opened, DateTime::FromParts(2026, 12, 18, 1, 58, 44));
    EXPECT_EQ(back.cooldown.Ticks(), 15'000'000);
}

TEST(JsonRecordRead, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Card c;
    ASSERT_TRUE(Platform::FromJsonText(R"({"level":5,"nosuchkey":{"deep":[1]},"owned":true})", c));
    EXPECT_EQ(c.level, 5);
    EXPECT_TRUE(c.owned);
    EXPECT_EQ(c.id, "base");
    EXPECT_EQ(c.power, 25.0f);
    EXPECT_EQ(c.list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c.inlay.x, 9);

    Card empty;
    ASSERT_TRUE(Platform::FromJsonText("{}", empty));
    EXPECT_EQ(Platform::ToJsonText(empty), Platform::ToJsonText(Card{}));
}

TEST(JsonRecordRead, CollectionsAndNestedRecordsAreReplacedWhole) {
    Card c;
    c.counters["old"] = 1;
    ASSERT_TRUE(Platform::FromJsonText(R"({"list":[7],"counters":{"new":2},"inlay":{"x":4}})", c));
    EXPECT_EQ(c.list, (std::vector<int>{7}));
    EXPECT_EQ(c.counters.keys(), (std::vector<std::string>{"new"}));
    // A nested record starts from its own defaults, not from the value it replaces.
    EXPECT_EQ(c.inlay.x, 4);
    EXPECT_EQ(c.inlay.shape, Shape::Round);
}

TEST(JsonRecordRead, NullClearsOptionalAndPointerFields) {
    Card c = SampleCard();
    c.gem = Gem{};
    ASSERT_TRUE(Platform::FromJsonText(R"({"gem":null,"pet":null})", c));
    EXPECT_FALSE(c.gem.has_value());
    EXPECT_EQ(c.pet, nullptr);
    ASSERT_TRUE(Platform::FromJsonText(R"({"gem":{"x":11}})", c));
    ASSERT_TRUE(c.gem.has_value());
    EXPECT_EQ(c.gem->x, 11);
}

// Setters run as the keys appear in the text, b then a, though the table lists a first. A setter
// that relies on another property having been set thus depends on the order within the document.
TEST(JsonRecordRead, KeysAreSetInTextOrder) {
    OrderProbe probe;
    ASSERT_TRUE(Platform::FromJsonText(R"({"b":1,"a":2})", probe));
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"b", "a"}));
}

TEST(JsonRecordRead, BadValuesThrowNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
        // Decides which exception is expected. An enum value that is not in the table, a number
        // included, an integer beyond int (3000000000 > 2147483647) and a map key that is not a
        // number are out of range. A wrong JSON type for a plain field and an unreadable date are
        // invalid arguments.
        bool outOfRange;  // else invalid_argument
    };
    const Case cases[] = {
        {R"({"color":"Purple"})", "color", true},
        {R"({"color":2})", "color", true},  // numbers are not accepted for enums
        {R"({"colors":["Red","red"]})", "colors", true},
        {R"({"level":3000000000})", "level", true},
        {R"({"levels":{"x":"y"}})", "levels", true},
        {R"({"level":"high"})", "level", false},
        {R"({"owned":1})", "owned", false},
        {R"({"opened":"yesterday"})", "opened", false},
        {R"({"list":{"a":1}})", "list", false},
    };
    for (const Case& c : cases) {
        Card card;
        try {
            Platform::FromJsonText(c.text, card);
            ADD_FAILURE() << "no throw for " << c.text;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange) << c.text;
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange) << c.text;
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
}

TEST(JsonRecordRead, DatesAcceptIsoVariantsAndDurationsAcceptText) {
    Card c;
    // The offset is taken off: 04:58:44 at +03:00 is 01:58:44 UTC. The duration text reads as 1
    // day, 2 h, 3 min and 4 s, which is 93,784 s in all.
    ASSERT_TRUE(Platform::FromJsonText(R"({"opened":"2026-12-18T04:58:44.123+03:00","cooldown":"1.02:03:04"})", c));
    EXPECT_EQ(c.opened.ToIsoZ(), "2026-12-18T01:58:44Z");
    EXPECT_EQ(c.cooldown, Duration::FromTicks(Duration::TicksPerDay + 2 * Duration::TicksPerHour +
                                              3 * Duration::TicksPerMinute + 4 * Duration::TicksPerSecond));
}

TEST(JsonRecordEnums, NamesComeFromTheTables) {
    EXPECT_EQ(Platform::EnumName(TokenColor::Green), "Green");
    EXPECT_EQ(Platform::EnumName(Shape::Square), "square");
    EXPECT_EQ(Platform::EnumName(Card::Rank::Rare), "Rare");
    EXPECT_EQ(Platform::EnumName(Mood::Angry), "ANGRY");
    EXPECT_EQ(Platform::TryParseEnum<Mood>("calm"), Mood::Calm);
    // A value outside the table gives an empty name. Text outside it gives nullopt from
    // TryParseEnum but an exception from ParseEnum. Matching is case-sensitive, so "Round" does
    // not find "round".
    EXPECT_EQ(Platform::EnumName(static_cast<TokenColor>(42)), "");
    EXPECT_EQ(Platform::TryParseEnum<Shape>("round"), Shape::Round);
    EXPECT_EQ(Platform::TryParseEnum<Shape>("Round"), std::nullopt);
    EXPECT_THROW(Platform::ParseEnum<TokenColor>("Pink", "color"), std::out_of_range);
}

TEST(JsonRecordClone, CopiesDeeply) {
    const Card original = SampleCard();
    Card copy = Platform::Clone(original);
    EXPECT_EQ(Platform::ToJsonText(copy), Platform::ToJsonText(original));
    ASSERT_NE(copy.pet, nullptr);
    // Equal text does not prove a deep copy, as a shared pet would be written the same. The
    // pointers must differ, and a change made through the copy must leave the 7 in the original.
    EXPECT_NE(copy.pet.get(), original.pet.get());
    copy.pet->x = 100;
    EXPECT_EQ(original.pet->x, 7);
}

TEST(JsonText, MalformedTextGivesNoneAndLogsAnError) {
    Platform::LogCapture log;
    // A number out of a double's range once ended the process from inside the parser.
    for (const char* bad : {"", "{", R"({"a":})", "[1,2", "{'a':1}", "nul", R"({"width":1e400})", "-1e99999"}) {
        EXPECT_FALSE(Platform::ParseJson(bad, "save.json").has_value()) << bad;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 8);
    EXPECT_TRUE(log.Contains("number overflow parsing '1e400'"));
    EXPECT_TRUE(log.Contains("save.json"));

    // A failed parse returns false before a field is set, so level keeps its default of 1.
    Card c;
    EXPECT_FALSE(Platform::FromJsonText("{oops", c));
    EXPECT_EQ(c.level, 1);
}

// Arrays nested `depth` deep around one zero, as text.
std::string NestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "0" + std::string(static_cast<std::size_t>(depth), ']');
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(JsonText, NestingDeeperThanTheBoundIsRefusedWithAClearError) {
    std::string error;
    EXPECT_TRUE(Platform::TryParseJson(NestedArrays(Platform::kMaxJsonDepth), error).has_value()) << error;
    const std::string deepObject = R"({"a":)" + NestedArrays(Platform::kMaxJsonDepth - 1) + "}";
    EXPECT_TRUE(Platform::TryParseJson(deepObject, error).has_value()) << error;

    // A level file nested this deep once overflowed the stack of whatever read or wrote it next.
    for (const std::string& text : {NestedArrays(Platform::kMaxJsonDepth + 1),
                                    R"({"width":)" + NestedArrays(200'000) + "}", Repeated(R"({"a":)", 100'000)}) {
        error.clear();
        EXPECT_FALSE(Platform::TryParseJson(text, error).has_value());
        // The text from Repeated is never closed, yet it gets the depth message too, because the
        // bound is hit before the missing brackets matter. The 64 is spelled out here and in the
        // log check below, so a change to kMaxJsonDepth must be carried into both.
        EXPECT_EQ(error, "arrays and objects nested deeper than 64 levels") << text.substr(0, 20);
    }
    Platform::LogCapture log;
    EXPECT_FALSE(Platform::ParseJson(NestedArrays(100), "level.json").has_value());
    EXPECT_TRUE(log.Contains("Malformed JSON in level.json: arrays and objects nested deeper than 64 levels"));
}

// Returns the message of a failed read, or "read" when nothing was thrown. Only invalid_argument
// is caught; an out_of_range would escape and fail the calling test.
std::string ReadError(const Platform::Json& document) {
    JsonRecordFixtures::Card card;
    try {
        Platform::FromJson(document, card, "card");
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "read";
}

TEST(JsonText, AWrongValueIsQuotedShortWithoutWalkingAllOfIt) {
    // Built in memory, far deeper and longer than parsed text may be: the message quotes the start only, and
    // quoting all of it would overflow the stack.
    Platform::Json deep = Platform::Json::object();
    // Points at the innermost value. Each round turns it into an array holding one null and moves
    // on to that null, which the next round replaces, so the nesting grows without recursion.
    Platform::Json* at = &deep["level"];
    for (int i = 0; i < 300'000; ++i) {
        *at = Platform::Json::array();
        at->push_back(nullptr);
        at = &at->back();
    }
    // The quotation is 40 characters long with its dots: 37 brackets + 3 here, and 2 + 35 + 3 in
    // the wide case below.
    EXPECT_EQ(ReadError(deep), "level: expected an integer, got " + std::string(37, '[') + "...");

    Platform::Json wide = Platform::Json::object();
    wide["id"] = Platform::Json::array({std::string(1'000'000, 'x'), 1});
    EXPECT_EQ(ReadError(wide), "id: expected a string, got [\"" + std::string(35, 'x') + "...");
}

// ParseJson builds its documents itself; they must equal the library's own, value types, key order and repeated
// keys included, and a bad text must fail with the library's message.
TEST(JsonText, ParsedDocumentsEqualTheLibrarysOwn) {
    const char* const texts[] = {
        R"({"z":1,"a":[],"m":{},"k":[{"x":[1,[2,[3]]]},null,true,false]})",
        R"({"dup":1,"other":2,"dup":{"inner":"last"}})",
        R"([-0, 0, 18446744073709551615, -9223372036854775808, 1.5e300, 3.25, "\u00e9\ud83d\ude00\n"])",
        R"("just a string")",
        "  7  ",
        R"({"sprites":{"A":{"size":[1,2]},"B":{"like":"A","size":[3,4]},"A":{"size":[5]}}})",
    };
    for (const char* text : texts) {
        const auto built = Platform::ParseJson(text);
        ASSERT_TRUE(built.has_value()) << text;
        const Platform::Json expected = Platform::Json::parse(text);
        EXPECT_EQ(*built, expected) << text;
        // The library's == takes 1 and 1.0 for equal; the dumped text tells them apart and shows
        // the key order as well.
        EXPECT_EQ(built->dump(), expected.dump()) << text;
        ASSERT_EQ(built->type(), expected.type());
        if (built->is_array())
            for (std::size_t i = 0; i < built->size(); ++i) EXPECT_EQ((*built)[i].type(), expected[i].type()) << i;
    }
    for (const char* bad : {R"({"a":1,})", "[1 2]", R"({"a":1} x)"}) {
        Platform::LogCapture log;
        EXPECT_FALSE(Platform::ParseJson(bad, "bad.json").has_value());
        try {
            const Platform::Json accepted = Platform::Json::parse(bad);
            ADD_FAILURE() << bad << " parsed as " << accepted.dump();
        } catch (const Platform::Json::parse_error& e) {
            // The library's message, without its exception id in brackets.
            const std::string what = e.what();
            // what() starts with an id such as [json.exception.parse_error.101]; the first "] "
            // ends it, and the 2 skips those two characters.
            EXPECT_TRUE(log.Contains(what.substr(what.find("] ") + 2))) << bad;
        }
    }
}

// Same values, and the same value types all the way down (1 and 1u and 1.0 compare equal).
void ExpectSameDocument(const Platform::Json& got, const Platform::Json& expected, const std::string& where) {
    // A failed ASSERT leaves just this call, not the caller. It has to come first all the same:
    // the branches below treat both values as the same kind, and equal sizes keep e from running
    // past its end while it moves in step with g.
    ASSERT_EQ(got.type(), expected.type()) << where;
    if (got.is_object()) {
        ASSERT_EQ(got.size(), expected.size()) << where;
        auto e = expected.begin();
        for (auto g = got.begin(); g != got.end(); ++g, ++e) {
            ASSERT_EQ(g.key(), e.key()) << where;
            ExpectSameDocument(g.value(), e.value(), where + "/" + g.key());
        }
    } else if (got.is_array()) {
        ASSERT_EQ(got.size(), expected.size()) << where;
        for (std::size_t i = 0; i < got.size(); ++i)
            ExpectSameDocument(got[i], expected[i], where + "/" + std::to_string(i));
    } else {
        // Dumped text also tells -0.0 from 0.0, which == does not.
        EXPECT_EQ(got.dump(), expected.dump()) << where;
    }
}

TEST(JsonText, RareFormsAndEdgesReadAsTheLibraryReadsThem) {
    // The integers step over the type limits: 9223372036854775807 fits a signed 64-bit integer,
    // one more needs an unsigned one, and 18446744073709551616 and -9223372036854775809 fit
    // neither and become doubles. The text before {"bom":1} is a UTF-8 byte order mark, which is
    // skipped.
    const char* const texts[] = {
        R"({"esc":"a\"b\\c\/d\b\f\n\r\t","u":"\u0041\u044f","raw":"ёж €𝄞"})",
        R"([0,-0,1,-1,9223372036854775807,9223372036854775808,-9223372036854775809,18446744073709551616])",
        R"([0.0,-0.0,1e2,1E-2,1.25e+3,2.5E0,123456789.123456789,1e-320])",
        "\xEF\xBB\xBF{\"bom\":1}",
        " \t\r\n[ ] ",
        R"({"a":{"b":{"c":[[[[{"d":[true,false,null]}]]]]}}})",
    };
    for (const char* text : texts) {
        const auto built = Platform::ParseJson(text);
        ASSERT_TRUE(built.has_value()) << text;
        ExpectSameDocument(*built, Platform::Json::parse(text), text);
    }
    // As deep as the bound lets a document be.
    std::string deep(Platform::kMaxJsonDepth, '[');
    deep += std::string(Platform::kMaxJsonDepth, ']');
    const auto built = Platform::ParseJson(deep);
    ASSERT_TRUE(built.has_value());
    ExpectSameDocument(*built, Platform::Json::parse(deep), "deep");

    // Among these are a raw tab inside a string, bytes that are not valid UTF-8, a lone surrogate
    // escape and number forms that JSON forbids, such as a leading zero. Each must log exactly one
    // error, so a failure is not reported twice on its way up.
    for (const char* bad : {"\"tab\there\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\\ud800\"", "01", "-", "1.", ".5",
                            "[1,]", "tru", "nulls", "\"open"}) {
        Platform::LogCapture log;
        EXPECT_FALSE(Platform::ParseJson(bad, "bad.json").has_value()) << bad;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << bad;
    }
}

TEST(JsonText, EveryShippedDataFileReadsAsTheLibraryReadsIt) {
    const char* root = std::getenv("MIRELOCK_DATA");
    ASSERT_NE(root, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands the parser the bytes as stored, with no line-end translation on
        // Windows.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const auto built = Platform::ParseJson(s, entry.path().string());
        ASSERT_TRUE(built.has_value()) << entry.path();
        ExpectSameDocument(*built, Platform::Json::parse(s), entry.path().string());
        ++files;
    }
    // A wrong or nearly empty directory would otherwise pass with little or nothing compared.
    EXPECT_GT(files, 10);
}

TEST(JsonText, DumpIsCompactAndKeepsInsertionOrder) {
    auto j = Platform::ParseJson(R"({ "b" : [ 1, 2 ], "a" : { "ё" : null } })");
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(Platform::DumpCompact(*j), R"({"b":[1,2],"a":{"ё":null}})");
}

}  // namespace
