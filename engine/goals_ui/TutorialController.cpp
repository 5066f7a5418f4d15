/*
 * Starts the tutorial script registered for the loaded puzzle and feeds it completed swaps. Start
 * maps the puzzle name to a script name and that name to a maker, then attaches the new script and
 * runs its first step. Attach gives the script a scene object whose listener subscribes to the
 * core's swap event while enabled; each swap then passes through the callback to CallOnSwapEvent
 * and on to the script's own listeners as grid points. Both tables are static, so controllers
 * share them, and they must be filled before Start.
 */
#include "engine/goals_ui/TutorialController.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/TutorialFigures.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace Quorvane::Match3::Tutorials {

namespace {
constexpr const char* kTutorialsRoot = "HowToTutorials";

// The engine is checked too, so a call made after the engine has gone does nothing.
void DestroyIfAlive(Platform::SceneObject* obj) {
    if (obj && Platform::Engine::Exists()) Platform::Engine::Instance().Destroy(obj);
}
}  // namespace

// ---- controller ------------------------------------------------------------------------------------------------

InstructorController* TutorialController::Instructor() const {
    return _instructor.Get();
}

void TutorialController::SetInstructor(InstructorController* value) {
    _instructor = Platform::Ref<InstructorController>(value);
}

FingerController* TutorialController::Finger() const {
    return _finger.Get();
}

void TutorialController::SetFinger(FingerController* value) {
    _finger = Platform::Ref<FingerController>(value);
}

Platform::OrderedMap<std::string, std::string>& TutorialController::Puzzles() {
    static Platform::OrderedMap<std::string, std::string> puzzles;
    return puzzles;
}

Platform::OrderedMap<std::string, TutorialController::ScriptMaker>& TutorialController::Scripts() {
    static Platform::OrderedMap<std::string, ScriptMaker> scripts;
    return scripts;
}

void TutorialController::Start() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    const std::string* script = Puzzles().get(core->puzzleName);
    if (!script) return;
    const ScriptMaker* maker = Scripts().get(*script);
    // An entry can exist yet hold an empty function, and calling that would throw
    // std::bad_function_call.
    if (!maker || !*maker) {
        Platform::Log::Warning("How-to tutorial of " + core->puzzleName + ": no script named " + *script);
        return;
    }
    std::shared_ptr<AbstractTutorial> tutorial = (*maker)(*this);
    if (!tutorial) return;
    // Attach must come first: it hands ownership to the listener, while the local pointer here
    // lasts only until Start returns. It also calls shared_from_this, so the maker must return a
    // script already held by a shared_ptr.
    tutorial->Attach();
    tutorial->StartStep1();
}

void TutorialController::Clear() {
    if (InstructorController* instructor = Instructor()) DestroyIfAlive(&instructor->Object());
    if (FingerController* finger = Finger()) DestroyIfAlive(&finger->Object());
    DestroyIfAlive(Mask());
}

// ---- listener --------------------------------------------------------------------------------------------------

void HowToTutorialEventListener::OnEnable() {
    // A nonzero token means already subscribed; a second subscription would deliver each swap
    // twice and lose the first token.
    if (_token != 0) return;
    _token = M3Core::SwapCompleteEvent.Subscribe(
        [self = Platform::Ref<HowToTutorialEventListener>(this)](AbstractToken* a, AbstractToken* b) {
            if (HowToTutorialEventListener* listener = self.Get(); listener && listener->callback)
                listener->callback(a, b);
        });
}

void HowToTutorialEventListener::OnDisable() {
    M3Core::SwapCompleteEvent.Unsubscribe(_token);
    // Zero marks the listener as unsubscribed, which lets the next OnEnable subscribe again.
    _token = 0;
}

// ---- script base -----------------------------------------------------------------------------------------------

M3Core* AbstractTutorial::Core() {
    return M3Core::Instance();
}

void AbstractTutorial::Attach() {
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* root = engine.Find(kTutorialsRoot);
    if (!root) root = engine.CreateObject(kTutorialsRoot);
    Platform::SceneObject* own = engine.CreateObject(std::string(Name()), root);
    auto* listener = own->AddComponent<HowToTutorialEventListener>();
    // The captured shared_ptr is what keeps the script alive, for as long as the listener holds
    // this callback.
    listener->callback = [self = shared_from_this()](AbstractToken* a, AbstractToken* b) {
        self->CallOnSwapEvent(a, b);
    };
}

void AbstractTutorial::CallOnSwapEvent(AbstractToken* a, AbstractToken* b) {
    const std::vector<SwapListener> snapshot = OnSwapListeners;
    // Points are read once, before any listener runs, so later listeners get the same values even
    // if an earlier one moves or destroys a token. A null token gives a default GridPoint.
    const Platform::GridPoint pa = a ? a->Point : Platform::GridPoint{};
    const Platform::GridPoint pb = b ? b->Point : Platform::GridPoint{};
    for (const SwapListener& listener : snapshot)
        if (listener) listener(pa, pb);
}

}  // namespace Quorvane::Match3::Tutorials
