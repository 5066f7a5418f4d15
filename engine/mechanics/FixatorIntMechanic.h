// Chains on a token: one to three, each pop that reaches the token breaks one; a chained token neither falls nor
// swaps, and a swap attempt shakes the top chain. On an ivy cell the chains are drawn as ivy. Owned by its token's
// mechanic table; chains, debris and sound come from FixatorMechanicNode (IvyMechanicNode on ivy).
#pragma once

#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Platform {
class ObjectTemplate;
class SceneObject;
}  // namespace Platform

namespace Quorvane::Match3 {

class FixatorIntMechanic : public AbstractTokenIntMechanic, public ICanChangeLevelMechanic {
public:
    explicit FixatorIntMechanic(AbstractToken* token);

    std::string MechanicKey() const override { return "Fixator"; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    int ValuesLimit() const override { return 4; }
    int ContainerLevel() const override { return _intValue; }

    /// One chain off (all in a tractor pop); only a chained snow heap lets the pop through.
    bool OnPop() override;
    void UpdateMechanicView() override { UpdateFixatorView(true); }
    void UpdateMechanicViewImmediate() override { UpdateFixatorView(false); }
    void LoadArgsInternal(const JsonArgs& args) override;
    void Clear() override;

    void UpdateFixatorView(bool animated);
    void NonInteractiveShake();
    void OnRemovedFromModel();

private:
    void UpdateSeparatePartsView(const std::vector<Platform::ObjectTemplate>& templates, bool animated);
    MechanicSubscriptions _tokenEvents;
};

}  // namespace Quorvane::Match3
