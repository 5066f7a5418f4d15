#include "game/story/StoryComponents.h"

#include "game/meta/MetaComponents.h"
#include "game/story/IntroBossScenario.h"
#include "game/story/MenuScenarioTypes.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::VeskStory {

void RegisterStoryComponentTypes() {
    UI::RegisterMetaComponentTypes();
    Platform::ComponentRegistry::Register<IntroBossScenario>();
    RegisterMenuScenarioTypes();
}

}  // namespace Mirelock::VeskStory
