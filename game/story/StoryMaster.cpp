/*
 * Compares the save's level with the story node's levels at scene start and switches on the
 * matching introduction objects. Configure stores child paths, Awake resolves them to references
 * and Start uses those, so the three rely on that order. Every case that leaves no introduction
 * switched on ends at one place, with a warning and the load of the menu scene.
 */
#include "game/story/StoryMaster.h"

#include "game/meta/MetaComponents.h"
#include "game/shell/GameNode.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/story/CompanionIntro.h"
#include "game/story/RogueIntro.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory::Intro {

namespace {
// The order is shared with _paths and with the list in Awake: index 1 is the mage in all three.
// The names also serve as log text.
constexpr const char* kFields[] = {"introRogue", "introMage", "introWarrior"};
}

void StoryMaster::Configure(const Platform::Json& d) {
    for (int i = 0; i < 3; ++i) _paths[i] = UI::ReadText(d, kFields[i]);
}

void StoryMaster::Awake() {
    Platform::Ref<Platform::SceneObject>* refs[] = {&introRogue, &introMage, &introWarrior};
    // A reference set beforehand is kept, and an empty path is not looked up. A path that finds
    // nothing leaves the reference empty for Activate to report.
    for (int i = 0; i < 3; ++i)
        if (!*refs[i] && !_paths[i].empty())
            *refs[i] = Platform::Ref<Platform::SceneObject>(UI::ObjectAtPath(Object(), _paths[i]));
}

void StoryMaster::Activate(Platform::Ref<Platform::SceneObject>& intro, const char* what) {
    if (Platform::SceneObject* object = intro.Get()) {
        object->SetActive(true);
        // Counted only when the object exists, so a due but absent introduction still sends the
        // player to the menu.
        ++_activated;
        return;
    }
    Platform::Log::Error(std::string("story: the story scene has no ") + what);
}

void StoryMaster::Start() {
    auto save = App::Json::Persistence::Save();
    VeskStoryNode* node = App::Node::Nodes::Story();
    std::string problem;
    if (!save || !save->location)
        problem = "the save has no location";
    else if (!node)
        problem = "no story node";
    // An empty problem means that save, location and node have all been found, so they can be used
    // here without further tests.
    if (problem.empty()) {
        const int level = save->location->level();
        // Separate tests, not a chain: if two of the node's levels are equal, both introductions
        // are switched on.
        if (level == node->rogueOnLevel) Activate(introRogue, kFields[0]);
        if (level == node->mageOnLevel) Activate(introMage, kFields[1]);
        if (level == node->warriorOnLevel) Activate(introWarrior, kFields[2]);
        if (_activated == 0) problem = "no introduction on level " + std::to_string(level);
    }
    if (problem.empty()) return;
    // Nothing to show: the player goes on to the menu rather than stay on an empty scene.
    Platform::Log::Warning("story: StoryMaster skipped: " + problem);
    StartRoutine(IntroScript::LoadScene("VeskUI"));
}

void StoryMaster::RegisterScene() {
    RegisterIntroComponentTypes();
    Platform::SceneManager::Register(kSceneName, [](Platform::Scene&) {
        RegisterIntroComponentTypes();
        Platform::ObjectTemplate scene = Platform::TemplateRegistry::FindOrLoad("Scenes/VeskStory");
        if (!scene) {
            Platform::Log::Error("No such scene in Resources directory: Scenes/VeskStory");
            return;
        }
        Platform::Engine::Instance().Instantiate(scene);
        // The hook is optional and runs after the template is built, so it finds the scene's
        // objects in place. A missing template returns before it.
        if (App::ShellHooks::SceneBuilt) App::ShellHooks::SceneBuilt(kSceneName);
    });
}

void RegisterIntroComponentTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations, so a nested or later call returns at once, as the one in the
    // scene builder does.
    registered = true;
    App::Node::RegisterShellComponentTypes();
    UI::RegisterMetaComponentTypes();
    Platform::ComponentRegistry::Register<StoryMaster>();
    Platform::ComponentRegistry::Register<RogueIntro>();
    Platform::ComponentRegistry::Register<MageIntro>();
    Platform::ComponentRegistry::Register<WarriorIntro>();
}

}  // namespace Mirelock::VeskStory::Intro
