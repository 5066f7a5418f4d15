/*
 * Listens to two core events while enabled: one writes a count of the board's busy tokens to the
 * log, the other supplies a random swap id. The counts need fixedUpdateChecks, which the scene
 * description can set, whereas swap ids are given regardless of it. Start leaves the component
 * enabled only in the editor.
 */
#include "engine/goals_ui/M3CoreDebugController.h"

#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/SmallHelpers.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Quorvane::Match3::Mock {

namespace {
constexpr int kSwapIdLength = 5;
constexpr int kMostMovingToName = 3;
}  // namespace

void M3CoreDebugController::Configure(const Platform::Json& description) {
    Platform::SceneComponent::Configure(description);
    if (description.is_object() && description.contains("fixedUpdateChecks") &&
        description["fixedUpdateChecks"].is_boolean())
        fixedUpdateChecks = description["fixedUpdateChecks"].get<bool>();
}

// An explicitly set core wins over the running one; the result is null when there is neither.
M3Core* M3CoreDebugController::Core() const {
    if (M3Core* set = core.Get()) return set;
    return M3Core::Instance();
}

void M3CoreDebugController::Start() {
    SetEnabled(M3Core::IsEditor());
}

void M3CoreDebugController::OnEnable() {
    _fixedToken = M3Core::FixedUpdateInitEvent.Subscribe([this] { OnFixedUpdateInit(); });
    _swapIdToken = M3Core::GenerateSwapIdEvent.Subscribe(
        [](std::string& id) { id = Utils::M3Common::RandomString(kSwapIdLength); });
}

void M3CoreDebugController::OnDisable() {
    M3Core::FixedUpdateInitEvent.Unsubscribe(_fixedToken);
    M3Core::GenerateSwapIdEvent.Unsubscribe(_swapIdToken);
    // The tokens return to zero, so no old subscription is remembered when the component is
    // enabled again.
    _fixedToken = _swapIdToken = 0;
}

void M3CoreDebugController::OnFixedUpdateInit() {
    if (!fixedUpdateChecks) return;
    M3Core* m3 = Core();
    Board* board = m3 ? m3->Board() : nullptr;
    if (!board) return;
    const int moving = board->movingTokens.Count();
    const int ready = m3->ReadyToActivateTokens.Count();
    const int pop = m3->GoingToPopAttempt.Count();
    // With two tokens moving, one ready and none to pop, the line reads "moving 2 ready 1 pop 0",
    // and the first of the two movers is then named below.
    if (moving + ready + pop > 0)
        Platform::Log::Info("moving " + std::to_string(moving) + " ready " + std::to_string(ready) + " pop " +
                            std::to_string(pop));
    if (moving >= 1 && moving <= kMostMovingToName) {
        const AbstractToken* first = *board->movingTokens.begin();
        if (first)
            Platform::Log::Info(std::string(first->TypeName()) + " " + first->Point.ToString() +
                                " id: " + std::to_string(first->id));
    }
}

}  // namespace Quorvane::Match3::Mock
