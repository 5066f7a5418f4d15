// What the three hero introductions of the story scene share: the hero figure shown, the name the player gives it,
// the texts of the "Story" table and the scene change at the end through the scene's play button. Each intro's
// script starts when its object starts. Components of the story scene's introduction objects.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}
namespace Mirelock::UI::Map {
class PlayButtonHandler;
}

namespace Mirelock::VeskStory::Intro {

class IntroScript : public Platform::SceneComponent {
    PLATFORM_TYPE(IntroScript, Platform::SceneComponent, "Mirelock.VeskStory.Intro.IntroScript")

public:
    Platform::ObjectTemplate characterTemplate;  // the hero shown (a VeskKnight template)
    /// Where the hero stands: it takes this object's world position and scale (the intro's own object when unset).
    Platform::Ref<Platform::SceneObject> heroPlace;

    /// The figure the script made; none before it or when the template was unusable.
    Battlefield::Board::Knight::VeskKnight* Hero() const { return _hero.Get(); }
    /// The name as it stands: the default until the player confirms another.
    const std::string& Name() const { return *_name; }

    /// The text of the key in the table "Story"; the key itself when the table lacks it.
    static std::string Text(const std::string& key);
    /// Text(key) with the name in its first placeholder ({0}).
    static std::string Text(const std::string& key, const std::string& name);
    /// The scene's play button (the story scene holds one); none, logged, without it.
    static UI::Map::PlayButtonHandler* PlayButton();
    /// The play button's loading routine for `scene`, to run as the caller's routine; without the button the
    /// engine's background load.
    static Platform::FrameRoutine LoadScene(std::string scene);

    // Template fields: "characterTemplate" (a template), "heroPlace" (a child path).
    void Configure(const Platform::Json& description) override;

protected:
    virtual Platform::FrameRoutine Script() = 0;

    void Awake() override;
    void Start() override;

    /// The hero from characterTemplate, put on its place; none (logged) when it cannot be made.
    Battlefield::Board::Knight::VeskKnight* CreateHero();
    /// Starts the name at the default and opens the name input; the wait lasts while the input is open. A confirmed
    /// text replaces the name, except a blank one: a hero is never left without a name.
    Platform::RoutineWait AskName(const std::string& defaultName);
    /// The save's hero record `heroName` takes the name and the save is committed; false (logged) without it.
    bool StoreName(const std::string& heroName);
    /// Logs "story: <intro> skipped: <reason>".
    void Skip(const std::string& reason) const;

private:
    std::string _heroPlacePath;
    Platform::Ref<Battlefield::Board::Knight::VeskKnight> _hero;
    std::shared_ptr<std::string> _name = std::make_shared<std::string>();
};

}  // namespace Mirelock::VeskStory::Intro
