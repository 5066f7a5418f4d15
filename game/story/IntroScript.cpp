/*
 * Carries an introduction from its template fields to the scene change. Configure stores a path,
 * Awake turns it into an object, and Start launches the derived class's Script, which has the
 * other methods to use as its steps. The steps share _hero and _name: AskName fills the name while
 * its window is open, and StoreName copies it into the save, so StoreName belongs after that wait.
 */
#include "game/story/IntroScript.h"

#include <algorithm>

#include "game/battle/unit/VeskKnight.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::VeskStory::Intro {

namespace {

// An empty text is blank too, since all_of over no characters is true.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::string IntroScript::Text(const std::string& key) {
    return App::Utils::VeskTextTab::Story()[key].value_or(key);
}

std::string IntroScript::Text(const std::string& key, const std::string& name) {
    return Platform::FormatIndexed(Text(key), {name});
}

void IntroScript::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "characterTemplate", characterTemplate);
    _heroPlacePath = UI::ReadText(d, "heroPlace");
}

void IntroScript::Awake() {
    // A place set beforehand wins over the path from the template.
    if (!heroPlace && !_heroPlacePath.empty())
        heroPlace = Platform::Ref<Platform::SceneObject>(UI::ObjectAtPath(Object(), _heroPlacePath));
}

void IntroScript::Start() {
    StartRoutine(Script());
}

Battlefield::Board::Knight::VeskKnight* IntroScript::CreateHero() {
    Battlefield::Board::Knight::VeskKnight* hero = StorySteps::CreateCharacter(characterTemplate);
    if (!hero) return nullptr;
    const Platform::SceneObject* place = heroPlace ? heroPlace.Get() : &Object();
    hero->Node().SetPosition(place->Node().Position());
    hero->Node().SetLocalScale(place->Node().LossyScale());
    _hero = hero;
    return hero;
}

Platform::RoutineWait IntroScript::AskName(const std::string& defaultName) {
    *_name = defaultName;
    // The callback shares ownership of the string instead of holding this, so a confirmation that
    // arrives after the component is gone still writes to a live string. With the default
    // "Knight", typing two spaces keeps "Knight" and typing "Rex" replaces it.
    std::shared_ptr<std::string> name = _name;
    return StorySteps::ShowInputWindow(
        [name](const std::string& typed) {
            if (!IsBlank(typed)) *name = typed;
        },
        defaultName);
}

bool IntroScript::StoreName(const std::string& heroName) {
    auto save = App::Json::Persistence::Save();
    if (!save || !save->knightsMap.contains(heroName)) {
        Skip("the save holds no hero " + heroName);
        return false;
    }
    // An exception from the record lookup becomes a logged skip here; both failures return before
    // Commit, so neither commits the save.
    try {
        save->GetKnightJson(heroName)->userName = *_name;
    } catch (const std::exception& e) {
        Skip(e.what());
        return false;
    }
    App::Json::Persistence::Commit();
    return true;
}

void IntroScript::Skip(const std::string& reason) const {
    Platform::Log::Warning("story: " + std::string(Type().name) + " skipped: " + reason);
}

UI::Map::PlayButtonHandler* IntroScript::PlayButton() {
    auto* button = Platform::Engine::Instance().FindObjectOfType<UI::Map::PlayButtonHandler>();
    if (!button) Platform::Log::Error("story: the story scene has no PlayButtonHandler");
    return button;
}

// The scene name is taken by value because the coroutine must own it across its waits.
Platform::FrameRoutine IntroScript::LoadScene(std::string scene) {
    if (UI::Map::PlayButtonHandler* button = PlayButton()) {
        co_await button->LoadYourAsyncScene(scene);
        co_return;
    }
    // Started and not awaited: on this path the routine ends without waiting for the load.
    Platform::Engine::Instance().Scenes().LoadSceneAsync(scene);
}

}  // namespace Mirelock::VeskStory::Intro
