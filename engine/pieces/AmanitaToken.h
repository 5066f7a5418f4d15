// Amanita mushrooms: fixed blockers cleared as a group. A pop beside a mushroom knocks it over; once every mushroom
// on the board lies upside down, all vanish at once and their columns refill. Owned by the board pieces; the group
// rule lives in their node, a scene singleton listening for completed moves while enabled.
#pragma once

#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class AmanitaToken : public AbstractToken, public ICanChangeLevelMechanic, public IHaveExplicitMinValue {
    PLATFORM_TYPE(AmanitaToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.AmanitaToken")

public:
    Platform::SceneObject* top = nullptr;         // "Scaler/Top": cap up
    Platform::SceneObject* upsideDown = nullptr;  // "Scaler/Down": knocked over

    void SetView(bool isTop);
    bool IsTop() const;

    /// 2 cap up, 1 upside down.
    int IntValue() const override { return IsTop() ? 2 : 1; }
    void SetIntValue(int value) override { SetView(value == 2); }
    int ValuesLimit() const override { return 3; }
    int MinValue() const override { return 1; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    void LoadArgsImpl(const JsonArgs& args) override;
    /// Knocks a standing mushroom over; one already down ignores the hit.
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void Init() override;

protected:
    void Awake() override;

private:
    bool _isTop = true;
};

class AmanitaMechanicNode : public MechanicNode<AmanitaMechanicNode> {
    PLATFORM_TYPE(AmanitaMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.AmanitaMechanicNode")

public:
    Platform::ObjectTemplate Token;   // P
    Platform::ObjectTemplate Debris;  // P 30

    std::vector<NodeField> Fields() override;

    /// Every mushroom goes once all lie upside down; their columns are marked to fall.
    static void OnMoveCompleted(const std::string& source);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3
