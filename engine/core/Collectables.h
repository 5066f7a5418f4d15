// Goal-icon counters: components on the goals panel's icon templates that tell the level editor which
// collectable kind an icon stands for. Owned by the match-3 core; placed on designer icon templates.
#pragma once

#include <memory>

#include "engine/core/Capabilities.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class IMechanic;

class BeetleCollectable : public Platform::SceneComponent, public ICollectableMechanic {
    PLATFORM_TYPE(BeetleCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.BeetleCollectable")

public:
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Beetles;
    }
};

class IdolCollectable : public Platform::SceneComponent, public ICollectableMechanic {
    PLATFORM_TYPE(IdolCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.IdolCollectable")

public:
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Treasures;
    }
};

// Base of the counters that answer with a mechanic made for the question and never attached.
class MadeCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(MadeCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.MadeCollectable")

public:
    ICollectableMechanic* Collectable() override;

protected:
    virtual std::shared_ptr<IMechanic> Make() const = 0;

private:
    std::shared_ptr<IMechanic> _made;
};

class CrateCollectable : public MadeCollectable {
    PLATFORM_TYPE(CrateCollectable, MadeCollectable, "Quorvane.Match3.Code.Mechanic.Token.Collectable.CrateCollectable")

protected:
    std::shared_ptr<IMechanic> Make() const override;
};

class CarpetCollectable : public MadeCollectable {
    PLATFORM_TYPE(CarpetCollectable, MadeCollectable,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.CarpetCollectable")

protected:
    std::shared_ptr<IMechanic> Make() const override;
};

class IvyCollectable : public MadeCollectable {
    PLATFORM_TYPE(IvyCollectable, MadeCollectable, "Quorvane.Match3.Code.Mechanic.Token.Collectable.IvyCollectable")

protected:
    std::shared_ptr<IMechanic> Make() const override;
};

// The first bugs jar on the board; none without one.
class BugCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(BugCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.BugCollectable")

public:
    ICollectableMechanic* Collectable() override;
};

// The balloon node's token template (the balloons feature registers it; none until then).
class BallonsCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(BallonsCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.BallonsCollectable")

public:
    ICollectableMechanic* Collectable() override;
};

// The honey node's token template when it is collectable (the honey feature registers it; none until then).
class HoneyCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(HoneyCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.HoneyCollectable")

public:
    ICollectableMechanic* Collectable() override;
};

// Base of the goal icons that stand for a node's token kind: the token of a template made once, asleep under the
// icon, answers for the kind (the editor's goals panel edits the goal through it).
class TokenKindCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(TokenKindCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.TokenKindCollectable")

public:
    ICollectableMechanic* Collectable() override;

protected:
    virtual Platform::ObjectTemplate KindTemplate() const = 0;

private:
    Platform::Ref<Platform::SceneObject> _made;
};

// The cupcake node's token (goal ColorfulCupcakes).
class ColorfulCupcakesCollectable : public TokenKindCollectable {
    PLATFORM_TYPE(ColorfulCupcakesCollectable, TokenKindCollectable,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.ColorfulCupcakesCollectable")

protected:
    Platform::ObjectTemplate KindTemplate() const override;
};

// The refrigerator node's bottle (goal RefrigeratorBottle).
class RefrigeratorBottlesCollectable : public TokenKindCollectable {
    PLATFORM_TYPE(RefrigeratorBottlesCollectable, TokenKindCollectable,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.RefrigeratorBottlesCollectable")

protected:
    Platform::ObjectTemplate KindTemplate() const override;
};

}  // namespace Quorvane::Match3
