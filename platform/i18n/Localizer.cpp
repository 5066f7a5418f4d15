/*
 * Holds one process-wide language and a flat map of its texts, filled from a JSON resource.
 * SetLanguage replaces the whole state and loads at once; Get, Has and Tables then read it, and
 * Reset empties it. The state is shared without a lock, so the language must not change while
 * another thread reads.
 */
#include "platform/i18n/Localizer.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {
namespace {

struct Language {
    std::string name;
    std::vector<std::string> tables;
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, std::string, std::less<>> terms;  // "Table/key" to text
};

Language& Current() {
    static Language language;
    return language;
}

void Load(Language& language) {
    const std::string resource = "Localization/" + language.name;
    auto json = ResourceStore::LoadJson(resource);
    if (!json) {
        Log::Warning("Localizer: no texts for the language " + language.name + " (" + resource + ")");
        return;
    }
    if (!json->is_object()) {
        Log::Error("Localizer: " + resource + " is not an object of tables");
        return;
    }
    for (auto table = json->begin(); table != json->end(); ++table) {
        if (!table->is_object()) {
            Log::Warning("Localizer: table " + table.key() + " of " + resource + " is not an object; skipped");
            continue;
        }
        // Listed before its texts are read, so a table with no usable text still appears in
        // Tables().
        language.tables.push_back(table.key());
        for (auto term = table->begin(); term != table->end(); ++term) {
            if (!term->is_string()) {
                Log::Warning("Localizer: " + table.key() + "/" + term.key() + " is not a text; skipped");
                continue;
            }
            language.terms[table.key() + "/" + term.key()] = term->get<std::string>();
        }
    }
}

}  // namespace

void Localizer::SetLanguage(std::string_view language) {
    Language& current = Current();
    // Asking again for the current language does nothing, even after a failed load; Reset first to
    // read the resource again.
    if (current.name == language && !current.name.empty()) return;
    current = Language{std::string(language), {}, {}};
    if (!current.name.empty()) Load(current);
}

// The reference is to the shared state, so its text changes with the next SetLanguage or Reset.
const std::string& Localizer::CurrentLanguage() {
    return Current().name;
}

std::optional<std::string> Localizer::Get(std::string_view term) {
    const Language& current = Current();
    if (auto it = current.terms.find(term); it != current.terms.end()) return it->second;
    Log::WarningOnce("Localizer: no term " + std::string(term) + " in " +
                     (current.name.empty() ? std::string("(no language)") : current.name));
    return std::nullopt;
}

bool Localizer::Has(std::string_view term) {
    return Current().terms.contains(term);
}

std::vector<std::string> Localizer::Tables() {
    return Current().tables;
}

void Localizer::Reset() {
    Current() = Language{};
}

}  // namespace Platform
