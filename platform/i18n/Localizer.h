// The localisation package: a current language and the translated text of a term ("Table/key"). The texts are
// data: one resource per language, "Localization/<language>", an object of tables, each an object of key to text.
// Process-wide; read on first use after the language is set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Localizer {
public:
    /// Loads the language's tables when it changes. A language without a resource is logged and has no terms.
    static void SetLanguage(std::string_view language);
    /// Empty until set.
    static const std::string& CurrentLanguage();

    /// The text of "Table/key" in the current language; none (logged once per term) when the term is missing.
    /// Texts come back as written: no parameter is substituted.
    static std::optional<std::string> Get(std::string_view term);
    static bool Has(std::string_view term);
    /// The table names of the current language, in file order.
    static std::vector<std::string> Tables();

    /// Forgets the language and its tables (tests, a changed data root).
    static void Reset();
};

}  // namespace Platform
