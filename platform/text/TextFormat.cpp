/*
 * Formats numbers and edits text by fixed rules that do not consult the locale. The functions keep
 * no state, so no order of calls matters. Case mapping sends text through MapCase, which decodes
 * each UTF-8 sequence, applies UpperOf or LowerOf and encodes the result again. Escaping,
 * splitting, trimming and replacing work on bytes. Bad format strings throw, while malformed UTF-8
 * and malformed percent sequences pass through unchanged.
 */
#include "platform/text/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/time/Clock.h"

namespace Platform {
namespace {

bool IsWordByte(unsigned char c) {
    // Non-ASCII bytes belong to letters of other scripts (Cyrillic), which count as word characters.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// A fixed ASCII set instead of std::isspace, whose answer depends on the C locale and which is
// undefined for negative char values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One code point in, one out, so a letter without a single-letter capital, such as U+00DF, stays
// as it is. The first match wins, which is why the exceptions stand before the ranges: U+0131
// would otherwise become U+0130 instead of 'I'.
char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign; it sits among the Latin-1 letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    // Capital and small letters alternate from here on. In this range the even code is the capital
    // (0x101 gives 0x100); in the 0x139 and 0x179 ranges it is the odd one (0x13A gives 0x139).
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // This Cyrillic block lies 80 above its capitals, not 32 like the one before: 0x451 gives
    // 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x460 && c <= 0x481) return (c & 1) ? c - 1 : c;
    if (c >= 0x48A && c <= 0x4BF) return (c & 1) ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
    if (c >= 0x4D0 && c <= 0x52F) return (c & 1) ? c - 1 : c;
    return c;
}

// Mirrors the ranges of UpperOf, so a change to one belongs in the other. It is not an exact
// inverse: UpperOf turns U+017F into 'S', but nothing here leads back to it.
char32_t LowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Must come before the range below, which would turn U+0130 into the dotless U+0131.
    if (c == 0x130) return 'i';
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c : c + 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c : c + 1;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x460 && c <= 0x481) return (c & 1) ? c : c + 1;
    if (c >= 0x48A && c <= 0x4BF) return (c & 1) ? c : c + 1;
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
    if (c >= 0x4D0 && c <= 0x52F) return (c & 1) ? c : c + 1;
    return c;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 for an invalid sequence.
size_t Decode(std::string_view text, size_t i, char32_t& cp) {
    // Where char is signed, a byte such as 0xD0 would be negative without the cast and pass the
    // ASCII test.
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t len;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the check also keeps the loop below
    // inside the text.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six low bits: D0 96 starts as 0x10 and becomes 0x10 << 6 |
        // 0x16 = 0x416.
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

// Chooses the shortest form for the code point. Its length can differ from that of the source
// letter: U+0131 takes two bytes, its capital 'I' one.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Moves on by a whole sequence, or by one byte where Decode returns 0, so the loop ends on any
// input.
template <typename Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = Decode(text, i, cp);
        if (len == 0) {  // not UTF-8: keep the byte
            out += text[i++];
            continue;
        }
        const char32_t mapped = map(cp);
        if (mapped == cp)
            out.append(text.substr(i, len));
        else
            Encode(mapped, out);
        i += len;
    }
    return out;
}

// -1 marks a character that is no hex digit; UrlUnescape tests for it before using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Takes digits and exponent from the scientific form and lays them out by hand. 22.5 arrives as
// "2.25e+01": digits "225", exponent 1, hence two integer digits and "22.5".
std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then the general layout: plain for exponents -5 < e < 9, else "d.dddE+XX".
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    const size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    const std::string_view expText = sci.substr(ePos + 1);
    // std::from_chars accepts a leading '-' but not a '+', so the plus is stepped over.
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent >= 9 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += e;
    } else if (exponent < 0) {
        out += "0.";
        // 0.05 has exponent -2, so one zero goes between the point and the digits.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            // Zeros fill the places the shortest digits leave open: 123456789 is stored as
            // 123456792 and prints as "123456790", which reads back as the same float.
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return out;
}

std::string FormatSigned(int value) {
    return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// Hours and sign are dropped, so -75 gives "01:15". Values that FromSeconds refuses, NaN and the
// infinities give "00:00" instead of an exception.
std::string FormatMinSec(float seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    Duration d;
    try {
        d = Duration::FromSeconds(static_cast<double>(seconds));
    } catch (const std::overflow_error&) {
        return "00:00";
    }
    char buf[32];  // room for any int pair, so the compiler sees no truncation
    std::snprintf(buf, sizeof buf, "%02d:%02d", std::abs(d.Minutes()), std::abs(d.Seconds()));
    return buf;
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string PadNumber(std::int64_t value, int digits) {
    // The most negative value has no positive twin in int64; unsigned subtraction from 0 wraps to
    // its correct magnitude.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(magnitude);
    if (digits > static_cast<int>(text.size())) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// One pass from left to right. Inserted texts are not scanned again, so braces inside an argument
// stay literal.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("format: unmatched '}' in \"" + std::string(format) + "\"");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("format: unmatched '{' in \"" + std::string(format) + "\"");
        const std::string_view index = format.substr(i + 1, close - i - 1);
        size_t n = 0;
        const auto r = std::from_chars(index.data(), index.data() + index.size(), n);
        // The whole text between the braces must be an index that fits: "{}", "{ 0}", "{-1}" and
        // "{0:2}" all throw.
        if (index.empty() || r.ec != std::errc() || r.ptr != index.data() + index.size())
            throw std::invalid_argument("format: bad placeholder {" + std::string(index) + "}");
        if (n >= args.size()) throw std::invalid_argument("format: no argument for {" + std::string(index) + "}");
        out += args[n];
        // Leaves i on the closing brace; the loop's own ++i steps past it.
        i = close;
    }
    return out;
}

// Capitals in a row are separated too, as each follows a word character: "HPBar" becomes "H P
// Bar".
std::string SplitCamelCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z' && i > 0 && IsWordByte(static_cast<unsigned char>(text[i - 1]))) out += ' ';
        out += c;
    }
    return out;
}

std::string ToUpperUtf8(std::string_view text) {
    return MapCase(text, UpperOf);
}
std::string ToLowerUtf8(std::string_view text) {
    return MapCase(text, LowerOf);
}

std::string UrlEscape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that both hex indexes below stay within 0..15 for bytes from 0x80 up.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// Decoded bytes are not examined again: "%2541" gives "%41", and "%2B" stays a plus even with
// plusAsSpace. An incomplete or non-hex sequence is copied as it stands.
std::string UrlUnescape(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Text without a separator gives one piece, even when it is empty, unless skipEmpty drops it.
// "a,,b" gives "a", "", "b", or "a", "b" with skipEmpty.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool skipEmpty) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        if (!(skipEmpty && text.empty())) parts.emplace_back(text);
        return parts;
    }
    for (;;) {
        const size_t at = text.find(separator);
        // With no further separator, at is npos and substr takes the rest, so the last piece is
        // stored before the loop ends.
        const std::string_view part = text.substr(0, at);
        if (!(skipEmpty && part.empty())) parts.emplace_back(part);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + separator.size());
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Tests the index, not whether out is empty, so a leading empty part keeps its separator
        // and the result splits back into the same parts.
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at 0 forever without consuming text.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (;;) {
        const size_t at = text.find(from);
        out.append(text.substr(0, at));
        if (at == std::string_view::npos) break;
        out.append(to);
        // The search resumes behind the match and does not see inserted text: replacing "aa" by
        // "b" in "aaa" gives "ba".
        text.remove_prefix(at + from.size());
    }
    return out;
}

}  // namespace Platform
