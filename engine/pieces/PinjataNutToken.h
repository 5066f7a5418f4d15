// Token emission: ready plain tokens of the board turned into pieces that fly in from a source cell (the pinata's
// candies, the rubber duck's prize). Owned by the board pieces; stateless. The pinata piece itself comes later.
#pragma once

#include <string>
#include <vector>

namespace Quorvane::Match3 {

class AbstractToken;
struct JsonToken;

class PinjataNutToken {
public:
    PinjataNutToken() = delete;

    /// The plain tokens that are free and not moving, in the board's order.
    static std::vector<AbstractToken*> ListOfReadySimpleTokens();
    /// Up to `max` (at least 1) random ready plain tokens become `tokenName` pieces made from `jsonToken` (or, without
    /// one, a colour piece takes the source's colour); each flies from the source's cell to its own.
    static void EmitToken(const std::string& tokenName, AbstractToken* source, int max, const JsonToken* jsonToken);
};

}  // namespace Quorvane::Match3
