// The plus-and-minus controls of the editor's level settings: each element hands out the HUD action that steps
// its setting. Owned by the match-3 core; the components sit on the HUD's editor icon templates.
#pragma once

#include <functional>

#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class ICollectableMechanic;

// An adjustable setting of the editor: the action takes the step of a plus or minus button.
class IResponsiveUIElement {
public:
    using ChangeValueAction = std::function<void(int)>;
    virtual ~IResponsiveUIElement() = default;
    virtual ChangeValueAction GetChangeValueAction() = 0;
};

// Number of colours.
class ColorsResponsiveUIElement : public Platform::SceneComponent, public IResponsiveUIElement {
    PLATFORM_TYPE(ColorsResponsiveUIElement, Platform::SceneComponent, "Quorvane.Match3.ColorsResponsiveUIElement")

public:
    ChangeValueAction GetChangeValueAction() override;
};

// Board height.
class HeightResponsiveUIElement : public Platform::SceneComponent, public IResponsiveUIElement {
    PLATFORM_TYPE(HeightResponsiveUIElement, Platform::SceneComponent, "Quorvane.Match3.HeightResponsiveUIElement")

public:
    ChangeValueAction GetChangeValueAction() override;
};

// Board width.
class WidthResponsiveUIElement : public Platform::SceneComponent, public IResponsiveUIElement {
    PLATFORM_TYPE(WidthResponsiveUIElement, Platform::SceneComponent, "Quorvane.Match3.WidthResponsiveUIElement")

public:
    ChangeValueAction GetChangeValueAction() override;
};

// Move limit.
class MovesResponsiveUIElement : public Platform::SceneComponent, public IResponsiveUIElement {
    PLATFORM_TYPE(MovesResponsiveUIElement, Platform::SceneComponent, "Quorvane.Match3.MovesResponsiveUIElement")

public:
    ChangeValueAction GetChangeValueAction() override;
};

// Amount of the goal one collectable counts for.
class TargetResponsiveUIElement : public IResponsiveUIElement {
public:
    explicit TargetResponsiveUIElement(ICollectableMechanic* collectable) : _collectable(collectable) {}

    ICollectableMechanic* _collectable = nullptr;

    ChangeValueAction GetChangeValueAction() override;
};

// Lets JSON templates name the four components.
void RegisterResponsiveUIElements();

}  // namespace Quorvane::Match3
