/*
 * Walks the text by recursive descent with one shared cursor, _p, and records where keys and
 * values lie instead of decoding them. Run starts Object on the top brace; Value picks a routine
 * by the first byte, and Object and Array call Value again one level deeper. The first false ends
 * the whole walk. The recorded views point into the caller's text, so that text must outlive the
 * result.
 */
#include "platform/json/JsonSkim.h"

#include <cstddef>

#include "platform/json/Json.h"
#include "platform/json/JsonLexing.h"

namespace Platform {
namespace {

// Checks the text with the grammar the document reader takes on itself (so a text it passes, the reader reads the
// same way, part by part) and lists the members of the objects down to the wanted level.
class Skimmer {
public:
    Skimmer(std::string_view text, int listed, std::vector<SkimMember>& members)
        : _p(text.data()), _end(text.data() + text.size()), _listed(listed), _members(members) {}

    // Space may surround the top object, but anything else after its closing brace fails the text.
    bool Run() {
        SkipSpace();
        if (_p == _end || *_p != '{') return false;
        if (!Object(1, -1, true)) return false;
        SkipSpace();
        return _p == _end;
    }

private:
    void SkipSpace() { JsonLexing::SkipSpace(_p, _end); }
    bool Literal(std::string_view word) { return JsonLexing::Literal(_p, _end, word); }

    // `level`: the nesting of a container starting here (1: the top object). `parent` and `listing`: where the
    // members of an object starting here are listed, if at all.
    bool Value(int level, int parent, bool listing) {
        if (_p == _end) return false;
        switch (*_p) {
            case '{':
                return Object(level, parent, listing);
            case '[':
                return Array(level);
            case '"': {
                bool escaped = false;
                return String(escaped);
            }
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return Number();
        }
    }

    // Lists a parent before its children: with depth 2, {"a":{"b":1},"c":2} gives a at index 0
    // with parent -1, b at 1 with parent 0, and c at 2 with parent -1. Depth 1 leaves b out. A
    // repeated key is listed each time.
    bool Object(int level, int parent, bool listing) {
        if (level > kMaxJsonDepth) return false;
        // An object past the wanted level is still checked in full, but switches listing off for
        // everything below it.
        const bool listed = listing && level <= _listed;
        ++_p;
        SkipSpace();
        if (_p != _end && *_p == '}') {
            ++_p;
            return true;
        }
        while (true) {
            SkipSpace();
            if (_p == _end || *_p != '"') return false;
            const char* keyStart = _p + 1;
            bool escaped = false;
            if (!String(escaped)) return false;
            // The cursor is already past the closing quote, hence the minus one: for "ab" it
            // stands 3 bytes past keyStart, and the key's length is 2.
            const std::string_view key(keyStart, static_cast<std::size_t>(_p - 1 - keyStart));
            // Keys are kept as raw bytes, so one with an escape would not match its decoded form.
            if (listed && escaped) return false;
            SkipSpace();
            if (_p == _end || *_p != ':') return false;
            ++_p;
            SkipSpace();
            int index = -1;
            if (listed) {
                index = static_cast<int>(_members.size());
                _members.push_back({parent, key, {}});
            }
            const char* valueStart = _p;
            if (!Value(level + 1, index, listed)) return false;
            // Reached by index, since members pushed while the value was walked may have moved the
            // vector's storage.
            if (listed)
                _members[static_cast<std::size_t>(index)].value =
                    std::string_view(valueStart, static_cast<std::size_t>(_p - valueStart));
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == '}') {
                ++_p;
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
        }
    }

    // Elements are only checked: listing goes off here, so objects in an array cannot pass for
    // members of the top object.
    bool Array(int level) {
        if (level > kMaxJsonDepth) return false;
        ++_p;
        SkipSpace();
        if (_p != _end && *_p == ']') {
            ++_p;
            return true;
        }
        while (true) {
            SkipSpace();
            if (!Value(level + 1, -1, false)) return false;
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == ']') {
                ++_p;
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
        }
    }

    // Bytes a string cannot simply run over: the closing quote, an escape, control bytes and non-ASCII.
    static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

    // Starts on the opening quote and ends just past the closing one. It sets `escaped` but never
    // clears it, so the caller must start it at false.
    bool String(bool& escaped) {
        ++_p;
        while (true) {
            while (_p != _end && Plain(static_cast<unsigned char>(*_p))) ++_p;
            if (_p == _end) return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                // Steps onto the byte after the backslash, so an escaped quote is not taken for
                // the end of the string.
                if (++_p == _end) return false;
                switch (*_p) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't':
                        escaped = true;
                        break;
                    default:
                        return false;  // \u and anything unknown
                }
            }
            ++_p;
        }
    }

    bool Number() {
        bool integer = true;
        return JsonLexing::SkipNumber(_p, _end, integer);
    }

    const char* _p;
    const char* _end;
    int _listed;
    std::vector<SkimMember>& _members;
};

}  // namespace

std::optional<std::vector<SkimMember>> SkimObjects(std::string_view text, int depth) {
    std::vector<SkimMember> members;
    // A failed run may have listed members already; they are dropped, so callers never see a
    // partial list.
    if (!Skimmer(text, depth, members).Run()) return std::nullopt;
    return members;
}

}  // namespace Platform
