#include "engine/core/ResponsiveUIElements.h"

#include "engine/core/BoardUIServices.h"
#include "engine/core/Capabilities.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

namespace {

// The action reaches the HUD found when it runs, so an element outlives a HUD swap; nothing without one.
template <void (IBoardUIServices::*Change)(int)>
IResponsiveUIElement::ChangeValueAction ToHud() {
    return [](int step) {
        if (IBoardUIServices* ui = BoardUIServices()) (ui->*Change)(step);
    };
}

}  // namespace

IResponsiveUIElement::ChangeValueAction ColorsResponsiveUIElement::GetChangeValueAction() {
    return ToHud<&IBoardUIServices::ChangeColors>();
}

IResponsiveUIElement::ChangeValueAction HeightResponsiveUIElement::GetChangeValueAction() {
    return ToHud<&IBoardUIServices::ChangeH>();
}

IResponsiveUIElement::ChangeValueAction WidthResponsiveUIElement::GetChangeValueAction() {
    return ToHud<&IBoardUIServices::ChangeW>();
}

IResponsiveUIElement::ChangeValueAction MovesResponsiveUIElement::GetChangeValueAction() {
    return ToHud<&IBoardUIServices::ChangeSteps>();
}

IResponsiveUIElement::ChangeValueAction TargetResponsiveUIElement::GetChangeValueAction() {
    ICollectableMechanic* collectable = _collectable;
    // A collectable that is a scene component may be destroyed while the action is held; then it does nothing.
    Platform::Ref<Platform::Anchored> alive(dynamic_cast<Platform::Anchored*>(collectable));
    const bool watched = static_cast<bool>(alive);
    return [collectable, alive, watched](int step) {
        if (watched && !alive) return;
        if (IBoardUIServices* ui = BoardUIServices()) ui->ChangeCollectableValue(collectable, step);
    };
}

void RegisterResponsiveUIElements() {
    Platform::ComponentRegistry::Register<ColorsResponsiveUIElement>();
    Platform::ComponentRegistry::Register<HeightResponsiveUIElement>();
    Platform::ComponentRegistry::Register<WidthResponsiveUIElement>();
    Platform::ComponentRegistry::Register<MovesResponsiveUIElement>();
}

}  // namespace Quorvane::Match3
