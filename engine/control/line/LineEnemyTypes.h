// The four enemy kinds of the line mode: regular, large (three times the health), boxer (four times, puts a crate
// on a token every third move while it fights) and colour-weak (twice the health, twice the damage from lines of
// its colour). Made from the mode's templates; the line control keeps the live ones.
#pragma once

#include "engine/control/line/EnemyController.h"
#include "platform/core/Event.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3::Control {

class RegularEnemy : public EnemyController {
    PLATFORM_TYPE(RegularEnemy, EnemyController, "Quorvane.Match3.Control.RegularEnemy")
};

class LargeEnemy : public EnemyController {
    PLATFORM_TYPE(LargeEnemy, EnemyController, "Quorvane.Match3.Control.LargeEnemy")

public:
    int GetMaxHealth(int level) const override { return 3 * BaseMaxHealth(level); }
};

class BoxerEnemy : public EnemyController {
    PLATFORM_TYPE(BoxerEnemy, EnemyController, "Quorvane.Match3.Control.BoxerEnemy")

public:
    static constexpr int MovesPerCrate = 3;

    int _moveCounter = 0;

    int GetMaxHealth(int level) const override { return 4 * BaseMaxHealth(level); }
    /// Counts a completed move; every third puts a one-layer crate on a random free plain token.
    void OnMoveCompleted();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

class ColorWeakEnemy : public EnemyController {
    PLATFORM_TYPE(ColorWeakEnemy, EnemyController, "Quorvane.Match3.Control.ColorWeakEnemy")

public:
    /// Shows the weak colour; "ColorSprite" in the template.
    Platform::SpriteView* ColorSprite = nullptr;
    TokenColor _color = TokenColor::All;

    float EstimateValueMultiplier() const override { return 0.7f; }
    int GetMaxHealth(int level) const override { return 2 * BaseMaxHealth(level); }
    /// The base set-up; an enemy without a colour takes a random colour of the puzzle.
    void Init(int level) override;
    /// 2 against its own colour, else 1.
    float GetColorMultiplier(TokenColor color) const override;
    void LoadArgs(const JsonTargetArgs& args) override;
    JsonTargetArgs GetArgs() const override;
    void OnClickInUI() override { SetRandomColor(); }

    TokenColor Color() const { return _color; }
    void SetColor(TokenColor color);
    void SetRandomColor();
    /// The editor's click: a new random colour, and the level is marked edited.
    void OnClick();

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3::Control
