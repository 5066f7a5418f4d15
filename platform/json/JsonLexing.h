// The lexical pieces of JSON that the document reader (Json.cpp) and the skim (JsonSkim.cpp) share, so both take
// one grammar. Internal to platform/json.
#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::JsonLexing {

inline void SkipSpace(const char*& p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
}

inline bool Literal(const char*& p, const char* end, std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
    p += word.size();
    return true;
}

inline bool Digit(char c) {
    return c >= '0' && c <= '9';
}

/// Moves past a number as JSON writes it; false when none starts here. `integer`: it has no fraction or exponent.
inline bool SkipNumber(const char*& p, const char* end, bool& integer) {
    integer = true;
    if (p != end && *p == '-') ++p;
    if (p == end || !Digit(*p)) return false;
    if (*p == '0')
        ++p;
    else
        while (p != end && Digit(*p)) ++p;
    if (p != end && *p == '.') {
        integer = false;
        ++p;
        if (p == end || !Digit(*p)) return false;
        while (p != end && Digit(*p)) ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !Digit(*p)) return false;
        while (p != end && Digit(*p)) ++p;
    }
    return true;
}

}  // namespace Platform::JsonLexing
