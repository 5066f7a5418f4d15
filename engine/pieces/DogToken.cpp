/*
 * Ties the dog, its bone and its treats to the editor's palette, the refill and the dog's walk.
 * All three kinds subscribe one shared palette handler while enabled. A treat also registers its
 * refill setting, has its weight updated as treats enter or leave the model, and on its pop
 * reports a step to the dog-path node.
 */
#include "engine/pieces/DogToken.h"

#include <memory>
#include <string>

#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"
#include "engine/pieces/PieceUtils.h"

namespace Quorvane::Match3 {

namespace {

void UpdateTreatWeight() {
    M3Gravity::UpdateWeightOf(DogTreatToken::SettingKey);
}

}  // namespace

void DogToken::TokenOnUpdateConnectedToolbarEvent() {
    // Calling an empty std::function throws, so the hook is tested first.
    if (FillConnectedToolbar) FillConnectedToolbar();
}

// Static because the bone and the treat do not derive from the dog. The caller must keep the
// returned token and unsubscribe it from the same holder's event.
Platform::EventToken DogToken::SubscribePalette(AbstractMechanicsHolder& holder) {
    return holder.UpdateConnectedToolbarEvent.Subscribe([] { TokenOnUpdateConnectedToolbarEvent(); });
}

void DogToken::OnEnable() {
    AbstractToken::OnEnable();
    _paletteToken = SubscribePalette(*this);
}

void DogToken::OnDisable() {
    UpdateConnectedToolbarEvent.Unsubscribe(_paletteToken);
    _paletteToken = 0;
    AbstractToken::OnDisable();
}

// ---- bone ------------------------------------------------------------------------------------------------------

void DogBoneToken::OnEnable() {
    AbstractToken::OnEnable();
    _paletteToken = DogToken::SubscribePalette(*this);
}

void DogBoneToken::OnDisable() {
    UpdateConnectedToolbarEvent.Unsubscribe(_paletteToken);
    _paletteToken = 0;
    AbstractToken::OnDisable();
}

void DogBoneToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::DogBone, true, true, false);
}

// ---- treat -----------------------------------------------------------------------------------------------------

void DogTreatToken::OnEnable() {
    AbstractColorToken::OnEnable();
    _paletteToken = DogToken::SubscribePalette(*this);
    // Both events change how many treats the model holds, so the weight is updated on arrival as
    // well as on removal.
    _addedToken = OnAddedToModelEvent.Subscribe(UpdateTreatWeight);
    _removedToken = OnRemovedFromModelEvent.Subscribe(UpdateTreatWeight);
}

void DogTreatToken::OnDisable() {
    UpdateConnectedToolbarEvent.Unsubscribe(_paletteToken);
    OnAddedToModelEvent.Unsubscribe(_addedToken);
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    // Zeroed so that no stale token is left for the next enable, which subscribes all three
    // afresh.
    _paletteToken = _addedToken = _removedToken = 0;
    AbstractColorToken::OnDisable();
}

void DogTreatToken::Init() {
    AbstractColorToken::Init();
    if (M3Core* core = M3Core::Instance()) {
        JsonIntMap values;
        values.insert_or_assign("tFreq", 10);
        values.insert_or_assign("maxOnField", 3);
        core->AddJsonMechanic(SettingKey, std::make_shared<JsonMechanic>(values));
    }
}

void DogTreatToken::InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
    SetStoredOrRandomColor(tokenColor, forceLoadColor);
}

void DogTreatToken::UpdateSpriteColor() {
    PieceUtils::ShowSprite(sprite, "RhombToken" + std::string(Platform::EnumName(Color())));
}

void DogTreatToken::OnPop() {
    AbstractColorToken::OnPop();
    // The node is found by name and used only through its interface. If it is absent or does not
    // implement the interface, the cast gives null and the treat pops without owing a step.
    if (auto* counter = dynamic_cast<IDogStepCounter*>(AbstractMechanicBehaviour::NodeByName("DogPathMechanicNode")))
        counter->OnTreatPopped();
}

}  // namespace Quorvane::Match3
