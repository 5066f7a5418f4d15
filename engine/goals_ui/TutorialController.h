// The frame of the scripted how-to tutorials: the controller that starts the script of the loaded puzzle, the
// script base with its swap listeners, and the component that brings completed swaps to the script. The classic
// control owns one controller for its life; a script is owned by its listener object under "HowToTutorials".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BoardUIServices.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

class M3Core;

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Quorvane::Match3::Tutorials {

class InstructorController;
class FingerController;
class AbstractTutorial;

class TutorialController : public IHowToTutorials {
public:
    /// The live figures of the running script (they read as none once destroyed).
    InstructorController* Instructor() const;
    void SetInstructor(InstructorController* value);
    FingerController* Finger() const;
    void SetFinger(FingerController* value);
    Platform::SceneObject* Mask() const { return _mask.Get(); }
    void SetMask(Platform::SceneObject* value) { _mask = Platform::Ref<Platform::SceneObject>(value); }

    /// Starts the script of the loaded puzzle (exact name); any other name starts nothing. A script name the
    /// registry lacks is logged and skipped.
    void Start() override;
    /// Destroys the instructor, the finger and the mask that are still alive.
    void Clear() override;

    using ScriptMaker = std::function<std::shared_ptr<AbstractTutorial>(TutorialController&)>;
    /// The puzzle name -> script class name table, and the scripts by class name.
    static Platform::OrderedMap<std::string, std::string>& Puzzles();
    static Platform::OrderedMap<std::string, ScriptMaker>& Scripts();

private:
    Platform::Ref<InstructorController> _instructor;
    Platform::Ref<FingerController> _finger;
    Platform::Ref<Platform::SceneObject> _mask;
};

/// Brings every completed swap to its script. A scene component on the script's object under "HowToTutorials".
class HowToTutorialEventListener : public Platform::SceneComponent {
    PLATFORM_TYPE(HowToTutorialEventListener, Platform::SceneComponent,
                  "Quorvane.Match3.Tutorials.HowToTutorialEventListener")

public:
    std::function<void(AbstractToken*, AbstractToken*)> callback;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _token = 0;
};

class AbstractTutorial : public std::enable_shared_from_this<AbstractTutorial> {
public:
    using SwapListener = std::function<void(Platform::GridPoint, Platform::GridPoint)>;

    explicit AbstractTutorial(TutorialController& controller) : _controller(controller) {}
    virtual ~AbstractTutorial() = default;

    /// The script's class name: its object's name under "HowToTutorials".
    virtual std::string_view Name() const = 0;
    virtual void StartStep1() = 0;

    /// Makes the script's object under "HowToTutorials" (made when missing) with its listener, which owns the
    /// script from then on.
    void Attach();
    /// Calls a snapshot of the listeners with the two tokens' points: a listener may clear or refill the list.
    void CallOnSwapEvent(AbstractToken* a, AbstractToken* b);

    std::vector<SwapListener> OnSwapListeners;

protected:
    static M3Core* Core();
    TutorialController& _controller;
};

}  // namespace Quorvane::Match3::Tutorials
