// The steps every story scenario shares: plates and clouds of text that the player taps away, the name input,
// fading a character out, and the focus operations that dim the screen around one control or a few board cells.
// They belong with the story node, but the node sits in the shell, below the battle and the menus these steps
// reach; so they live here, in the story layer, as statics.
//
// Each window routine waits while its window exists (a window destroys itself after the player closes it). Each
// focus operation returns the overlay, which the calling scenario closes with Close when its step is done. A focus
// operation whose target is missing (no component of the kind, too few items, no token at a named cell) logs a
// warning and returns none; a scenario that gets none skips the rest of its story.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/Vec.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
class SceneComponent;
class SceneObject;
}  // namespace Platform

namespace Mirelock::UI {
class MessageWindow;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::VeskStory {

struct StorySteps {
    /// The hole size of the focus operations on cards of the collection pages.
    static constexpr Platform::Vec2 _defaultSlotSize{300.0f, 393.6f};
    /// The default hole of FocusOnButtonComponent.
    static constexpr Platform::Vec2 kDefaultButtonSize{300.0f, 140.0f};

    // Window routines: each opens its window when first stepped and lasts while it exists.
    static Platform::FrameRoutine ShowMessagePlate(std::string text);
    static Platform::FrameRoutine ShowCloudText(std::string text);
    /// The cloud low on the screen (local y -600, z -61).
    static Platform::FrameRoutine ShowCloudTextBottom(std::string text);
    /// No close control, no tap beside it; only its OK closes it.
    static Platform::FrameRoutine ShowPrivacyPolicy();
    /// Opens the name input at once (even when nobody waits on the result); the wait lasts while it exists.
    static Platform::RoutineWait ShowInputWindow(std::function<void(const std::string&)> callback,
                                                 const std::string& defaultValue);

    /// Fades every drawing part under the component's node to alpha 0 over 0.5 s, deactivates its object, and ends
    /// 0.5 s later (1 s in all).
    static Platform::FrameRoutine HideObject(Platform::SceneComponent& component);
    /// A hero figure from its template, drawn as one group.
    static Battlefield::Board::Knight::VeskKnight* CreateCharacter(const Platform::ObjectTemplate& characterTemplate);

    /// The focus overlay with one square hole of `size` world units on `targetPos`, the text in its cloud, the pointer
    /// on the target, and `uiItem` (when given) lifted in front of the shade. The hole's clip mask is on exactly when
    /// there is no item to lift.
    static UI::MessageWindow* OpenFocusWindow(const std::string& text, Platform::Vec3 targetPos, Platform::Vec2 size,
                                              Platform::SceneObject* uiItem);
    /// The first active component of kind T in the loaded scenes (a button's touch item rather than the button).
    template <class T>
    static UI::MessageWindow* FocusOnButtonComponent(const std::string& text,
                                                     Platform::Vec2 slotSize = kDefaultButtonSize) {
        T* component = FindStaying<T>();
        if (!component) return Missing("no active " + std::string(T::StaticType().name));
        return FocusOnComponent(text, *component, slotSize);
    }
    /// FocusOnButtonComponent with the default size and the cloud lowered to local y -600.
    template <class T>
    static UI::MessageWindow* FocusOnInventoryButtonItem(const std::string& text) {
        UI::MessageWindow* window = FocusOnButtonComponent<T>(text);
        if (window) LowerCloud(*window);
        return window;
    }
    /// Item `itemIndex` of the first TController (under `root` when given); the hole as FocusOnListItem's.
    template <class TController, class TItem>
    static UI::MessageWindow* FocusOnItemController(const std::string& text, Platform::Vec2 slotSize, int itemIndex,
                                                    Platform::SceneObject* root = nullptr);

    // The named focus operations on the menu's and the battle's lists.
    static UI::MessageWindow* FocusOnSlot1(const std::string& text);
    static UI::MessageWindow* FocusOnBottomMenuItem(const std::string& text);
    static UI::MessageWindow* FocusOnArrowPackItem(const std::string& text);
    static UI::MessageWindow* FocusOnSpellPackItem(const std::string& text);
    static UI::MessageWindow* FocusOnBoosterSlotItem(const std::string& text);
    static UI::MessageWindow* FocusOnBoosterPackItem(const std::string& text);
    static UI::MessageWindow* FocusOnWeaponPackItem(const std::string& text);
    static UI::MessageWindow* FocusOnInventoryPackItem(const std::string& text);

    // Board focus with a move hint, on the battle board's layout.
    /// Hole over cells (3, 3)..(6, 3); the token at (6, 3) nudges West with (3, 3) and (4, 3).
    static UI::MessageWindow* OpenFocusWindowLevel1(const std::string& text);
    /// Hole over (4, 2)..(6, 3); (6, 3) nudges West with (4, 2), (4, 3), (5, 2); leaves the core's
    /// disableWaitingForShake set.
    static UI::MessageWindow* OpenFocusWindowSpellPractice(const std::string& text);

    /// Closes a focus overlay or window a step opened; none does nothing.
    static void Close(UI::MessageWindow* window);
    /// Waits until the condition holds, then closes the window; ends at once without a window.
    static Platform::FrameRoutine CloseOnCondition(UI::MessageWindow* window, std::function<bool()> condition);

    /// The focus operations' common end: the component's node (its touch item's for a button) as the target.
    static UI::MessageWindow* FocusOnComponent(const std::string& text, Platform::SceneComponent& component,
                                               Platform::Vec2 size);
    /// The hole of a list item: half a slot right of and below the top-left corner of its layout box (its origin
    /// without one), the item lifted.
    static UI::MessageWindow* FocusOnListItem(const std::string& text, Platform::Vec2 slotSize,
                                              Platform::SceneObject& item);
    static void LowerCloud(UI::MessageWindow& window);
    /// Whether the object or one above it is destroyed at the end of this frame (a list just rebuilt).
    static bool IsGoing(const Platform::SceneObject& object);
    /// The first active T (on `root`'s object or below it when given) that is not going.
    template <class T>
    static T* FindStaying(Platform::SceneObject* root = nullptr) {
        auto& engine = Platform::Engine::Instance();
        std::vector<T*> found = root ? root->GetComponentsInChildren<T>() : engine.ActiveScene().FindObjectsOfType<T>();
        if (!root) {
            auto persistent = engine.PersistentScene().FindObjectsOfType<T>();
            found.insert(found.end(), persistent.begin(), persistent.end());
        }
        for (T* t : found)
            if (!IsGoing(t->Object())) return t;
        return nullptr;
    }
    /// Logs "story: focus target missing: <what>" and returns none.
    static UI::MessageWindow* Missing(const std::string& what);
};

template <class TController, class TItem>
UI::MessageWindow* StorySteps::FocusOnItemController(const std::string& text, Platform::Vec2 slotSize, int itemIndex,
                                                     Platform::SceneObject* root) {
    TController* list = FindStaying<TController>(root);
    const std::string what = std::string(TController::StaticType().name);
    if (!list) return Missing("no active " + what);
    const std::vector<TItem*> items = list->Items();
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size()))
        return Missing(what + " has no item " + std::to_string(itemIndex));
    return FocusOnListItem(text, slotSize, items[static_cast<std::size_t>(itemIndex)]->Object());
}

}  // namespace Mirelock::VeskStory
