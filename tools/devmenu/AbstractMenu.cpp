#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

std::string AbstractMenu::TitleOf(std::string_view className) {
    static constexpr std::string_view kWord = "Menu";
    // One pass, as a text replace: a "Menu" that the removal itself joins stays.
    std::string title;
    std::size_t from = 0;
    for (std::size_t at = className.find(kWord); at != std::string_view::npos; at = className.find(kWord, from)) {
        title.append(className.substr(from, at - from));
        from = at + kWord.size();
    }
    title.append(className.substr(from));
    return title;
}

void AbstractMenu::AddMenuButton() {
    Add(
        Title(), [this] { BaseInit(); }, true);
}

void AbstractMenu::BaseInit() {
    devUIView->Clear();
    Init();
}

}  // namespace Mirelock::UI::DevUI::DevMenu
