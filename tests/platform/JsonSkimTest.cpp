// The one-pass skim of a JSON text: which members it lists and where their values lie, and the texts it leaves
// to the full reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/JsonSkim.h"

namespace Platform {
namespace {

std::string Listed(const std::vector<SkimMember>& members) {
    std::string out;
    for (const auto& m : members)
        out += std::to_string(m.parent) + ":" + std::string(m.key) + "=" + std::string(m.value) + ";";
    return out;
}

TEST(JsonSkimTest, ListsTheMembersDownToTheDepthAsked) {
    struct Case {
        const char* text;
        int depth;
        const char* listed;
    };
    const Case cases[] = {
        {"{}", 3, ""},
        {R"( {"a": 1} )", 1, "-1:a=1;"},
        {R"({"a": {"b": [1, {"c": 2}], "d": {"e": "x\"y"}}, "f": -0.5e+3})", 1,
         R"(-1:a={"b": [1, {"c": 2}], "d": {"e": "x\"y"}};-1:f=-0.5e+3;)"},
        {R"({"a": {"b": [1, {"c": 2}], "d": {"e": "x\"y"}}, "f": -0.5e+3})", 2,
         R"(-1:a={"b": [1, {"c": 2}], "d": {"e": "x\"y"}};0:b=[1, {"c": 2}];0:d={"e": "x\"y"};-1:f=-0.5e+3;)"},
        {R"({"a": {"d": {"e": true}}, "b": null})", 5,
         R"(-1:a={"d": {"e": true}};0:d={"e": true};1:e=true;-1:b=null;)"},
        {R"({"same": 1, "same": 2})", 1, "-1:same=1;-1:same=2;"},
        {R"({"deep": [[[{"x": 1}]]]})", 4, "-1:deep=[[[{\"x\": 1}]]];"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto skim = SkimObjects(c.text, c.depth);
        ASSERT_TRUE(skim);
        EXPECT_EQ(Listed(*skim), c.listed);
    }
}

// Malformed texts, and forms the skim leaves to the full reader so that it names the fault or reads them itself.
TEST(JsonSkimTest, LeavesWhatItDoesNotTakeOnToTheFullReader) {
    const std::string tooDeep = "{\"a\":" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}";
    const char* const texts[] = {
        "",
        "[1, 2]",
        "\"text\"",
        R"({"a": 1,})",
        R"({"a": 1} x)",
        R"({"a" 1})",
        R"({"a": [1 2]})",
        R"({"a": 01})",
        R"({"a": 1.})",
        R"({"a": -})",
        R"({"a": tru})",
        R"({"a": "\u0041"})",
        R"({"a": "\q"})",
        "{\"a\": \"\x01\"}",
        "{\"a\": \"\xc3\xa9\"}",
        R"({"k\"ey": 1})",
        R"({"a": "open)",
        tooDeep.c_str(),
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SkimObjects(text, 2));
    }
    // An escape in a key the skim does not list is fine; one in a listed key is not.
    EXPECT_TRUE(SkimObjects(R"({"a": {"k\"ey": 1}})", 1));
    EXPECT_FALSE(SkimObjects(R"({"a": {"k\"ey": 1}})", 2));
}

}  // namespace
}  // namespace Platform
