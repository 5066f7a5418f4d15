/*
 * Runs the introduction as one routine whose windows, pauses and fades are awaited in turn.
 * Configure keeps the slime paths from the template, Awake turns them into references below this
 * object, and ShowMonsters later walks those references. The new save replaces the current one
 * before the name is asked. Whatever the answer, the script ends by starting play from the button
 * or loading the main scene.
 */
#include "game/story/RogueIntro.h"

#include <nlohmann/json.hpp>

#include "game/battle/unit/VeskKnight.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory::Intro {

using Battlefield::Board::Knight::VeskKnight;

namespace {

constexpr float kHeroPause = 1.0f;
constexpr float kMonsterFade = 1.0f;

// Joins the map numbers for the log: maps 0 and 2 give "0, 2". A save without a location gives an
// empty text.
std::string OpenedMapsText(const Mirelock::Json::VeskSaveJson& save) {
    std::string text;
    if (!save.location) return text;
    for (int map : save.location->openedMaps) text += (text.empty() ? "" : ", ") + std::to_string(map);
    return text;
}

}  // namespace

void RogueIntro::Configure(const Platform::Json& d) {
    IntroScript::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "chest", chest);
    // An array replaces the earlier paths as a whole and drops entries that are not strings.
    // Without an array the earlier paths stay.
    if (auto it = d.find("slimes"); it != d.end() && it->is_array()) {
        _slimePaths.clear();
        for (const auto& path : *it)
            if (path.is_string()) _slimePaths.push_back(path.get<std::string>());
    }
}

void RogueIntro::Awake() {
    IntroScript::Awake();
    // References set beforehand win over the template's paths.
    if (!slimes.empty()) return;
    for (const std::string& path : _slimePaths) {
        Platform::SceneObject* figure = UI::ObjectAtPath(Object(), path);
        VeskKnight* slime = figure ? figure->GetComponent<VeskKnight>() : nullptr;
        if (!slime) {
            Platform::Log::Warning("RogueIntro: no monster at " + path);
            // A bad path costs only its own slime; the others keep their order.
            continue;
        }
        slimes.emplace_back(slime);
    }
}

Platform::FrameRoutine RogueIntro::ShowCloudText(std::string text) {
    // The qualifier is needed: the bare name would call this same method again without end.
    co_await StorySteps::ShowCloudText(std::move(text));
}

void RogueIntro::StartNewSave() {
    auto save = App::Json::DevSaveFactory::Get(0, 1);
    // Commit takes no save, so the new one has to be made current first.
    App::Json::Persistence::SetSave(save);
    App::Json::Persistence::Commit();
    Platform::Log::Info("RogueIntro: openedMaps: " + OpenedMapsText(*save));
}

void RogueIntro::ShowChest() {
    if (!chest) {
        Platform::Log::Warning("RogueIntro: no chest template");
        return;
    }
    _chest = Platform::Ref<Platform::SceneObject>(Platform::Engine::Instance().Instantiate(chest, &Object()));
}

Platform::FrameRoutine RogueIntro::ShowMonsters() {
    for (const auto& entry : slimes) {
        VeskKnight* slime = entry.Get();
        // A slime that has gone is skipped without spending its second.
        if (!slime) continue;
        // Cleared once switched on: an inactive figure has no active drawing parts to clear.
        slime->Object().SetActive(true);
        UI::AbstractMessageWindow::FadeImmediately(*slime);
        // The fade runs on by itself; the wait below spaces the slimes, so three of them take 3 s.
        UI::AbstractMessageWindow::FadeTransform(*slime, kMonsterFade, 1.0f, false);
        co_await Platform::WaitSeconds(kMonsterFade);
    }
}

Platform::FrameRoutine RogueIntro::Script() {
    co_await StorySteps::ShowPrivacyPolicy();
    co_await StorySteps::ShowMessagePlate(Text("story_plate_1"));
    CreateHero();
    StartNewSave();
    co_await Platform::WaitSeconds(kHeroPause);
    co_await ShowCloudText(Text("hi_my_name"));
    co_await AskName(Text("rogue_name"));
    // A false result skips the chest and the monsters but not the battle.
    if (StoreName(kHeroName)) {
        co_await ShowCloudText(Text("hi_my_name_f", Name()));
        // Awaited, so the chest appears only after the hero's fade and the pause behind it, 1 s
        // together.
        if (VeskKnight* hero = Hero()) co_await StorySteps::HideObject(*hero);
        ShowChest();
        co_await ShowCloudText(Text("this_is_what"));
        co_await ShowMonsters();
        co_await ShowCloudText(Text("full_of_monsters"));
        co_await ShowCloudText(Text("crush_them"));
    }
    // The fresh save stands on map 0 level 1: its first battle.
    if (UI::Map::PlayButtonHandler* button = PlayButton())
        button->PlaySolo();
    else
        co_await LoadScene("VeskMain");
}

}  // namespace Mirelock::VeskStory::Intro
