/*
 * Steps through numbered puzzles, re-saving one per call to Next. Configure reads the settings,
 * Start copies the first number into the counter, and Next loads by that counter at once but saves
 * and advances it in a delayed callback.
 */
#include "tools/editor/AutoSaver.h"

#include "engine/core/M3FileUtils.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/core/Ref.h"
#include "platform/json/Json.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Tools {

using Quorvane::Match3::M3FileUtils;

void AutoSaver::Configure(const Platform::Json& description) {
    Platform::SceneComponent::Configure(description);
    if (!description.is_object()) return;
    // A missing key or one of the wrong type leaves the field as it was.
    if (description.contains("prefix") && description["prefix"].is_string())
        prefix = description["prefix"].get<std::string>();
    if (description.contains("startIndex") && description["startIndex"].is_number_integer())
        startIndex = description["startIndex"].get<int>();
}

void AutoSaver::Start() {
    _currentIndex = startIndex;
}

void AutoSaver::Next() {
    // A missing puzzle is logged by the level files; the board still loaded is saved again under its own name.
    M3FileUtils::LoadPuzzle(prefix + std::to_string(_currentIndex));
    Platform::Ref<AutoSaver> self(this);
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    sequence.AppendInterval(kStepSeconds);
    sequence.AppendCallback([] { Quorvane::Match3::UI::M3UIController::MarkDirty(); });
    sequence.AppendInterval(kStepSeconds);
    sequence.AppendCallback([self] {
        AutoSaver* me = self.Get();
        // With the component gone, neither the save nor the advance happens.
        if (!me) return;
        M3FileUtils::SavePuzzle(false);
        // Advancing last means a call made before this point loads the same number again.
        ++me->_currentIndex;
    });
}

}  // namespace Mirelock::Tools
