// The coloured tractor: a fixed piece of one colour that fills by one with every popped token of its colour;
// full, it waits for the board to settle, then drives off along its direction to the board's edge and pops that
// whole line. Bombs and matches do not touch it. Owned by the board pieces.
#pragma once

#include <array>
#include <string>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class ColoredTractorToken : public AbstractColorToken,
                            public IActivatableMechanic,
                            public IRotatable,
                            public ICanChangeLevelMechanic,
                            public IHaveExplicitMinValue {
    PLATFORM_TYPE(ColoredTractorToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.ColoredTractorToken")

public:
    static constexpr int kDefaultMax = 10;
    static inline const std::array<std::string, 4> DirectionNames{"Up", "Horizontal", "Down", "Horizontal"};

    Platform::TextLabel* Text = nullptr;            // "Scaler/Text"
    Platform::SceneNode* ProgressSlider = nullptr;  // "Scaler/Bar/Fill": its x scale is the fill
    int _intValue = kDefaultMax;
    int _value = 0;
    int _rotation = 0;  // North, East, South, West
    Platform::Tween _sliderTween;

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool CanDestroyStone() const override { return true; }
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    void LoadArgsImpl(const JsonArgs& args) override;
    bool IsReadyForMatching() const override { return false; }
    bool IsImmuneToBombs() const override { return true; }
    void UpdateSpriteColor() override;

    /// Drives along its line and pops it.
    void Activate() override;
    bool Rotate() override;
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    int MinValue() const override { return 2; }

    int Value() const { return _value; }
    void SetValue(int value);
    /// One more with a popped token of its colour; full, it queues itself.
    void OnColorTokenPopped(AbstractToken* token);
    /// The cells beyond it in its direction, hidden ones included, to the board's edge.
    OrderedSet<Platform::GridPoint> GetPoints();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateText();
    void UpdateRotationView();
    void LaunchBulletTween(int cells);

    Platform::EventToken _poppedToken = 0;
};

}  // namespace Quorvane::Match3
