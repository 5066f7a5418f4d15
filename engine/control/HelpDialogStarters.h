// Starters of the help dialogs that particular levels open on load: each shows its texts one after another in
// the board's message window (OK goes on). Owned by the controls subsystem until the scripted help demos exist;
// the window comes from the registered board UI (BoardUIServices).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Match3 {
class IMessageWindow;
}

namespace Quorvane::Match3::Control {

class HelpDialogs {
public:
    HelpDialogs() = delete;

    // Shows the texts in order; `onClosed` runs once, after OK on the last one. The first window, or none when
    // there is no text or the board has no message window.
    static IMessageWindow* ShowTexts(std::vector<std::string> textKeys, std::function<void()> onClosed = {});
    // The core's translation of a localisation key; the key itself when the table lacks it.
    static std::string Translate(std::string_view key);
};

struct DoubleClickStep {
    static IMessageWindow* ShowDoubleClickTutorial(std::function<void()> callback = {});
};
struct DogPathStep1 {
    static IMessageWindow* ShowTutorial();
};
struct DirtStep1 {
    static IMessageWindow* ShowTutorial();
};
struct CompassStep1 {
    static IMessageWindow* ShowTutorial();
};
struct CountdownTokenStep1 {
    static IMessageWindow* ShowTutorial();
};
// The glove booster's help, shown in the editor before the glove view opens; closing it calls `callback(true)`
// (open the view, the help skipped).
struct GloveTweenStep {
    static IMessageWindow* ShowGloveTutorial(std::function<void(bool skipHelp)> callback);
};

}  // namespace Quorvane::Match3::Control
