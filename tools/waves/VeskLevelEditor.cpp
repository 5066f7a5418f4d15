/*
 * Starts the editor scene by restoring the map and handing over to the browser, then watches for
 * the shortcut that opens a level by number. Typed text is trimmed and parsed strictly, and only a
 * valid integer reaches the level view.
 */
#include "tools/waves/VeskLevelEditor.h"

#include <charconv>

#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewEditor.h"

namespace Mirelock::UI::VeskLevel {

using Map::EnemyPreview::EnemyPreviewEditor;
using Map::EnemyPreview::DistinctEnemies::DistinctEnemiesPreviewHandler;

void VeskLevelEditor::LoadLevel(int levelNumber) {
    if (auto* editor = Platform::Engine::Instance().FindObjectOfType<EnemyPreviewEditor>(true))
        editor->ShowEnemyPreview(levelNumber);
}

void VeskLevelEditor::LoadLevelFromText(const std::string& typed) {
    // Surrounding blanks are allowed, as an integer parse of typed text allows them.
    const std::size_t first = typed.find_first_not_of(" \t");
    // For "  12 " the first kept index is 2 and the last is 3, giving length 2. All-blank text is
    // handled apart, since substr throws when its start is npos.
    const std::string text =
        first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    int level = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, level);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // end check rejects it. A number too large for int is caught by the error code; "-3" passes,
    // as no range is checked here.
    if (text.empty() || error != std::errc() || ptr != end) {
        Platform::Log::Error("FormatException: the input string '" + text + "' was not in a correct format.");
        return;
    }
    LoadLevel(level);
}

void VeskLevelEditor::Start() {
    // The map must be set before OpenOnStart, which is given no map. Without a stored preference
    // it is map 1.
    DistinctEnemiesPreviewHandler::mapIndex = Platform::PrefsStore::GetInt(EDITOR_MAP, 1);
    if (auto* browser = Platform::Engine::Instance().FindObjectOfType<DistinctEnemiesPreviewHandler>(true))
        browser->OpenOnStart();
}

void VeskLevelEditor::Update() {
    Platform::Input& input = Platform::Engine::Instance().GetInput();
    // Shift may be held for any time, but O counts only on the frame it goes down, so one press
    // opens one window.
    if (input.GetKey(Platform::KeyCode::LeftShift) && input.GetKeyDown(Platform::KeyCode::O))
        Windows::OpenInputWindow([](const std::string& text) { LoadLevelFromText(text); });
}

}  // namespace Mirelock::UI::VeskLevel
