// Number and text formatting that reads the same on every machine, whatever its locale (the game's saves, level
// files and labels rely on it), and UTF-8 helpers. Owned by the platform text module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

// Shortest text that reads back as the same float: 25 -> "25", 22.5 -> "22.5", 0.1 -> "0.1",
// 1e9 -> "1E+09", 1e-5 -> "1E-05".
std::string FormatFloat(float value);
// The sign always shown: "+5", "+0", "-5".
std::string FormatSigned(int value);
// "mm:ss" of the minutes and seconds parts after rounding to the millisecond: 75.4 -> "01:15", 3661 -> "01:01".
std::string FormatMinSec(float seconds);
std::string BoolText(bool value);  // "True" / "False"
// Zero-padded to at least `digits` digits, sign in front: (63, 5) -> "00063", (-63, 5) -> "-00063".
std::string PadNumber(std::int64_t value, int digits);

// Text of one FormatArgs argument.
inline std::string ToText(std::string_view s) {
    return std::string(s);
}
inline std::string ToText(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string ToText(const std::string& s) {
    return s;
}
inline std::string ToText(bool b) {
    return BoolText(b);
}
inline std::string ToText(float f) {
    return FormatFloat(f);
}
inline std::string ToText(char c) {
    return std::string(1, c);
}
template <typename T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)&&(!std::is_same_v<T, char>)std::string ToText(T v) {
    return std::to_string(v);
}

// Replaces "{0}", "{1}", … with the texts; "{{" and "}}" are literal braces.
// A bad placeholder or a missing argument throws std::invalid_argument.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

template <typename... Args>
std::string FormatArgs(std::string_view format, const Args&... args) {
    return FormatIndexed(format, std::vector<std::string>{ToText(args)...});
}

// A space before each ASCII capital that follows a word character: "HeroCard" -> "Hero Card".
std::string SplitCamelCase(std::string_view text);
// Case mapping of UTF-8 text covering ASCII, Latin-1, Latin Extended-A and Cyrillic; other bytes unchanged.
std::string ToUpperUtf8(std::string_view text);
std::string ToLowerUtf8(std::string_view text);
// Percent-encodes every byte except the RFC 3986 unreserved set A-Z a-z 0-9 - . _ ~ (upper-case hex).
std::string UrlEscape(std::string_view text);
// Decodes %XX sequences; '+' becomes a space when `plusAsSpace` (form encoding).
std::string UrlUnescape(std::string_view text, bool plusAsSpace = false);

// Pieces between separators, empty pieces kept unless `skipEmpty`.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool skipEmpty = false);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
// Without leading and trailing ASCII whitespace.
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Every occurrence of `from` (non-empty) replaced by `to`.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

}  // namespace Platform
