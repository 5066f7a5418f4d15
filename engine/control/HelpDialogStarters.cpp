/*
 * Shows help texts as a chain of message windows, each opened by the OK of the one before. The
 * step types only supply text keys and a callback; ShowTexts moves the keys into a shared list and
 * ShowFrom walks it by index. Each OK action that leads on holds a share of that list, which keeps
 * it alive between windows.
 */
#include "engine/control/HelpDialogStarters.h"

#include <memory>
#include <utility>

#include "engine/core/BoardUIServices.h"
#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3::Control {

namespace {

// Opens text `index` of the chain; OK opens the next one or ends the chain.
IMessageWindow* ShowFrom(std::shared_ptr<const std::vector<std::string>> keys, std::size_t index,
                         std::function<void()> onClosed) {
    IBoardUIServices* ui = BoardUIServices();
    IMessageWindow* view = ui ? ui->OpenMessageWindow(HelpDialogs::Translate((*keys)[index])) : nullptr;
    // Without a window the chain stops here and onClosed is not run.
    if (!view) return nullptr;
    view->SetCancelText("");
    // With two keys, index 0 links to index 1; there 2 < 2 fails, so OK ends the chain.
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

IMessageWindow* HelpDialogs::ShowTexts(std::vector<std::string> textKeys, std::function<void()> onClosed) {
    // ShowFrom reads the key at its index unchecked, so an empty list must stop here.
    if (textKeys.empty()) return nullptr;
    auto keys = std::make_shared<const std::vector<std::string>>(std::move(textKeys));
    return ShowFrom(std::move(keys), 0, std::move(onClosed));
}

IMessageWindow* DoubleClickStep::ShowDoubleClickTutorial(std::function<void()> callback) {
    return HelpDialogs::ShowTexts({"Learn/learn_double_click"}, std::move(callback));
}

IMessageWindow* DogPathStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_dog_path"});
}

IMessageWindow* DirtStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_dirt_1", "Learn/learn_dirt_2"});
}

IMessageWindow* CompassStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_compass"});
}

IMessageWindow* CountdownTokenStep1::ShowTutorial() {
    return HelpDialogs::ShowTexts({"Learn/learn_countdown"});
}

IMessageWindow* GloveTweenStep::ShowGloveTutorial(std::function<void(bool skipHelp)> callback) {
    return HelpDialogs::ShowTexts({"Learn/learn_glove"}, [callback = std::move(callback)] {
        // The wrapper around the callback is itself never empty, so the test in ShowFrom can't
        // detect an empty callback and it is tested again here.
        if (callback) callback(true);
    });
}

}  // namespace Quorvane::Match3::Control
