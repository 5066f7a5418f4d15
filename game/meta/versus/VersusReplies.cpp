/*
 * Turns raw service replies into records, or into nothing when a check fails. The three readers
 * share ReadObject, which limits the length and demands a JSON object, and then test the one key
 * they depend on. Failures are logged here and come back as an empty result, so callers only need
 * to test for that.
 */
#include "game/meta/versus/VersusReplies.h"

#include <exception>
#include <limits>

#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Mirelock::UI::Versus {

namespace {

std::optional<Platform::Json> ReadObject(std::string_view text, std::string_view what) {
    // Measured before parsing, so an oversized text costs no parse: 1048576 bytes still pass, one
    // more is refused.
    if (text.size() > VersusReplies::kMaxReplyBytes) {
        Platform::Log::Warning(std::string(what) + ": the reply is too long");
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next. A valid array such as [3] is refused too, since the readers look up keys.
    Platform::Json json = Platform::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Platform::Log::Warning(std::string(what) + ": the reply is no JSON object");
        return std::nullopt;
    }
    return json;
}

// Plain ASCII ranges keep the answer independent of the locale; a byte of a multi-byte character
// fails.
bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

std::optional<PlayerJson> VersusReplies::ReadPlayer(std::string_view text) {
    auto json = ReadObject(text, "player");
    if (!json) return std::nullopt;
    auto it = json->find("rank");
    if (it == json->end() || !it->is_number_integer()) {
        Platform::Log::Warning("player: no integer \"rank\"");
        return std::nullopt;
    }
    // Read as 64 bits and checked before narrowing: 2147483647 passes, while 3000000000 is refused
    // instead of turning into some other int.
    const auto rank = it->get<std::int64_t>();
    if (rank < 0 || rank > std::numeric_limits<int>::max()) {
        Platform::Log::Warning("player: \"rank\" out of range");
        return std::nullopt;
    }
    return PlayerJson{static_cast<int>(rank)};
}

std::optional<PVPData> VersusReplies::ReadMatch(std::string_view text) {
    auto json = ReadObject(text, "match");
    if (!json) return std::nullopt;
    auto it = json->find("battleId");
    if (it == json->end() || !it->is_string()) {
        Platform::Log::Warning("match: no text \"battleId\"");
        return std::nullopt;
    }
    std::string id = it->get<std::string>();
    bool ok = !id.empty() && id.size() <= kMaxBattleIdLength;
    // Once false, ok stays false, so one bad character refuses the whole id: "a-1_b.2" passes,
    // "a/b" does not.
    for (char c : id) ok = ok && IsIdCharacter(c);
    if (!ok) {
        Platform::Log::Warning("match: the \"battleId\" is not a plain id");
        return std::nullopt;
    }
    return PVPData{std::move(id)};
}

std::shared_ptr<Mirelock::Json::VeskSaveJson> VersusReplies::ReadOpponent(std::string_view text) {
    // The game's reader repairs what it reads (a save without heroes gets the default one); an opponent must bring
    // heroes of its own.
    auto json = ReadObject(text, "opponent");
    if (!json) return nullptr;
    auto knights = json->find("knights");
    if (knights == json->end() || !knights->is_array() || knights->empty()) {
        Platform::Log::Warning("opponent: the save has no hero");
        return nullptr;
    }
    try {
        // The text is parsed a second time here; the first parse served only the checks, and the
        // game's reader takes text.
        return App::Json::Persistence::ReadSaveText(text, "opponent");
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("opponent: the reply is no save (") + e.what() + ")");
        return nullptr;
    }
}

}  // namespace Mirelock::UI::Versus
