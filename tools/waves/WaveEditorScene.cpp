/*
 * Makes the wave editor available as a scene. Registration records the component types, installs
 * the save hook and gives the scene manager a callback; the callback repeats the first two steps,
 * then loads the scene template and instantiates it. The types have to be registered before the
 * template is instantiated, since its objects are built from them.
 */
#include "tools/waves/WaveEditorScene.h"

#include "game/meta/MetaComponents.h"
#include "game/shell/GameNode.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/ObjectTemplate.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewEditor.h"
#include "tools/waves/EnemyPreviewItem.h"
#include "tools/waves/MapTabs.h"
#include "tools/waves/NavButtons.h"
#include "tools/waves/SelectEnemyWizard.h"
#include "tools/waves/SelectedOnMapLevel.h"
#include "tools/waves/VeskLevelEditor.h"

namespace Mirelock::UI::VeskLevel {

// Safe to call repeatedly: the shell and meta registrations run on every call, while the editor's
// own types are added only on the first. The flag is a plain static without locking, so calls are
// expected from one thread.
void RegisterWaveEditorComponentTypes() {
    App::Node::RegisterShellComponentTypes();
    RegisterMetaComponentTypes();
    static bool registered = false;
    if (registered) return;
    // Set before the registrations, so a nested call would return early instead of adding the
    // types twice.
    registered = true;
    using Platform::ComponentRegistry;
    namespace Preview = Map::EnemyPreview;
    ComponentRegistry::Register<VeskLevelEditor>();
    ComponentRegistry::Register<Preview::EnemyPreviewEditor>();
    ComponentRegistry::Register<Preview::EnemyPreviewSection>();
    ComponentRegistry::Register<Preview::EnemyPreviewSections>();
    ComponentRegistry::Register<Preview::EnemyPreviewItem>();
    ComponentRegistry::Register<Preview::EnemyPreviewItems>();
    ComponentRegistry::Register<Preview::EnemiesPreviewBackButtonHandler>();
    ComponentRegistry::Register<Preview::EnemiesPreviewPowerButtonHandler>();
    ComponentRegistry::Register<Preview::EnemiesPreviewPuzzleButtonHandler>();
    ComponentRegistry::Register<Preview::EnemiesPreviewSaveButtonHandler>();
    ComponentRegistry::Register<Preview::DistinctEnemies::DistinctEnemiesPreviewHandler>();
    ComponentRegistry::Register<Preview::DistinctEnemies::DistinctEnemiesPreviewItem>();
    ComponentRegistry::Register<Preview::DistinctEnemies::DistinctEnemiesPreviewItems>();
    ComponentRegistry::Register<Preview::DistinctEnemies::DistinctEnemiesPreviewItemButtonHandler>();
    ComponentRegistry::Register<Preview::DistinctEnemies::NewLevelButtonHandler>();
    ComponentRegistry::Register<Preview::MapTabs::MapTabButtonHandler>();
    ComponentRegistry::Register<Preview::MapTabs::MapTabItem>();
    ComponentRegistry::Register<Preview::MapTabs::MapTabItems>();
    // Only the two concrete buttons are registered; their shared base NavButtonHandler is not, so
    // a template cannot name it.
    ComponentRegistry::Register<Preview::NavButtons::NextButtonHandler>();
    ComponentRegistry::Register<Preview::NavButtons::PrevButtonHandler>();
    ComponentRegistry::Register<Map::SelectEnemyWizard>();
    ComponentRegistry::Register<Map::SelectedOnMapLevel>();
}

void RegisterWaveEditorScene() {
    RegisterWaveEditorComponentTypes();
    // The hook is in place before the editor scene is ever entered. Until a test object exists it
    // returns a null save, so installing it early supplies no developer save.
    Map::SelectedOnMapLevel::InstallSaveHook();
    Platform::SceneManager::Register(kWaveEditorScene, [](Platform::Scene&) {
        RegisterWaveEditorComponentTypes();
        // Installing again assigns an equivalent function, so entering the scene several times
        // does not stack hooks.
        Map::SelectedOnMapLevel::InstallSaveHook();
        // The template is looked up when the scene is entered, not at registration, so registering
        // does not load it.
        const Platform::ObjectTemplate scene = Platform::TemplateRegistry::FindOrLoad("Scenes/VeskMap");
        // A missing template is logged and the callback ends, leaving the scene without the
        // editor's objects.
        if (!scene) {
            Platform::Log::Error("No such scene in Resources directory: Scenes/VeskMap");
            return;
        }
        Platform::Engine::Instance().Instantiate(scene);
    });
}

}  // namespace Mirelock::UI::VeskLevel
