// Base of the nuts: a fixed layered blocker that any pop beside it hits; the last hit counts its goal and sends a
// nut flying to the goal counter. Owned by the board pieces; each kind reads its views and sounds from its node.
#pragma once

#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {

class AbstractNutToken : public AbstractToken,
                         public ICanUpdateTarget,
                         public ICollectableMechanic,
                         public ICanChangeLevelMechanic {
    PLATFORM_TYPE(AbstractNutToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.AbstractNutToken")

public:
    int _intValue = 0;  // the level: 0 is the last layer

    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return Max() + 1; }
    /// The highest level, one view per level from 0.
    virtual int Max() const = 0;
    virtual const std::vector<Platform::ObjectTemplate>* Nuts() const = 0;
    /// The nut that flies to the goal.
    virtual const Platform::ObjectTemplate* Nut() const = 0;
    virtual Platform::SoundClip* NutCrackSound() const = 0;

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    /// At the last layer, and only while no overlay holds the nut (an overlay takes the hit first).
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

    /// The level's view, as part "nut".
    void UpdateNutView();

protected:
    // A kind's views, flying nut and crack sound, read from its node (none without the node).
    template <class Node>
    static const std::vector<Platform::ObjectTemplate>* NutsOf() {
        Node* node = Node::Instance();
        return node ? &node->Nuts : nullptr;
    }
    template <class Node>
    static const Platform::ObjectTemplate* NutOf() {
        Node* node = Node::Instance();
        return node ? &node->Nut : nullptr;
    }
    template <class Node>
    static Platform::SoundClip* NutCrackSoundOf() {
        Node* node = Node::Instance();
        return node ? node->NutCrackSound : nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;
    /// Lower one layer: the view follows and the crack plays.
    void LoseLayer();
    /// The last hit: the nut child hides and a nut flies from it to the goal.
    void SendNutFlying();

private:
    Platform::EventToken _tileToken = 0;
};

}  // namespace Quorvane::Match3
