// What the three developer views share: the build label, the button list, the window that holds them and the
// sub-menus made at the start. A component on the developer window's template; it lives and dies with the window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/BuildRecords.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "tools/devmenu/AbstractMenu.h"
#include "tools/devmenu/IDevView.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::UI::DevUI {

class DevButtonItems;

class AbstractDevView : public Platform::SceneComponent, public IDevView {
    PLATFORM_TYPE(AbstractDevView, Platform::SceneComponent, "Mirelock.UI.DevUI.AbstractDevView")

public:
    App::Json::ReleaseSettings releaseSettings;
    Platform::Ref<Platform::TextLabel> versionTextMesh;
    Platform::Ref<DevButtonItems> devButtonItems;
    Platform::Ref<MessageWindow> messageWindow;
    std::vector<std::unique_ptr<DevMenu::AbstractMenu>> menus;

    void Clear() override;
    void Add(const std::string& buttonTitle, std::function<void()> action, bool keepOpen) override;
    DevButtonItem* AddOne() override;

    /// "build <code>" and the build date of the resource "build-data" on the next line.
    std::string BuildText() const;
    /// The titles of the list's buttons, in order.
    std::vector<std::string> Titles() const;

    // Template fields: "releaseSettings" (a data asset), "versionTextMesh", "devButtonItems", "messageWindow"
    // (child paths; the window defaults to the view's own object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Writes the build label; each view calls it first when it starts.
    void SetBuildLabel();
    template <class M>
    void AddMenu() {
        menus.push_back(DevMenu::AbstractMenu::Create<M>(*this));
    }

private:
    std::string _paths[3];
};

}  // namespace Mirelock::UI::DevUI
