#include "engine/control/HelpDialogStarters.h"

#include <memory>
#include <utility>

#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/M3Windows.h"

namespace Quorvane::Match3::Control {

namespace {

// Opens text `index` of the chain; OK opens the next one or ends the chain.
UI::MessageViewLite* ShowFrom(std::shared_ptr<const std::vector<std::string>> keys, std::size_t index,
                              std::function<void()> onClosed) {
    UI::MessageViewLite* view = UI::M3Windows::OpenMessageWindow(HelpDialogs::Translate((*keys)[index]));
    if (!view) return nullptr;
    view->SetCancelText("");
    if (index + 1 < keys->size())
        view->SetOkAction([keys, index, onClosed] { ShowFrom(keys, index + 1, onClosed); });
    else
        view->SetOkAction([onClosed] {
            if (onClosed) onClosed();
        });
    return view;
}

}  // namespace

std::string HelpDialogs::Translate(std::string_view key) {
    M3Core* core = M3Core::Instance();
    if (const ILocalizationProvider* texts = core ? core->LocalizationProvider() : nullptr)
        if (auto text = texts->Get(key)) return *text;
    return std::string(key);
}

UI::MessageViewLite* HelpDialogs::ShowTexts(std::vector<std::string> textKeys, std::function<void()> onClosed) {
    if (textKeys.empty()) return nullptr;
    auto keys = std::make_shared<const std::vector<std::string>>(std::move(textKeys));
    return ShowFrom(std::move(keys), 0, std::move(onClosed));
}

UI::MessageViewLite* DoubleClickStep::ShowDoubleClickTutorial(std::function<void()> callback) {
    return HelpDialogs::ShowTexts({"Learn/learn_double_click"}, std::move(callback));
}

UI::MessageViewLite* DogPathStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_dog_path"});
}

UI::MessageViewLite* DirtStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_dirt_1", "Learn/learn_dirt_2"});
}

UI::MessageViewLite* CompassStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_compass"});
}

UI::MessageViewLite* CountdownTokenStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_countdown"});
}

}  // namespace Quorvane::Match3::Control
