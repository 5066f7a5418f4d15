// Base of the developer sub-menus: each puts its own button into the view's main list, and that button swaps the
// list for the sub-menu's entries. Owned by the view that made it (its `menus`), for as long as the window lives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/TypeInfo.h"
#include "tools/devmenu/IDevView.h"

namespace Mirelock::UI::DevUI::DevMenu {

class AbstractMenu {
public:
    static const Platform::TypeInfo& StaticType() {
        static const Platform::TypeInfo info{"AbstractMenu", "Mirelock.UI.DevUI.DevMenu.AbstractMenu", nullptr};
        return info;
    }
    virtual const Platform::TypeInfo& Type() const { return StaticType(); }

    explicit AbstractMenu(IDevView& view) : devUIView(&view) {}
    virtual ~AbstractMenu() = default;
    AbstractMenu(const AbstractMenu&) = delete;
    AbstractMenu& operator=(const AbstractMenu&) = delete;

    /// A sub-menu of the view, its own button added: titled by its registered class name with every "Menu"
    /// removed, keeping the window open, and calling BaseInit.
    template <class M>
    static std::unique_ptr<M> Create(IDevView& view) {
        auto menu = std::make_unique<M>(view);
        menu->AddMenuButton();
        return menu;
    }
    /// The button title of a class name: "SavesMenu" gives "Saves".
    static std::string TitleOf(std::string_view className);

    std::string Title() const { return TitleOf(Type().name); }
    void Add(const std::string& title, std::function<void()> action, bool keepOpen) {
        devUIView->Add(title, std::move(action), keepOpen);
    }
    DevButtonItem* AddOne() { return devUIView->AddOne(); }
    /// The list cleared, then this menu's entries.
    void BaseInit();
    virtual void Init() = 0;

    IDevView* devUIView;

private:
    void AddMenuButton();
};

}  // namespace Mirelock::UI::DevUI::DevMenu
