// The board's text lookup, and the built-in table the battle gives the core.
// Owned by the match-3 core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/OrderedMap.h"

namespace Quorvane::Match3 {

class ILocalizationProvider {
public:
    virtual ~ILocalizationProvider() = default;
    // None for a key the provider lacks.
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
};

class MockLocalizationProvider : public ILocalizationProvider {
public:
    Platform::OrderedMap<std::string, std::string> strings;

    MockLocalizationProvider();
    std::optional<std::string> Get(std::string_view key) const override;
};

}  // namespace Quorvane::Match3
