/*
 * Turns JSON text into a document in two attempts, and supplies the plain functions that the
 * record templates use to read and write values. FastReader scans the text and feeds a
 * DocumentBuilder; if it gives up, the library's parser scans the same text from the start into a
 * fresh builder, and that second run decides between a result and an error message. Both drive the
 * builder with the same calls, so a container is filled when its end call arrives. The JsonDetail
 * functions then set or check one value at a time, throwing exceptions that name the field and
 * quote the offending value.
 */
#include "platform/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/json/JsonLexing.h"

namespace Platform {

namespace {

// Thrown by DocumentBuilder::Open and caught in TryParseJson. It is not a Json::exception, so it
// needs its own catch there.
struct TooDeep {};

// Builds the same document as Json::parse, but fills each object and array once its members are known instead of
// inserting them one by one (an ordered object searches its keys on every insert and moves them as it grows).
// The library's parser drives it and reports errors exactly as its own DOM builder would.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Moves the document out, so call it once, after the whole text has been read.
    Json TakeDocument() { return std::move(_document); }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    // The text is moved from, so the caller's string holds nothing dependable afterwards;
    // FastReader clears its buffer before each reuse.
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(string_t& v) {
        // The key waits in its level until Put pairs it with the value that follows. An object
        // must be open, or the index would wrap below zero.
        _open[_depth - 1].key = std::move(v);
        return true;
    }
    bool end_object() {
        // The depth drops first, so that Put below hands the finished object to its parent. The
        // reference stays valid because closing a level does not shrink _open.
        Level& level = _open[--_depth];
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        // Sized for the worst case of no repeated keys, so the members do not move while they are
        // being added.
        members.reserve(level.members.size());
        for (auto& member : level.members) {
            const std::string& key = member.first;
            // A repeated key keeps its first place and takes the last value, as the library's parser does.
            auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
            // For {"a":1,"b":2,"a":3} the third member finds the first, which becomes 3, and the
            // result is {"a":3,"b":2}.
            if (same != members.end())
                same->second = std::move(member.second);
            else
                members.Container::emplace_back(std::move(member.first), std::move(member.second));
        }
        return Put(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Level& level = _open[--_depth];
        Json array(Json::value_t::array);
        auto& items = array.get_ref<Json::array_t&>();
        items.reserve(level.items.size());
        for (auto& item : level.items) items.push_back(std::move(item));
        return Put(std::move(array));
    }
    // A template, so the throw keeps the concrete exception type the library passes in. Throwing
    // ends the parse at the first error, which is why TryParseJson need not look at the parser's
    // return value.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        throw ex;
    }

private:
    // An object or array still open; levels are reused, so their storage is too.
    struct Level {
        // Tells Put whether the next value belongs in members, with the key, or in items.
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    // Starts a container one level down. With a bound of 64, the 64th nested container opens and
    // the 65th throws.
    bool Open(bool object) {
        if (_depth >= static_cast<std::size_t>(kMaxJsonDepth)) throw TooDeep{};
        // Growing _open may move every Level, so the reference is taken after this line.
        if (_depth == _open.size()) _open.emplace_back();
        Level& level = _open[_depth++];
        level.object = object;
        // Clearing keeps the vectors' capacity, so sibling containers at the same depth reuse the
        // storage. It also drops the moved-from values left by the last container at this depth.
        level.members.clear();
        level.items.clear();
        return true;
    }

    // Takes each finished value, scalar or container, to the innermost open container, or makes it
    // the document when none is open.
    bool Put(Json&& value) {
        if (_depth == 0) {
            _document = std::move(value);
            return true;
        }
        Level& level = _open[_depth - 1];
        if (level.object)
            level.members.emplace_back(std::move(level.key), std::move(value));
        else
            level.items.push_back(std::move(value));
        return true;
    }

    // Its size is the deepest level reached so far; _depth counts the levels in use, and entries
    // from _depth on are spare.
    std::vector<Level> _open;
    std::size_t _depth = 0;
    Json _document;
};

// Reads well-formed JSON straight into a document, several times faster than the library's character-by-character
// lexer (the sprite catalogue alone is most of a headless start-up's parsing). It gives up, and the library's
// parser reads the text instead, on anything it does not take on itself: a syntax error, a \u escape, a number
// out of range, a nesting deeper than the bound, a byte order mark. So errors and rare forms come out exactly as the
// library's.
class FastReader {
public:
    // Keeps pointers into the text and a reference to the builder, so both must outlive the
    // reader.
    FastReader(std::string_view text, DocumentBuilder& builder)
        : _p(text.data()), _end(text.data() + text.size()), _builder(builder) {}

    // True means the whole text was one value. Anything but whitespace after it, as in "1 2",
    // gives false, and the builder may then hold a partial document that must be dropped.
    bool Read() {
        SkipSpace();
        if (!Value(0)) return false;
        SkipSpace();
        return _p == _end;
    }

private:
    static constexpr int kMaxDepth = kMaxJsonDepth;

    void SkipSpace() { JsonLexing::SkipSpace(_p, _end); }
    bool Literal(std::string_view word) { return JsonLexing::Literal(_p, _end, word); }

    // Chooses the reader by the first byte. `depth` is the number of containers already open, so
    // it stays in step with the builder's _depth.
    bool Value(int depth) {
        if (_p == _end) return false;
        switch (*_p) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1);
            case '"': {
                // String appends to its argument, so leftovers from an earlier string must go
                // first.
                _text.clear();
                return String(_text) && _builder.string(_text);
            }
            case 't':
                return Literal("true") && _builder.boolean(true);
            case 'f':
                return Literal("false") && _builder.boolean(false);
            case 'n':
                return Literal("null") && _builder.null();
            default:
                // Every other byte lands here, including stray punctuation and a closing bracket;
                // Number refuses what is not a digit or a minus sign.
                return Number();
        }
    }

    bool Object(int depth) {
        // Checked before start_object, so the builder's TooDeep is not thrown on this path. The
        // library's run meets the same bound and raises it.
        if (depth > kMaxDepth) return false;
        ++_p;
        _builder.start_object(0);
        SkipSpace();
        if (_p != _end && *_p == '}') {
            ++_p;
            return _builder.end_object();
        }
        while (true) {
            SkipSpace();
            // A key is required after each comma too, so {"a":1,} fails here on the closing brace.
            if (_p == _end || *_p != '"') return false;
            _text.clear();
            if (!String(_text)) return false;
            // The builder takes the key before the value is read, which lets both share _text.
            _builder.key(_text);
            SkipSpace();
            if (_p == _end || *_p != ':') return false;
            ++_p;
            SkipSpace();
            if (!Value(depth)) return false;
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == '}') {
                ++_p;
                return _builder.end_object();
            }
            if (*_p != ',') return false;
            ++_p;
        }
    }

    bool Array(int depth) {
        if (depth > kMaxDepth) return false;
        ++_p;
        _builder.start_array(0);
        SkipSpace();
        if (_p != _end && *_p == ']') {
            ++_p;
            return _builder.end_array();
        }
        while (true) {
            SkipSpace();
            // After a comma a value must follow: in [1,] the closing bracket reaches Number, which
            // returns false.
            if (!Value(depth)) return false;
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == ']') {
                ++_p;
                return _builder.end_array();
            }
            if (*_p != ',') return false;
            ++_p;
        }
    }

    static bool Between(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

    // One well-formed UTF-8 sequence (the ranges the library accepts) starting at a byte of 0x80 or more.
    bool Utf8Sequence() {
        // The caller has seen at least one byte, so b(0) can be read; each branch checks the
        // length before touching later bytes.
        const auto left = _end - _p;
        const auto b = [&](int i) { return static_cast<unsigned char>(_p[i]); };
        const unsigned char c = b(0);
        int n = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. They
        // end in the final else, as do stray continuation bytes.
        if (Between(c, 0xC2, 0xDF)) {
            n = 2;
            if (left < 2 || !Between(b(1), 0x80, 0xBF)) return false;
        } else if (Between(c, 0xE0, 0xEF)) {
            n = 3;
            if (left < 3) return false;
            // After 0xE0 the higher lower bound shuts out overlong forms, and after 0xED the lower
            // upper bound shuts out the surrogates U+D800 to U+DFFF.
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (!Between(b(1), lo, hi) || !Between(b(2), 0x80, 0xBF)) return false;
        } else if (Between(c, 0xF0, 0xF4)) {
            n = 4;
            if (left < 4) return false;
            // 0xF0 needs 0x90 or more to avoid overlong forms; 0xF4 stops at 0x8F, which caps code
            // points at U+10FFFF.
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!Between(b(1), lo, hi) || !Between(b(2), 0x80, 0xBF) || !Between(b(3), 0x80, 0xBF)) return false;
        } else {
            return false;
        }
        _p += n;
        return true;
    }

    // Starts on the opening quote and ends past the closing one. Plain stretches are copied in one
    // piece: a\nb in the text appends "a", then a newline, then "b".
    bool String(std::string& out) {
        ++_p;
        const char* run = _p;
        while (true) {
            if (_p == _end) return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                out.append(run, _p);
                ++_p;
                return true;
            }
            // JSON requires control characters to be escaped, so a raw newline or tab inside a
            // string is refused.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence()) return false;
                continue;
            }
            if (c != '\\') {
                ++_p;
                continue;
            }
            out.append(run, _p);
            if (++_p == _end) return false;
            switch (*_p) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // \u and anything unknown go to the library
            }
            // The next plain stretch begins after the escape letter, so neither the backslash nor
            // the letter is copied.
            run = ++_p;
        }
    }

    bool Number() {
        const char* start = _p;
        bool integer = true;
        // Checks the JSON grammar and finds the end before from_chars converts. "01" stops after
        // the 0, and the leftover 1 then makes the caller fail.
        if (!JsonLexing::SkipNumber(_p, _end, integer)) return false;
        if (integer) {
            // As the library: negative numbers are signed, the others unsigned.
            if (*start == '-') {
                std::int64_t v = 0;
                const auto r = std::from_chars(start, _p, v);
                if (r.ec != std::errc() || r.ptr != _p) return false;
                return _builder.number_integer(v);
            } else {
                std::uint64_t v = 0;
                const auto r = std::from_chars(start, _p, v);
                // 18446744073709551616 is one past the largest uint64, so it fails here and is
                // left to the library, which reads it as a double.
                if (r.ec != std::errc() || r.ptr != _p) return false;
                return _builder.number_unsigned(v);
            }
        }
        double v = 0;
        const auto r = std::from_chars(start, _p, v);
        if (r.ec != std::errc() || r.ptr != _p || !std::isfinite(v)) return false;
        // The builder ignores the second argument; _text is passed just to fill the parameter.
        return _builder.number_float(v, _text);
    }

    const char* _p;
    const char* _end;
    DocumentBuilder& _builder;
    std::string _text;  // the string being read, reused
};

}  // namespace

// `error` is written only when parsing fails; on success it keeps what the caller had in it.
std::optional<Json> TryParseJson(std::string_view text, std::string& error) {
    {
        // This builder has its own scope because a failed fast attempt leaves half-built levels
        // behind; the library's run needs an empty one.
        DocumentBuilder builder;
        if (FastReader(text, builder).Read()) return builder.TakeDocument();
    }
    try {
        DocumentBuilder builder;
        Json::sax_parse(text.begin(), text.end(), &builder);
        return builder.TakeDocument();
    } catch (const Json::exception& e) {
        // A syntax error, or a number no double holds ("1e400").
        error = e.what();
        // nlohmann's messages start with their exception id in brackets.
        if (!error.empty() && error.front() == '[')
            if (const auto close = error.find("] "); close != std::string::npos) error.erase(0, close + 2);
    } catch (const TooDeep&) {
        error = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    }
    return std::nullopt;
}

// The text "null" parses to an optional that holds a null value, so callers must test the optional
// itself to detect failure.
std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
    std::string error;
    auto parsed = TryParseJson(text, error);
    if (!parsed) Log::Error("Malformed JSON in " + std::string(source) + ": " + error);
    return parsed;
}

std::string DumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace JsonDetail {
namespace {

// The longest value text, in bytes, that an error message quotes.
constexpr std::size_t kDescribed = 40;

// The compact text of `j` as far as `out` reaches `limit` characters; the rest of a long or deep value is never
// walked, so a huge bad value costs no more than a small one.
void DescribeInto(const Json& j, std::string& out, std::size_t limit) {
    if (out.size() >= limit) return;
    // Cuts a string before dumping it, so a huge one is not escaped in full. A UTF-8 sequence
    // split by the cut is replaced by DumpCompact instead of throwing.
    auto text = [&](std::string_view s) { out += DumpCompact(Json(std::string(s.substr(0, limit)))); };
    if (j.is_array()) {
        out += '[';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            DescribeInto(*it, out, limit);
        }
        // Also added when the loop stopped early; by then the text is over Describe's length, so
        // the bracket is trimmed away with the tail.
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            text(it.key());
            out += ':';
            DescribeInto(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_string()) {
        text(j.get_ref<const std::string&>());
    } else {
        out += DumpCompact(j);
    }
}

std::string Describe(const Json& j) {
    std::string text;
    // One more than is shown, so a text cut short is longer than 40 and can be told from one of
    // exactly 40. The next line then keeps 37 characters and adds three dots.
    DescribeInto(j, text, kDescribed + 1);
    if (text.size() > kDescribed) text = text.substr(0, kDescribed - 3) + "...";
    return text;
}

// Gives messages such as: width: expected an integer, got "ten". Wrong kinds use
// std::invalid_argument, while ThrowRange uses std::out_of_range, so callers can tell them apart.
[[noreturn]] void ThrowType(std::string_view name, std::string_view expected, const Json& got) {
    throw std::invalid_argument(std::string(name) + ": expected " + std::string(expected) + ", got " + Describe(got));
}

[[noreturn]] void ThrowRange(std::string_view name, const Json& got) {
    throw std::out_of_range(std::string(name) + ": value out of range " + Describe(got));
}

}  // namespace

// This and the small functions below let the templates in JsonRecord.h handle a Json that is
// merely forward-declared there.
void SetNull(Json& j) {
    j = nullptr;
}
bool IsNull(const Json& j) {
    return j.is_null();
}
bool IsString(const Json& j) {
    return j.is_string();
}
bool IsNumber(const Json& j) {
    return j.is_number();
}

void SetBool(Json& j, bool v) {
    j = v;
}

bool GetBool(const Json& j, std::string_view name) {
    // Nothing is converted: 1, "true" and null all throw.
    if (!j.is_boolean()) ThrowType(name, "a boolean", j);
    return j.get<bool>();
}

void SetInt(Json& j, std::int64_t v) {
    j = v;
}
void SetUInt(Json& j, std::uint64_t v) {
    j = v;
}

// Accepts each way an integer may be stored: parsing makes non-negative numbers unsigned, while
// SetInt stores signed ones. `min` and `max` are inclusive and normally the limits of the target
// type.
std::int64_t GetInt(const Json& j, std::string_view name, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    // Must come before the is_number_integer test, which is also true for unsigned values.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared as unsigned before narrowing, so a value of 2^63 or more cannot turn negative.
        // This relies on `max` not being negative.
        if (u > static_cast<std::uint64_t>(max)) ThrowRange(name, j);
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // 3.0 reads as 3; a fraction is not an integer.
        const double d = j.get<double>();
        // 2.5 is refused here, and so is NaN, which is unequal to itself. Infinity passes and is
        // stopped by the range check.
        if (d != std::trunc(d)) ThrowType(name, "an integer", j);
        // The bounds are -2^63 and 2^63. The lower one fits an int64 and the upper does not, hence
        // < and >=; converting a double outside them would be undefined.
        if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) ThrowRange(name, j);
        v = static_cast<std::int64_t>(d);
    } else {
        ThrowType(name, "an integer", j);
    }
    if (v < min || v > max) ThrowRange(name, j);
    return v;
}

std::uint64_t GetUInt(const Json& j, std::string_view name, std::uint64_t max) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > max) ThrowRange(name, j);
        return u;
    }
    // Signed and floating values go through GetInt, whose minimum of 0 turns -1 into a range error
    // and which still accepts 3.0 as 3.
    const std::int64_t v = GetInt(j, name, 0, std::numeric_limits<std::int64_t>::max());
    if (static_cast<std::uint64_t>(v) > max) ThrowRange(name, j);
    return static_cast<std::uint64_t>(v);
}

void SetFloat(Json& j, float v) {
    // JSON has no text for NaN or infinity, so they are stored as null.
    if (!std::isfinite(v)) {
        j = nullptr;
        return;
    }
    // The shortest text that reads back as the same float decides the form: "25" stays an integer,
    // "22.5" becomes the double nearest that text, which prints back the same way.
    char buf[32];
    // to_chars writes no terminating null, so the view below takes its length from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    if (text.find_first_of(".e") == std::string_view::npos) {
        std::int64_t i = 0;
        const auto ir = std::from_chars(text.data(), text.data() + text.size(), i);
        // Digits that do not fit an int64 fail this test and go on to the double below.
        if (ir.ec == std::errc() && ir.ptr == text.data() + text.size()) {
            j = i;
            return;
        }
    }
    // Going through the text keeps 0.1f as 0.1; a direct cast to double would print as
    // 0.10000000149011612.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    j = d;
}

float GetFloat(const Json& j, std::string_view name) {
    if (!j.is_number()) ThrowType(name, "a number", j);
    return static_cast<float>(j.get<double>());
}

void SetDouble(Json& j, double v) {
    // 3.0 is stored as the integer 3. Below 1e15 a whole double converts to int64 exactly; larger,
    // fractional and non-finite values stay doubles.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        j = static_cast<std::int64_t>(v);
    else
        j = v;
}

double GetDouble(const Json& j, std::string_view name) {
    if (!j.is_number()) ThrowType(name, "a number", j);
    return j.get<double>();
}

void SetString(Json& j, std::string_view v) {
    j = std::string(v);
}

std::string GetString(const Json& j, std::string_view name) {
    // Callers that must refuse null, such as the enum and date branches of JsonCodec::Read, test
    // IsString first.
    if (j.is_null()) return {};
    if (!j.is_string()) ThrowType(name, "a string", j);
    return j.get<std::string>();
}

// Called before any element is added, so an empty collection is written as [] and not as null.
void SetArray(Json& j) {
    j = Json::array();
}

// Adds a null slot for the caller to fill. The next Append may move the elements, so fill the slot
// before appending again.
Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

// The visitor is a plain function pointer with a context, through which the Elements template
// passes its callable. Null is not an array and throws, so the codecs check for it beforehand.
void ForEachElement(const Json& j, std::string_view name, ElementVisitor visit, void* context) {
    if (!j.is_array()) ThrowType(name, "an array", j);
    for (const auto& e : j) visit(context, e);
}

void SetObject(Json& j) {
    j = Json::object();
}

// Creates the key with a null value if it is absent, otherwise returns the existing one, so
// writing a name twice leaves one key with the later value. Adding another key may invalidate the
// reference.
Json& Member(Json& object, std::string_view key) {
    return object[std::string(key)];
}

// Visits in the object's insertion order. The key is a view into the document, so a visitor that
// keeps it must copy it.
void ForEachMember(const Json& j, std::string_view name, MemberVisitor visit, void* context) {
    if (!j.is_object()) ThrowType(name, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) visit(context, it.key(), it.value());
}

void Copy(Json& to, const Json& from) {
    to = from;
}

// The same exception type as ParseEnum's, so a value that is not a string and an unknown name can
// be caught together.
void ThrowEnum(std::string_view name, const Json& got) {
    throw std::out_of_range(std::string(name) + ": expected a member name, got " + Describe(got));
}

// Reached from KeyFromText when an integer key does not convert in full, such as "12x", or is out
// of range for its type.
void ThrowKey(std::string_view name, std::string_view key) {
    throw std::out_of_range(std::string(name) + ": bad map key \"" + std::string(key) + "\"");
}

// Makes the file-local ThrowType reachable from the header's templates.
void ThrowText(std::string_view name, std::string_view expected, const Json& got) {
    ThrowType(name, expected, got);
}

std::string WriteText(const std::function<void(Json&)>& write) {
    Json j;
    write(j);
    return DumpCompact(j);
}

// False means malformed text, in which case `read` is not called. Exceptions thrown by `read` pass
// through to the caller.
bool ReadText(std::string_view text, std::string_view source, const std::function<void(const Json&)>& read) {
    auto j = ParseJson(text, source);
    if (!j) return false;
    read(*j);
    return true;
}

// Hands the document straight from writer to reader without making text, so nothing is dumped or
// parsed and the values keep the number types the writer gave them.
void RoundTrip(const std::function<void(Json&)>& write, const std::function<void(const Json&)>& read) {
    Json j;
    write(j);
    read(j);
}

}  // namespace JsonDetail
}  // namespace Platform
