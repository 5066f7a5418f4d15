// The smart mode's rocket: clears its row or its column (both with two charges) and flies small rockets out of
// the board along the cleared lines. Owned by the controls subsystem; a template of SmartM3MechanicNode.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "engine/core/Capabilities.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3::Control {

class RocketBomb : public AbstractSmartM3Bomb, public Quorvane::Match3::IRotatable {
    PLATFORM_TYPE(RocketBomb, AbstractSmartM3Bomb, "Quorvane.Match3.Control.RocketBomb")

public:
    using PointSet = Utils::CollectionUtils::OrderedSet<Platform::GridPoint>;

    // Flies small rocket pictures from a cell out of the board, along a row or a column.
    class RocketBombAnimator {
    public:
        // One flight: the off-board point it heads for and the picture's rotation (degrees).
        struct Flight {
            Platform::GridPoint target;
            float angle = 0.0f;
        };

        explicit RocketBombAnimator(const RocketBomb& bomb);
        RocketBombAnimator(Platform::GridPoint point, bool isHorizontal, TokenColor color);

        bool _isHorizontal = false;
        int _charges = 1;
        float _delay = 0.0f;
        Platform::GridPoint _point;
        TokenColor _color = TokenColor::All;

        // Board-edge targets and angles of the rockets this animator launches (none for other charges).
        std::vector<Flight> Flights() const;
        void LaunchSmallRocketsAnimation();

    private:
        void LaunchOne(const Flight& flight);
    };

    // ---- fields ----
    Platform::SpriteView* sprite1 = nullptr;  // second picture; its parent node turns with the orientation
    bool _isHorizontal = false;

    // ---- replaced operations, in slot order ----
    JsonArgs GetArgs() const override;
    // The base clear, then a random orientation.
    void Clear() override;
    void LoadArgsImpl(const JsonArgs& args) override;
    // The removal tween, then the blast at once.
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void UpdateSpriteColor() override;
    void InitBomb(PopContext& bombGenContext) override { AbstractSmartM3Bomb::InitBomb(bombGenContext); }
    bool Rotate() override;

    bool IsHorizontal() const { return _isHorizontal; }
    void SetIsHorizontal(bool value);

    void Boom();
    // The blast area: three rows and columns in a combo with a boom bomb, else its line (a cross with two
    // charges), empty with none.
    PointSet GetTargetPoints();
    // Adds the whole row (horizontal) or column through the point, in coordinate order.
    static void GetPointsByDirection(Platform::GridPoint point, bool isHorizontal, PointSet& bombPoints);

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3::Control
