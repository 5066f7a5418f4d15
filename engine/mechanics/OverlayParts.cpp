/*
 * Keeps an overlay's view in the token's own parts map and checks its record in the level
 * arguments. Show, Find and Remove meet only through the part key, so an overlay must use the same
 * key in all three. Record rejects bad input with an exception, while Clamp repairs it and logs a
 * warning.
 */
#include "engine/mechanics/OverlayParts.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/core/Log.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// Empty for a null token, so a message can always end with it.
std::string Where(const AbstractToken* token) {
    return token ? " (token at " + token->Point.ToString() + ")" : std::string();
}

}  // namespace

Platform::SceneObject* OverlayParts::Find(const AbstractToken& token, const std::string& key) {
    Platform::SceneObject* const* part = token.parts.get(key);
    return part ? *part : nullptr;
}

Platform::SceneObject* OverlayParts::Show(AbstractToken& token, const std::string& key,
                                          const Platform::ObjectTemplate& templ, float z) {
    // Without a template nothing is spawned, but a part already shown stays and is returned.
    if (!templ) return Find(token, key);
    AbstractToken::UpdateTokenPartView(token.parts, true, key, &token.Object(), templ, AbstractToken::SimplyRemovePart,
                                       nullptr, z);
    return Find(token, key);
}

void OverlayParts::Remove(AbstractToken& token, const std::string& key) {
    M3Core* core = M3Core::Instance();
    // With no core the pool passed on is null.
    AbstractToken::SimplyRemovePart(token.parts, key, core ? core->Pool.Get() : nullptr);
}

const JsonIntMap* OverlayArgs::Record(const JsonArgs& args, const std::string& key,
                                      std::initializer_list<std::string_view> known,
                                      std::initializer_list<std::string_view> required, const AbstractToken* token) {
    const JsonIntMap* record = args.mechArgs.get(key);
    if (!record) return nullptr;
    // Unknown names are checked before missing ones, so a misspelt field is reported under the
    // name the file uses: with "level" required, a record holding only "levle" fails on "levle".
    for (const auto& [name, value] : *record)
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw std::invalid_argument("mechArgs." + key + "." + name + ": not a value of the " + key + " record" +
                                        Where(token));
    for (std::string_view name : required)
        if (!record->contains(std::string(name)))
            throw std::invalid_argument("mechArgs." + key + "." + std::string(name) + ": missing" + Where(token));
    return record;
}

int OverlayArgs::Clamp(int level, int lower, int upper, std::string_view key, const AbstractToken* token) {
    // std::clamp needs lower <= upper, which std::max ensures: for level 3 with lower 1 and upper
    // 0 it clamps to 1..1 and gives 1.
    const int kept = std::clamp(level, lower, std::max(lower, upper));
    if (kept != level)
        Platform::Log::Warning(std::string(key) + " level " + std::to_string(level) + " is outside " +
                               std::to_string(lower) + ".." + std::to_string(upper) + "; " + std::to_string(kept) +
                               " is used" + Where(token));
    return kept;
}

}  // namespace Quorvane::Match3
