/*
 * Starts the menu: Awake sets the language and lets the story node begin loading a due scene, then
 * Start fills the interface and makes the scenario object for the location. Both cope with an
 * absent story node. RegisterScene supplies the callback that builds the menu from its template.
 */
#include "game/shell/VeskUIEntryPoint.h"

#include <nlohmann/json.hpp>

#include "game/shell/AudioManager.h"
#include "game/shell/GameNode.h"
#include "game/shell/Nodes.h"
#include "game/shell/NotificationMaster.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localizer.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/Scene.h"

namespace Mirelock::Player {

void VeskUIEntryPoint::Configure(const Platform::Json& description) {
    if (auto it = description.find("ambience"); it != description.end() && it->is_string())
        ambience = Platform::SoundLibrary::Get(it->get<std::string>());
}

void VeskUIEntryPoint::Awake() {
    Platform::Localizer::SetLanguage(Language);
    // ShowSomeStoryIfAny fetches the save itself, which is why only the other branch has to ask
    // for it.
    if (auto* story = App::Node::Nodes::Story())
        _dueScene = story->ShowSomeStoryIfAny();
    else
        App::Json::Persistence::Save();  // the save loads at start even without the story node
}

void VeskUIEntryPoint::Start() {
    if (auto save = App::Json::Persistence::Save()) save->UpdateResourcesUI();
    App::NotificationMaster::Init();
    if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayInBackground(0, ambience, -1);
    // This is asked even when Awake has already started loading a scene, since the two lookups are
    // independent.
    if (auto* story = App::Node::Nodes::Story()) _madeStoryObject = story->CreateStoryObjIfAny() != nullptr;
}

void VeskUIEntryPoint::RegisterScene() {
    Platform::SceneManager::Register("VeskUI", [](Platform::Scene&) {
        // Component types are registered before the template is looked up and instantiated. If the
        // template is absent, the scene stays empty and the SceneBuilt hook is not called.
        App::Node::RegisterShellComponentTypes();
        Platform::ObjectTemplate menu = Platform::TemplateRegistry::FindOrLoad("Scenes/VeskUI");
        if (!menu) {
            Platform::Log::Error("No such scene in Resources directory: Scenes/VeskUI");
            return;
        }
        Platform::Engine::Instance().Instantiate(menu);
        if (App::ShellHooks::SceneBuilt) App::ShellHooks::SceneBuilt("VeskUI");
    });
}

}  // namespace Mirelock::Player
