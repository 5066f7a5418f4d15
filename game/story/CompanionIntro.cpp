/*
 * Plays one hero's joining as a fixed sequence, with Details() giving the texts and the record to
 * use. The name is asked for before JoinTheSave() touches the save, and a refused join drops only
 * the greeting, the hero's exit and the joined text: the menu scene is loaded either way.
 */
#include "game/story/CompanionIntro.h"

#include "game/battle/unit/VeskKnight.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"

namespace Mirelock::VeskStory::Intro {

namespace {
constexpr float kHeroPause = 1.0f;
}

bool CompanionIntro::JoinTheSave() {
    const Lines lines = Details();
    auto save = App::Json::Persistence::Save();
    if (!save) {
        Skip("no save");
        return false;
    }
    // With two heroes in the save the warrior passes (2 <= 2) and the mage does not (2 == 1
    // fails). When the count does not fit, nothing is added and StoreName() alone decides the
    // result.
    if (JoinsWith(save->knightsMap.size())) {
        if (save->knightsMap.contains(lines.heroName)) {
            Platform::Log::Warning(std::string(Type().name) + ": " + lines.heroName + " is in the save already");
        } else if (!App::Node::Nodes::GetWeaponUINode()) {
            Skip("no WeaponUINode to add " + std::string(lines.heroName));
            return false;
        } else {
            save->AddDefaultWeaponAndKnightByIndex(lines.heroIndex);
        }
    }
    return StoreName(lines.heroName);
}

Platform::FrameRoutine CompanionIntro::Script() {
    const Lines lines = Details();
    co_await StorySteps::ShowMessagePlate(Text(lines.plate));
    CreateHero();
    co_await Platform::WaitSeconds(kHeroPause);
    co_await StorySteps::ShowCloudText(Text("hi_my_name"));
    co_await AskName(Text(lines.defaultName));
    if (JoinTheSave()) {
        co_await StorySteps::ShowCloudText(Text(lines.greeting, Name()));
        if (Battlefield::Board::Knight::VeskKnight* hero = Hero()) co_await StorySteps::HideObject(*hero);
        co_await StorySteps::ShowCloudText(Text("joined", Name()));
    }
    co_await LoadScene("VeskUI");
}

}  // namespace Mirelock::VeskStory::Intro
