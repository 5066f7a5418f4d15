/*
 * Plays the how-to tutorials from a table: one row per puzzle gives the instructor's look and
 * text, the two cells to swap, the mask and the kind of second step. Registration ties each puzzle
 * to a script name and each name to a maker. The constructor spawns the figures and hands them to
 * the controller; step 1 limits play to the row's pair, and swapping it leads to step 2 or, for
 * rows without one, straight to the final step. Steps share the controller's figures and the
 * core's AllowedPoints and allowChecks, so each step must undo what the one before it left behind.
 */
#include "engine/goals_ui/HowToTutorials.h"

#include <array>
#include <memory>

#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "engine/goals_ui/TutorialFigures.h"
#include "platform/core/Log.h"
#include "platform/draw/MaskRect.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Tutorials {

namespace {

using Look = HowToScript::Look;
using Mask = HowToScript::Mask;
using Second = HowToScript::Second;
using Platform::GridPoint;
using Platform::Vec2;
using Platform::Vec3;

// clang-format off
constexpr std::array<HowToScript, 9> kScripts{{
    {"LearnHowToMatch3", "puzzle-1", Look::Default, {0, 1165, 0}, false, "learn_match3_1", {4, 3}, {3, 3},
     Mask::None, {}, Second::Text, "learn_match3_2", Look::Winking, {}, false},
    {"LearnHowToUseBombs", "puzzle-2", Look::Default, {0, 1234, 0}, false, "learn_bombs_1", {4, 3}, {3, 3},
     Mask::Sized, {345, 575}, Second::Bomb, "learn_bombs_2", Look::Winking, {3, 1}, true},
    {"LearnHowToUseCrystal", "puzzle-3", Look::Default, {0, 1245, 0}, false, "learn_crystal", {4, 5}, {4, 4},
     Mask::TemplateSize, {}, Second::None, "", Look::Default, {}, false},
    {"LearnHowToUseHugeBombs", "puzzle-4", Look::Default, {4, 992, 0}, true, "learn_huge_bomb_1", {4, 4}, {4, 3},
     Mask::Sized, {575, 575}, Second::Bomb, "learn_huge_bomb_2", Look::Winking, {4, 1}, false},
    {"LearnAboutSnowAndBlackies", "puzzle-5", Look::Default, {0, 1278, 0}, false, "learn_snow_1", {2, 5}, {2, 4},
     Mask::None, {}, Second::Text, "learn_snow_2", Look::Worried, {}, false},
    {"LearnHowToBreakChains", "puzzle-10", Look::Default, {0, 1278, 0}, false, "learn_chains", {7, 5}, {6, 5},
     Mask::TemplateSize, {}, Second::None, "", Look::Default, {}, false},
    {"LearnAboutSilverTiles", "puzzle-16", Look::Default, {0, 800, 0}, false, "learn_silver_tiles", {3, 10}, {3, 9},
     Mask::TemplateSize, {}, Second::None, "", Look::Default, {}, false},
    {"LearnAboutGuns", "puzzle-20", Look::Winking, {0, 268, 0}, false, "learn_guns", {8, 11}, {7, 11},
     Mask::Sized, {575, 1725}, Second::None, "", Look::Default, {}, false},
    {"LearnAboutEggs", "puzzle-87", Look::Penguin, {0, 235, 0}, false, "learn_eggs_1", {3, 7}, {3, 6},
     Mask::Sized, {575, 575}, Second::Touch, "learn_eggs_2", Look::Default, {}, false},
}};
// clang-format on

// The bomb step lets the player touch the bomb and three of its neighbours; the cell south of it stays closed.
constexpr std::array<GridPoint, 4> kAroundBomb{GridPoint{0, 0}, GridPoint::N, GridPoint::W, GridPoint::E};

// The result refers into the static table, so it stays valid for the whole run. An unknown name
// throws std::out_of_range, which means a class listed without a row of the same name fails when
// it is constructed, not when it is compiled.
const HowToScript& ScriptNamed(std::string_view name) {
    for (const HowToScript& script : kScripts)
        if (script.name == name) return script;
    throw std::out_of_range("name: no how-to script " + std::string(name));
}

template <class T>
T* Spawn(const Platform::ObjectTemplate& templ) {
    // An empty template gives null without a warning; only a spawned object that lacks the
    // component is logged. Callers must accept null in both cases.
    if (!templ) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(templ);
    T* component = obj ? obj->GetComponent<T>() : nullptr;
    if (!component && obj) Platform::Log::Warning("The tutorial template " + templ.Name() + " lacks its component");
    return component;
}

// The figure's own moves and resizes stop with it (they carry its node as target or id).
void Destroy(Platform::SceneObject* obj) {
    // Null and already doomed objects are passed over, so steps may ask for a figure's removal
    // without tracking whether an earlier step did so.
    if (!obj || obj->IsPendingDestroy()) return;
    Platform::Engine& engine = Platform::Engine::Instance();
    engine.Tweens().Kill(&obj->Node(), false);
    engine.Destroy(obj);
}

template <class T>
TutorialController::ScriptMaker MakerOf() {
    // The script has to be owned by a shared_ptr, because its steps call weak_from_this for their
    // listeners; an instance made any other way would get listeners that do nothing.
    return [](TutorialController& controller) -> std::shared_ptr<AbstractTutorial> {
        return std::make_shared<T>(controller);
    };
}

}  // namespace

// The class name is turned into the string that finds its row, so the two must match exactly:
// LearnAboutEggs looks up "LearnAboutEggs".
#define QUORVANE_HOW_TO(Name) \
    Name::Name(TutorialController& controller) : HowToTutorial(controller, ScriptNamed(#Name)) {}
QUORVANE_HOW_TO_SCRIPTS(QUORVANE_HOW_TO)
#undef QUORVANE_HOW_TO

void RegisterHowToTutorials() {
    auto& puzzles = TutorialController::Puzzles();
    auto& scripts = TutorialController::Scripts();
    // Two lookups lead to a script: "puzzle-1" gives "LearnHowToMatch3", and that name gives its
    // maker. Registering again overwrites the same keys instead of adding entries.
    for (const HowToScript& script : kScripts)
        puzzles.insert_or_assign(std::string(script.puzzle), std::string(script.name));
#define QUORVANE_HOW_TO(Name) scripts.insert_or_assign(#Name, MakerOf<Name>());
    QUORVANE_HOW_TO_SCRIPTS(QUORVANE_HOW_TO)
#undef QUORVANE_HOW_TO
}

// ---- the family ------------------------------------------------------------------------------------------------

HowToTutorial::HowToTutorial(TutorialController& controller, const HowToScript& script)
    : AbstractTutorial(controller), _script(script) {
    // Without the templates the script still exists and still limits the swaps; the steps test
    // each figure for null before using it.
    InstructorMechanicNode* node = InstructorMechanicNode::Instance();
    if (!node) {
        Platform::Log::Warning("How-to tutorial " + std::string(script.name) + ": no instructor templates");
        return;
    }
    controller.SetInstructor(Spawn<InstructorController>(node->instructorBlock));
    controller.SetFinger(Spawn<FingerController>(node->instructorFinger));
    controller.SetMask(node->instructorMask ? Platform::Engine::Instance().Instantiate(node->instructorMask) : nullptr);
}

void HowToTutorial::SetLook(Look look) {
    InstructorController* instructor = _controller.Instructor();
    if (!instructor) return;
    switch (look) {
        case Look::Winking:
            instructor->SetWinking();
            break;
        case Look::Worried:
            instructor->SetWorried();
            break;
        case Look::Penguin:
            instructor->SetPenguin();
            break;
        // Default changes nothing, so the instructor keeps the look it already has.
        case Look::Default:
            break;
    }
}

void HowToTutorial::ResizeMask(Vec2 size, float duration) {
    Platform::MaskRect* mask = _mask.Get();
    // _mask is set in step 1 and only for rows whose mask isn't None, so for the others this does
    // nothing.
    if (!mask) return;
    Platform::Ref<Platform::MaskRect> ref(mask);
    // The mask can be destroyed while the tween runs, so both functions hold a Ref and test it on
    // each call. The tween's id is the node of the controller's mask object, the same key that
    // Destroy kills by, because the MaskRect may sit on a child of that object.
    Platform::Tweens::To([ref] { return ref ? ref->Size() : Vec2{}; },
                         [ref](Vec2 value) {
                             if (Platform::MaskRect* m = ref.Get()) m->SetSize(value);
                         },
                         size, duration)
        .SetLink(mask)
        .SetId(_controller.Mask() ? &_controller.Mask()->Node() : nullptr);
}

void HowToTutorial::StartStep1() {
    M3Core* core = Core();
    if (!core) return;
    if (InstructorController* instructor = _controller.Instructor()) {
        SetLook(_script.look);
        if (_script.moveThere)
            Platform::DOMove(instructor->Node(), _script.position, 0.0f);
        else
            instructor->SetPosition(_script.position);
        instructor->SetText(_script.text);
    }
    if (Platform::SceneObject* mask = _controller.Mask()) {
        // The mask is centred on the cell the piece is swapped into, not the one it starts from.
        // TemplateSize keeps the size it was made with, while Sized grows or shrinks it over one
        // second.
        mask->Node().SetPosition(CellWorldPosition(_script.to));
        if (_script.mask != Mask::None) {
            _mask = Platform::Ref<Platform::MaskRect>(mask->GetComponentInChildren<Platform::MaskRect>(true));
            if (_script.mask == Mask::Sized) ResizeMask(_script.maskSize, 1.0f);
        }
    }
    // This stays off for the whole first step; step 2 turns it on again, or the final step does
    // for rows without a second step.
    core->allowChecks = false;
    if (FingerController* finger = _controller.Finger()) finger->Move(_script.from, _script.to);
    // Points from earlier use are dropped first, so only the pair remains: for LearnHowToMatch3
    // that is (4, 3) and (3, 3).
    core->AllowedPoints.Clear();
    core->AllowedPoints.Add(_script.from);
    core->AllowedPoints.Add(_script.to);
    // The listener holds the script weakly, so being stored doesn't keep the script alive, and a
    // call after the script has gone finds nothing to lock and returns.
    std::weak_ptr<AbstractTutorial> self = weak_from_this();
    OnSwapListeners.push_back([self](GridPoint p1, GridPoint p2) {
        if (auto script = std::static_pointer_cast<HowToTutorial>(self.lock())) script->OnStep1Swap(p1, p2);
    });
}

void HowToTutorial::OnStep1Swap(GridPoint p1, GridPoint p2) {
    // The swap counts in either direction: with from (4, 3) and to (3, 3), dragging either piece
    // onto the other passes. Any other swap is ignored and step 1 goes on waiting.
    const bool pair = (p1 == _script.from && p2 == _script.to) || (p1 == _script.to && p2 == _script.from);
    if (!pair) return;
    if (_script.second == Second::None)
        StartFinalStep();
    else
        StartStep2();
}

void HowToTutorial::ListenForAnySwapToEnd() {
    // The step 1 listener must go, or swapping the same pair again would start step 2 a second
    // time.
    OnSwapListeners.clear();
    std::weak_ptr<AbstractTutorial> self = weak_from_this();
    OnSwapListeners.push_back([self](GridPoint, GridPoint) {
        if (auto script = std::static_pointer_cast<HowToTutorial>(self.lock())) script->StartFinalStep();
    });
}

void HowToTutorial::StartStep2() {
    M3Core* core = Core();
    if (!core) return;
    InstructorController* instructor = _controller.Instructor();
    switch (_script.second) {
        case Second::Text:
            if (instructor) {
                instructor->SetText(_script.secondText);
                SetLook(_script.secondLook);
            }
            DestroyFinger();
            DestroyMask();
            core->allowChecks = true;
            // No new points are added here, since this step ends on any swap rather than on a
            // given pair.
            core->AllowedPoints.Clear();
            ListenForAnySwapToEnd();
            break;
        case Second::Bomb: {
            if (instructor) {
                if (_script.instructorMovesForBomb) Platform::DOMove(instructor->Node(), Vec3(78, 992, 0), 1.5f);
                // The bomb step sets this look directly, so the row's secondLook has no effect
                // here.
                instructor->SetWinking();
                instructor->SetText(_script.secondText);
            }
            // The first finger is still showing the swap, so it is replaced by a new one that
            // points at the bomb alone. The mask is kept instead: it slides to the bomb and
            // resizes to 345 by 345 in the same second, so both changes end together.
            DestroyFinger();
            if (Platform::SceneObject* mask = _controller.Mask())
                Platform::DOMove(mask->Node(), CellWorldPosition(_script.bomb), 1.0f);
            ResizeMask({345, 345}, 1.0f);
            if (InstructorMechanicNode* node = InstructorMechanicNode::Instance()) {
                _controller.SetFinger(Spawn<FingerController>(node->instructorFinger));
                if (FingerController* finger = _controller.Finger()) finger->OnePoint(_script.bomb);
            }
            core->allowChecks = true;
            core->AllowedPoints.Clear();
            // The offsets are added to the row's bomb cell. The first is (0, 0), so for
            // LearnHowToUseBombs the bomb's own cell (3, 1) is allowed along with three
            // neighbours.
            for (const GridPoint& d : kAroundBomb) core->AllowedPoints.Add(_script.bomb + d);
            ListenForAnySwapToEnd();
            break;
        }
        case Second::Touch: {
            DestroyFinger();
            DestroyMask();
            if (instructor) instructor->SetText(_script.secondText);
            core->AllowedPoints.Clear();
            core->allowChecks = true;
            // This step ends on a press, not a swap. The swap listener is removed so that
            // repeating the pair can't restart the step, and the new listener goes on the core's
            // press list.
            OnSwapListeners.clear();
            core->OnDownListeners.clear();
            std::weak_ptr<AbstractTutorial> self = weak_from_this();
            core->OnDownListeners.push_back([self] {
                if (auto script = std::static_pointer_cast<HowToTutorial>(self.lock())) script->StartFinalStep();
            });
            break;
        }
        // OnStep1Swap sends such rows directly to the final step; this case gives the same result
        // if step 2 is started for one anyway.
        case Second::None:
            StartFinalStep();
            break;
    }
}

void HowToTutorial::StartFinalStep() {
    M3Core* core = Core();
    if (!core) return;
    // Each ending removes only what its own path left in place. Text and Touch rows lost their
    // finger and mask in step 2, so only the instructor remains to be destroyed.
    switch (_script.second) {
        case Second::Text:
            core->AllowedPoints.Clear();
            OnSwapListeners.clear();
            DestroyInstructor();
            break;
        case Second::Bomb:
            // This is the second finger, the one step 2 spawned to point at the bomb.
            DestroyFinger();
            DestroyMask();
            core->AllowedPoints.Clear();
            OnSwapListeners.clear();
            DestroyInstructor();
            break;
        case Second::None:
            DestroyFinger();
            DestroyMask();
            core->AllowedPoints.Clear();
            OnSwapListeners.clear();
            DestroyInstructor();
            // These rows come straight from step 1, which switched the checks off, so they must be
            // switched on here; the other endings had that done in step 2.
            core->allowChecks = true;
            break;
        case Second::Touch:
            // The swap listeners and allowed points were already cleared when the step began, so
            // only the press listener is left to remove.
            core->OnDownListeners.clear();
            DestroyInstructor();
            break;
    }
}

void HowToTutorial::DestroyFinger() {
    if (FingerController* finger = _controller.Finger()) Destroy(&finger->Object());
}

void HowToTutorial::DestroyMask() {
    Destroy(_controller.Mask());
}

void HowToTutorial::DestroyInstructor() {
    if (InstructorController* instructor = _controller.Instructor()) Destroy(&instructor->Object());
}

}  // namespace Quorvane::Match3::Tutorials
