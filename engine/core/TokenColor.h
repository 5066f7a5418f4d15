// Token colour enumeration shared by the whole engine; written by member name in level documents.
// Owned by the match-3 core.
#pragma once

#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

// All means "any colour" in goals and "no colour" on pieces.
enum class TokenColor : int {
    All = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
    Purple = 4,
    Yellow = 5,
    Orange = 6,
};

PLATFORM_ENUM_NAMES(TokenColor, All, Red, Green, Blue, Purple, Yellow, Orange)

}  // namespace Quorvane::Match3
