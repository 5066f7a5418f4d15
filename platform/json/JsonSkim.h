// Where the members of a JSON text's objects lie, found in one pass that checks the whole text without building a
// document: for big files of which a run reads little (the sprite catalogue). Free functions; no state.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Platform {

struct SkimMember {
    int parent = -1;         // index of the member whose object holds this one; -1: a member of the top object
    std::string_view key;    // as written, without the quotes
    std::string_view value;  // the value's whole text
};

/// The members of the top object and of the objects inside it down to `depth` levels (1: the top object's own
/// members only), in document order. None when the top value is not an object or the text is not plain JSON:
/// malformed, an escape sequence in a listed key, a \u escape or a byte outside ASCII anywhere, or nested
/// deeper than kMaxJsonDepth. Callers then read the text with ParseJson, which names the fault.
std::optional<std::vector<SkimMember>> SkimObjects(std::string_view text, int depth);

}  // namespace Platform
