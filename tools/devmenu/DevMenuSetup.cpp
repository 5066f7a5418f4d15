/*
 * Connects the developer menu to the game in two steps: component types are registered at once,
 * while the scene hook is only stored and runs later, when a scene has been built. The hook turns
 * the scene's name into a template name and puts a copy of that template into the scene.
 */
#include "tools/devmenu/DevMenuSetup.h"

#include "game/shell/ShellHooks.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "tools/devmenu/DevButtonItem.h"
#include "tools/devmenu/DevMainView.h"
#include "tools/devmenu/DevMenuButtons.h"
#include "tools/devmenu/DevStoryView.h"
#include "tools/devmenu/DevUIView.h"

namespace Mirelock::UI::DevUI {

// "VeskUI" gives "DevMenu/VeskUI"; whether such a template exists is only found out by the lookup
// in the hook.
std::string DevButtonTemplate(const std::string& sceneName) {
    return "DevMenu/" + sceneName;
}

void RegisterDevMenuTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<DevButtonItem>();
    ComponentRegistry::Register<DevButtonItems>();
    ComponentRegistry::Register<DevUIView>();
    ComponentRegistry::Register<DevMainView>();
    ComponentRegistry::Register<DevStoryView>();
    ComponentRegistry::Register<OpenDevViewButtonHandler>();
    ComponentRegistry::Register<EnableDev>();
    ComponentRegistry::Register<DeleteSaveButtonHandler>();
    // This assigns the hook, so a function set there earlier is replaced.
    App::ShellHooks::SceneBuilt = [](const std::string& sceneName) {
        const Platform::ObjectTemplate button = Platform::TemplateRegistry::FindOrLoad(DevButtonTemplate(sceneName));
        if (!button) {
            Platform::Log::Warning("No developer button for the scene " + sceneName);
            return;
        }
        Platform::Engine::Instance().Instantiate(button);
    };
}

}  // namespace Mirelock::UI::DevUI
