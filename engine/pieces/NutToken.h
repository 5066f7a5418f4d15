// The nuts: the plain nut (goal Nuts, up to 5 layers) and the coconut (goal Coconuts, up to 3 layers, swappable),
// and the random shell picture of the nut art. Owned by the board pieces; made from their nodes' templates.
#pragma once

#include "engine/pieces/AbstractNutToken.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class NutToken : public AbstractNutToken {
    PLATFORM_TYPE(NutToken, AbstractNutToken, "Quorvane.Match3.Mechanic.Token.NutToken")

public:
    int Max() const override { return 4; }
    const std::vector<Platform::ObjectTemplate>* Nuts() const override;
    const Platform::ObjectTemplate* Nut() const override;
    Platform::SoundClip* NutCrackSound() const override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Nuts;
    }
};

class CocosNutToken : public AbstractNutToken, public IHideInToolbar {
    PLATFORM_TYPE(CocosNutToken, AbstractNutToken, "Quorvane.Match3.Mechanic.Token.CocosNutToken")

public:
    int Max() const override { return 2; }
    bool IsInteractive() const override { return true; }
    const std::vector<Platform::ObjectTemplate>* Nuts() const override;
    const Platform::ObjectTemplate* Nut() const override;
    Platform::SoundClip* NutCrackSound() const override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Coconuts;
    }
};

// Gives the nut art one of its two shell pictures when it starts.
class NutRandomizer : public Platform::SceneComponent {
    PLATFORM_TYPE(NutRandomizer, Platform::SceneComponent, "Quorvane.Match3.Mechanic.Token.NutRandomizer")

public:
    Platform::SpriteView* sprite = nullptr;  // the object's own sprite when not set

protected:
    void Start() override;
};

}  // namespace Quorvane::Match3
