// The labels that show numbers of the save's supplies: a plain number with a postfix, the resource bar's counters
// (which float each change and take in the coins that land on them), the clamped energy counter ("7/10"), and the
// price labels ("FREE", or the owned amount in red when the player cannot pay). Components on the label objects of
// the menus and the card views; the listening ones follow the save while enabled.
#pragma once

#include <string>

#include "game/shell/Supplies.h"
#include "game/shell/SupplyPrice.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
class TextLabel;
}  // namespace Platform

namespace Mirelock::UI::ResourcesUI {

class SimpleIntegerLabelHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(SimpleIntegerLabelHandler, Platform::SceneComponent,
                  "Mirelock.UI.ResourcesUI.SimpleIntegerLabelHandler")

public:
    Platform::Ref<Platform::TextLabel> textMesh;
    std::string postfix;
    int integerValue = 0;

    int IntegerValue() const { return integerValue; }
    /// Stores the number and shows it in decimal followed by the postfix.
    void SetIntegerValue(int value);
    /// The label's text now (empty without the label).
    std::string Text() const;

    // Template fields: "textMesh" (child path, "." for this object), "postfix", "integerValue".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void SetText(const std::string& text);

private:
    std::string _textPath = ".";
};

class UIResourceLabelHandler : public SimpleIntegerLabelHandler {
    PLATFORM_TYPE(UIResourceLabelHandler, SimpleIntegerLabelHandler, "Mirelock.UI.ResourcesUI.UIResourceLabelHandler")

public:
    static inline const std::string kBounceColor = "#9B9ACB";
    static constexpr float kBounceHeight = 10.0f;
    static constexpr float kBounceTime = 0.1f;
    static constexpr float kFloatScale = 0.75f;

    Mirelock::Json::Supplies supplyType = Mirelock::Json::Supplies::Souls;
    bool notifyAboutChange = true;
    Platform::Ref<Platform::SceneObject> animation;  // the node that bounces; none: no bounce
    Platform::Ref<Platform::SpriteDrawer> spriteRenderer;

    /// The bounce (10 units up and back, the icon tinted and back, 0.1 s each way) unless it already runs; the
    /// windows' catAimSound in any case.
    void Animate();

    // Template fields: "supplyType", "notifyAboutChange", "animation", "spriteRenderer" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSuppliesAmountChanged(Mirelock::Json::Supplies kind, int amount);
    void OnResourceDropped(const std::string& resource, int value);

    std::string _paths[2];
    Platform::EventToken _changeToken = 0;
    Platform::EventToken _dropToken = 0;
};

class UIResourceClampedLabelHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(UIResourceClampedLabelHandler, Platform::SceneComponent,
                  "Mirelock.UI.ResourcesUI.UIResourceClampedLabelHandler")

public:
    Mirelock::Json::Supplies supplyType = Mirelock::Json::Supplies::VeskEnergy;
    Platform::Ref<Platform::TextLabel> textMesh;
    int currentValue = 0;
    int maxValue = 0;

    // Template fields: "supplyType", "textMesh" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSuppliesAmountChanged(Mirelock::Json::Supplies kind, int amount);

    std::string _textPath = ".";
    Platform::EventToken _changeToken = 0;
};

class SimpleSupplyLabelHandler : public SimpleIntegerLabelHandler {
    PLATFORM_TYPE(SimpleSupplyLabelHandler, SimpleIntegerLabelHandler,
                  "Mirelock.UI.ResourcesUI.SimpleSupplyLabelHandler")

public:
    static inline const std::string kFree = "FREE";

    Platform::Ref<Platform::SpriteDrawer> supplySprite;

    /// An amount of 0 shows "FREE" and keeps the number and the icon; otherwise the number and the kind's icon.
    virtual void Init(const UI::WeaponUI::SupplyPrice& price);

    // Template fields: "supplySprite" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The kind's icon from the inventory node on the sprite drawer (unchanged when the node has none).
    void ShowIcon(Mirelock::Json::Supplies kind);

private:
    std::string _spritePath;
};

class ConstrainedSupplyLabelHandler : public SimpleSupplyLabelHandler {
    PLATFORM_TYPE(ConstrainedSupplyLabelHandler, SimpleSupplyLabelHandler,
                  "Mirelock.UI.ResourcesUI.ConstrainedSupplyLabelHandler")

public:
    /// The icon's right edge is brought to this many units: a centred icon becomes 90 units wide.
    static constexpr float kIconHalfWidth = 45.0f;

    UI::WeaponUI::SupplyPrice thisPrice;

    /// The amount when the player has enough, else the price text with the owned amount in red (the number kept);
    /// the icon scaled to 45 over its right edge. Follows that supply from now on.
    void Init(const UI::WeaponUI::SupplyPrice& price) override;
    bool HasPrice() const { return _hasPrice; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSuppliesAmountChanged(Mirelock::Json::Supplies kind, int amount);

    bool _hasPrice = false;
    Platform::EventToken _changeToken = 0;
};

}  // namespace Mirelock::UI::ResourcesUI
