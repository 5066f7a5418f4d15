/*
 * Typed text goes from the input window through ParseDecimal to the caller's callback, which runs
 * only for a valid integer. CommitAndReload asks for the menu scene once the commit call has
 * returned.
 */
#include "tools/devmenu/DevActions.h"

#include <charconv>

#include "game/shell/Persistence.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"

namespace Mirelock::UI::DevUI {

std::optional<int> DevActions::ParseDecimal(std::string_view text) {
    std::string_view digits = text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so one plus is removed here: " +12 " is
    // trimmed to "+12", becomes "12" and gives 12.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // "+-5" and "-" stay errors: from_chars takes no sign after the one removed and needs a digit.
    const bool signed_twice = text.find('+') != std::string_view::npos && !digits.empty() && digits.front() == '-';
    // `stop` must reach the end, or "12a" would pass as 12. By now "+-5" is down to "-5", which
    // from_chars would accept, so signed_twice turns it down.
    if (digits.empty() || error != std::errc() || stop != end || signed_twice) {
        Platform::Log::Error("FormatException: Input string was not in a correct format: '" + std::string(text) + "'");
        return std::nullopt;
    }
    return value;
}

void DevActions::AskForInteger(std::function<void(int)> then) {
    Windows::OpenInputWindow([then = std::move(then)](const std::string& text) {
        // The test is on the optional, not the number, so a typed 0 still reaches `then`.
        if (const std::optional<int> n = ParseDecimal(text)) then(*n);
    });
}

void DevActions::CommitAndReload() {
    App::Json::Persistence::Commit();
    LoadMenu();
}

void DevActions::LoadMenu() {
    Platform::Engine::Instance().Scenes().LoadScene(MenuScene);
}

}  // namespace Mirelock::UI::DevUI
