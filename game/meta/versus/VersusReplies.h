// The versus service's replies as the menu reads them: the player record, the match record and the opponent's save.
// Each reader checks the peer's text before anything uses it and says none (with the reason logged) when it does not
// hold what it must. Plain records and static readers of the versus menu.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Mirelock::Json {
class VeskSaveJson;
}

namespace Mirelock::UI::Versus {

struct PlayerJson {
    int rank = 0;
};

struct PVPData {
    std::string battleId;
};

class VersusReplies {
public:
    /// Longest reply text read at all; a longer one is refused unread.
    static constexpr std::size_t kMaxReplyBytes = 1u << 20;
    /// Longest battle id kept.
    static constexpr std::size_t kMaxBattleIdLength = 64;

    /// {"rank": int} with 0 <= rank; other keys are ignored.
    static std::optional<PlayerJson> ReadPlayer(std::string_view text);
    /// {"battleId": text} of 1 to 64 letters, digits, '-', '_' or '.'.
    static std::optional<PVPData> ReadMatch(std::string_view text);
    /// A save document with at least one hero of its own, read as the game reads its own save.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> ReadOpponent(std::string_view text);
};

}  // namespace Mirelock::UI::Versus
