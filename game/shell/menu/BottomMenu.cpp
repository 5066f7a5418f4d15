/*
 * Builds one button per page and keeps a single selection mark among them. InitBottomMenu needs
 * the references resolved in Awake; it gives each button an action that carries its page index,
 * and a click runs that action, which sets the page and then moves the mark. Two static references
 * link the buttons: one to the item started last, for the dividers, and one to the marked item.
 */
#include "game/shell/menu/BottomMenu.h"

#include <nlohmann/json.hpp>

#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

// ---------------------------------------------------------------- one button

void BottomMenuButtonItem::Configure(const Platform::Json& d) {
    // The position of a key here is the index Awake uses for its path, so the two must change
    // together.
    static const char* const keys[4] = {"selection", "rightDivider", "iconSprite", "bottomMenuButtonHandler"};
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(d, keys[i]);
}

void BottomMenuButtonItem::Awake() {
    if (!selection) selection = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    if (!rightDivider) rightDivider = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
    ResolveRef(iconSprite, Object(), _paths[2]);
    ResolveRef(bottomMenuButtonHandler, Object(), _paths[3]);
}

// If A, B and C start in that order, B hides A's divider and C hides B's, while C keeps its own.
void BottomMenuButtonItem::Start() {
    if (BottomMenuButtonItem* previous = prevButtonItem.Get())
        if (Platform::SceneObject* divider = previous->rightDivider.Get()) divider->SetActive(false);
    prevButtonItem = Platform::Ref<BottomMenuButtonItem>(this);
}

void BottomMenuButtonItem::Select(bool on) {
    if (Platform::SceneObject* mark = selection.Get()) mark->SetActive(on);
}

void BottomMenuButtonHandler::HandleClick() {
    // The call runs on a copy, so an action that replaces or clears onClickAction does not destroy
    // itself while running. An empty action does nothing.
    if (auto action = onClickAction) action();
}

// ---------------------------------------------------------------- the bar

void BottomMenuButtonsHandler::Configure(const Platform::Json& d) {
    static const char* const keys[3] = {"items", "pageScrollableArea", "pageHelper"};
    for (int i = 0; i < 3; ++i) _paths[i] = ReadText(d, keys[i]);
    buttonIcons.clear();
    // An entry that is not a string is kept as an empty name, so the icons after it stay at the
    // index of their page.
    if (auto it = d.find("buttonIcons"); it != d.end() && it->is_array())
        for (const auto& icon : *it) buttonIcons.push_back(icon.is_string() ? icon.get<std::string>() : "");
}

void BottomMenuButtonsHandler::Awake() {
    // The page row lives elsewhere in the menu: its paths start at the scene's top-level object.
    Platform::SceneObject* root = &Object();
    while (root->Parent()) root = root->Parent();
    // Unlike the two page references, the button list is searched from this object.
    ResolveRef(items, Object(), _paths[0]);
    ResolveRef(pageScrollableArea, *root, _paths[1]);
    ResolveRef(pageHelper, *root, _paths[2]);
}

void BottomMenuButtonsHandler::InitBottomMenu() {
    BottomMenuButtonItems* list = items.Get();
    VeskUIPageHelper* helper = pageHelper.Get();
    if (!list || !helper) return;
    for (int i = 0; i < static_cast<int>(helper->pages.size()); ++i) {
        BottomMenuButtonItem* item = list->AddOne();
        if (!item) continue;
        // A page with no icon name, or beyond the end of buttonIcons, keeps the sprite of the
        // button template.
        if (Platform::SpriteDrawer* icon = item->iconSprite.Get();
            icon && i < static_cast<int>(buttonIcons.size()) && !buttonIcons[i].empty())
            icon->SetSprite(std::string_view(buttonIcons[i]));
        if (BottomMenuButtonHandler* button = item->bottomMenuButtonHandler.Get()) {
            // The action holds Refs and checks the handler again at the click, instead of relying
            // on raw pointers.
            Platform::Ref<BottomMenuButtonsHandler> self(this);
            Platform::Ref<BottomMenuButtonItem> itemRef(item);
            button->onClickAction = [self, i, itemRef] {
                if (auto* me = self.Get()) me->OnButtonClicked(i, itemRef);
            };
        }
        item->Select(false);
    }
}

void BottomMenuButtonsHandler::OnButtonClicked(int page, Platform::Ref<BottomMenuButtonItem> item) {
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) area->SetPageWithoutScroll(page);
    Select(item.Get());
}

// The old mark is cleared before the new one is set, so selecting the marked button again leaves
// it on. A null item just clears the mark.
void BottomMenuButtonsHandler::Select(BottomMenuButtonItem* item) {
    if (BottomMenuButtonItem* previous = prevSelected.Get()) previous->Select(false);
    if (item) item->Select(true);
    prevSelected = Platform::Ref<BottomMenuButtonItem>(item);
}

// A negative page, or one past the last button, leaves the present mark where it is.
void BottomMenuButtonsHandler::Select(int page) {
    BottomMenuButtonItems* list = items.Get();
    if (!list || page < 0) return;
    const auto buttons = list->Items();
    if (page >= static_cast<int>(buttons.size())) return;
    Select(buttons[page]);
}

}  // namespace Mirelock::UI
