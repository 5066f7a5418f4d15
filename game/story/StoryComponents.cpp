/*
 * Fills the component registry with the types that story templates can name. The meta registration
 * runs first and brings the lower layers, then the battle scenarios follow one by one, and the
 * menu scenarios come last through their own function. A new battle scenario needs its own line
 * here.
 */
#include "game/story/StoryComponents.h"

#include "game/meta/MetaComponents.h"
#include "game/story/AttackPracticeScenario.h"
#include "game/story/BoosterPracticeScenario.h"
#include "game/story/IntroBossScenario.h"
#include "game/story/MatchHintScenarios.h"
#include "game/story/MenuScenarioTypes.h"
#include "game/story/SpellPracticeScenario.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::VeskStory {

void RegisterStoryComponentTypes() {
    UI::RegisterMetaComponentTypes();
    Platform::ComponentRegistry::Register<IntroBossScenario>();
    Platform::ComponentRegistry::Register<AttackPracticeScenario>();
    Platform::ComponentRegistry::Register<ArrowPracticeScenario>();
    Platform::ComponentRegistry::Register<WeaponPracticeScenario>();
    Platform::ComponentRegistry::Register<SpellPracticeScenario>();
    Platform::ComponentRegistry::Register<BoosterPracticeScenario>();
    RegisterMenuScenarioTypes();
}

}  // namespace Mirelock::VeskStory
