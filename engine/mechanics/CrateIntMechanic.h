// A crate around a token: layers that hold the token in place and out of runs; a plain crate loses one to any
// side neighbour's removing pop, a coloured one only to its colour's. Owned by its token's mechanic table; its
// parts, debris and sound come from CrateMechanicNode and the coloured sprites from ColoredBoxMechanicNode.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/Capabilities.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class CratePartsController;

class CrateIntMechanic : public AbstractTokenIntMechanic,
                         public ICollectableMechanic,
                         public ICanUpdateTarget,
                         public ICanChangeLevelMechanic,
                         public ICrateCover {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;

    TokenColor _color = TokenColor::All;  // All: a plain crate
    CratePartsController* _currentPartsController = nullptr;

    /// Raised once per hit that knocks off a layer, with the crated token.
    static inline Platform::Event<AbstractToken*> CratePopEvent;

    std::string MechanicKey() const override { return "Crate"; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    /// A coloured crate 4; a plain one the number of crate templates + 1.
    int ValuesLimit() const override;
    int ContainerLevel() const override { return _intValue; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Crates;
    }
    bool CanChangeCollectableNumber() const override { return false; }
    void UpdateTarget() override;
    TokenColor CrateColor() const override { return _color; }

    TokenColor Color() const { return _color; }
    /// 0 or below makes the crate plain; a colour outside the level's comes back into it; the part follows.
    void SetColor(TokenColor value);

    bool OnPop() override;
    void UpdateMechanicView() override { UpdateCrateView(true); }
    void UpdateMechanicViewImmediate() override { UpdateCrateView(false); }
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;
    void FillHelpListImpl(HelpData& data) override;
    void OnPageUp() override;
    void OnPageDown() override;

    void UpdateCrateView(bool animated);
    /// The old part flies a little toward the viewer, swells and fades out, then goes back to the pool.
    static void DespawnAnimated(Platform::SceneObject* part);
};

}  // namespace Quorvane::Match3
