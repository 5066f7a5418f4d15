// The rocket pack: a coloured piece that fires three homing rockets at goal cells when popped, and the one
// homing-rocket launcher that the square bomb and the rocket treasure cell use too. Owned by the controls
// subsystem; the pack and one flying rocket are templates of SmartRocketPackMechanicNode.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SoundClip;
class SpriteView;
class TrailView;
}  // namespace Platform

namespace Quorvane::Match3::Control {

// The view of one flying rocket: its picture and its trail (on a child node).
class OneColoredRocket : public Platform::SceneComponent {
    PLATFORM_TYPE(OneColoredRocket, Platform::SceneComponent, "Quorvane.Match3.Control.OneColoredRocket")

public:
    Platform::SpriteView* Sprite = nullptr;
    Platform::TrailView* TrailView = nullptr;

    // Picture "Rocket_" + colour name + "_One".
    void SetColor(TokenColor color);

protected:
    // Finds the picture and the trail among the children when the template does not name them.
    void Awake() override;
};

class SmartRocketPackToken : public Quorvane::Match3::AbstractColorToken,
                             public Quorvane::Match3::ICollectableMechanic,
                             public Quorvane::Match3::IClampedCollectable {
    PLATFORM_TYPE(SmartRocketPackToken, Quorvane::Match3::AbstractColorToken,
                  "Quorvane.Match3.Control.SmartRocketPackToken")

public:
    using GridPoint = Platform::GridPoint;
    using RocketCallback = std::function<void(int rocketIndex)>;
    // Given the rocket node, the world target and a duration, returns the started flight.
    using FlightMaker =
        std::function<Platform::Tween(Platform::SceneNode& node, const Platform::Vec3& target, float duration)>;

    // ---- designer fields ----
    const Platform::SoundClip* RocketLaunch = nullptr;
    const Platform::SoundClip* Boom = nullptr;
    std::vector<Platform::SceneNode*> Rockets;  // the pictures on the piece; their world positions launch

    // ---- replaced operations, in slot order ----
    JsonArgs GetArgs() const override;
    void Clear() override;
    void LoadArgsImpl(const JsonArgs& args) override;
    // Counts the goal and fires the three rockets as the pack's pop removes it.
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    // Registers the refill setting "SmartRocketPackToken" (tFreq 0, maxOnField 1) unless the level has one.
    void Init() override;
    void UpdateSpriteColor() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::SmartRockets;
    }
    // {packs on the board, largest int}: the editor keeps the goal at least at the packs placed.
    std::array<int, 2> GetClampRange() const override;

    // Hides rocket picture i.
    void OnRocketLaunched(int i);

    // `amount` distinct cells: random cells of the open goals first, then random visible cells.
    static std::vector<GridPoint> GetTargetPoints(int amount);
    // The same choice; skipMovingTokens also passes over goal cells whose token is moving.
    static std::vector<GridPoint> GetTargetPoints(int amount, bool skipMovingTokens);

    // One rocket per start position, rocket i to target i: leaves i x 0.4 s + delay after the call, flies
    // 1.5 s (nominal cell time) and pops what it lands on. Returns the last rocket's sequence (empty without
    // positions). The target token is reserved (marked moving) from the launch.
    static Platform::Sequence LaunchRockets(const std::vector<GridPoint>& targetPoints,
                                            const std::vector<Platform::Vec3>& positions,
                                            const Platform::SoundClip* boom, std::optional<TokenColor> rocketColor,
                                            RocketCallback onRocketLaunched,
                                            Quorvane::Match3::AbstractToken* smartRocketPackToken,
                                            RocketCallback onRocketFinished, float delay, FlightMaker flightFunc = {});

    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::string> _rocketPaths;
    std::shared_ptr<Platform::SoundClip> _launchClip;  // storage of the designer's clips
    std::shared_ptr<Platform::SoundClip> _boomClip;
    Platform::EventToken _addedToken{};
    Platform::EventToken _removedToken{};
};

// Registers the component types of the rocket pack, the boom bomb, its second blast and the square bomb;
// safe to call more than once.
void RegisterSmartBombComponentTypes();

}  // namespace Quorvane::Match3::Control
