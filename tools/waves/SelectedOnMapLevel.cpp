#include "tools/waves/SelectedOnMapLevel.h"

#include "game/shell/DevSaveFactory.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"

namespace Mirelock::UI::Map {

void SelectedOnMapLevel::Configure(const Platform::Json& d) {
    _textPath = ReadText(d, "textMesh", _textPath);
}

void SelectedOnMapLevel::AwakeImpl() {
    ResolveRef(textMesh, Object(), _textPath);
    // Made before any level was shown (back from the browser at once): the player's save must not be served or
    // written, so the object starts with the developer save of the map's first level.
    if (!save)
        save =
            App::Json::DevSaveFactory::Get(EnemyPreview::DistinctEnemies::DistinctEnemiesPreviewHandler::mapIndex, 1);
}

void SelectedOnMapLevel::Start() {
    Object().DontDestroyOnLoad();
}

void SelectedOnMapLevel::SetLocation(const App::Json::VeskKnightLocation& location) {
    _location = location;
    if (Platform::TextLabel* label = textMesh.Get()) label->SetText("Level: " + std::to_string(location.level()));
    save = App::Json::DevSaveFactory::Get(location.mapIndex, location.level());
}

void SelectedOnMapLevel::Clear() {
    if (Platform::TextLabel* label = textMesh.Get()) label->SetText("");
}

std::shared_ptr<Mirelock::Json::VeskSaveJson> SelectedOnMapLevel::ServedSave() {
    if (!HasInstance()) return nullptr;
    SelectedOnMapLevel* self = Instance();
    return self ? self->save : nullptr;
}

void SelectedOnMapLevel::InstallSaveHook() {
    App::ShellHooks::MapTestSave = [] { return ServedSave(); };
}

}  // namespace Mirelock::UI::Map
