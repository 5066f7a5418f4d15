/*
 * Template paths are held as text from Configure until Awake turns them into references, so
 * Configure must have run by then. After that the code asks a reference again at each use and
 * skips the step when it gives null. Add takes a new button from AddOne and joins the caller's
 * action with closing the window.
 */
#include "tools/devmenu/AbstractDevView.h"

#include "game/shell/FileUtils.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "tools/devmenu/DevButtonItem.h"

namespace Mirelock::UI::DevUI {

void AbstractDevView::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadAsset(d, "releaseSettings", releaseSettings);
    _paths[0] = ReadText(d, "versionTextMesh");
    _paths[1] = ReadText(d, "devButtonItems");
    _paths[2] = ReadText(d, "messageWindow", ".");
}

void AbstractDevView::Awake() {
    ResolveRef(versionTextMesh, Object(), _paths[0]);
    ResolveRef(devButtonItems, Object(), _paths[1]);
    ResolveRef(messageWindow, Object(), _paths[2]);
}

std::string AbstractDevView::BuildText() const {
    using App::Json::BuildData;
    std::optional<BuildData> build;
    try {
        build = App::Utils::FileUtils::DeserializeFromResources<BuildData>("build-data");
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("build-data could not be read: ") + e.what());
    }
    // Still empty after a failed read, which is only logged; a default BuildData lets the label be
    // written all the same.
    if (!build) build = BuildData{};
    return releaseSettings.BuildText(*build);
}

void AbstractDevView::SetBuildLabel() {
    if (Platform::TextLabel* label = versionTextMesh.Get()) label->SetText(BuildText());
}

void AbstractDevView::Clear() {
    if (DevButtonItems* list = devButtonItems.Get()) list->Clear();
}

DevButtonItem* AbstractDevView::AddOne() {
    DevButtonItems* list = devButtonItems.Get();
    return list ? list->AddOne() : nullptr;
}

void AbstractDevView::Add(const std::string& buttonTitle, std::function<void()> action, bool keepOpen) {
    DevButtonItem* item = AddOne();
    if (!item) return;
    // The click handler captures a copy of the reference instead of the view, so a click needs
    // nothing from this object.
    Platform::Ref<MessageWindow> window = messageWindow;
    item->Init(buttonTitle, [window, keepOpen, action = std::move(action)] {
        // Close is called before the action runs; with keepOpen the action runs alone.
        if (!keepOpen)
            if (MessageWindow* w = window.Get()) w->Close();
        if (action) action();
    });
}

std::vector<std::string> AbstractDevView::Titles() const {
    std::vector<std::string> titles;
    if (const DevButtonItems* list = devButtonItems.Get())
        for (const DevButtonItem* item : list->Items()) titles.push_back(item->Title());
    return titles;
}

}  // namespace Mirelock::UI::DevUI
