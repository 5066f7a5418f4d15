/*
 * Shows supply amounts and prices in text labels and keeps them in step with the save. Labels that
 * follow the save subscribe in OnEnable, keep the token and give it back in OnDisable; the handler
 * skips other supply kinds and rewrites the text. A dropped resource takes a longer way: the bar's
 * counter adds it to the save, and the number changes through the save's event, not directly.
 * Price labels are filled by Init, and the constrained one runs Init again when its supply
 * changes.
 */
#include "game/shell/menu/ResourceLabels.h"

#include <nlohmann/json.hpp>

#include "engine/goals_ui/DropMaster.h"
#include "game/shell/AudioManager.h"
#include "game/shell/InventoryNode.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::UI::ResourcesUI {

using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;

namespace {

// A missing or empty name keeps the fallback, which is the label's present kind; any other text
// goes to ParseEnum.
Supplies ReadSupply(const Platform::Json& d, Supplies fallback) {
    const std::string name = ReadText(d, "supplyType");
    return name.empty() ? fallback : Platform::ParseEnum<Supplies>(name, "supplyType");
}

// Floats a change over a label: "+30" or "-50", one unit nearer than the label, at three quarters size.
void FloatDifference(const Platform::SceneComponent& label, int difference) {
    Platform::Vec3 at = label.Node().Position();
    at.z -= 1.0f;
    App::Utils::TextUtils::ShowFloatingTextAt(Platform::FormatSigned(difference), at,
                                              UIResourceLabelHandler::kFloatScale);
}

// Follows the save's supply changes while the label lives (the label unsubscribes with the token when disabled).
template <class Label>
Platform::EventToken ListenToSupplies(Label* label, void (Label::*handler)(Supplies, int)) {
    // The subscription holds a Ref instead of the bare pointer and checks it at each event, so a
    // label that is gone is skipped.
    return VeskSaveJson::SuppliesAmountChanged.Subscribe(
        [self = Platform::Ref<Label>(label), handler](Supplies kind, int amount) {
            if (Label* me = self.Get()) (me->*handler)(kind, amount);
        });
}

}  // namespace

// ---------------------------------------------------------------- plain number

void SimpleIntegerLabelHandler::Configure(const Platform::Json& d) {
    _textPath = ReadText(d, "textMesh", _textPath);
    postfix = ReadText(d, "postfix", postfix);
    // This sets only the stored number; the text stays as it is until SetIntegerValue or SetText
    // runs.
    integerValue = ReadInt(d, "integerValue", integerValue);
}

void SimpleIntegerLabelHandler::Awake() {
    ResolveRef(textMesh, Object(), _textPath);
}

void SimpleIntegerLabelHandler::SetIntegerValue(int value) {
    integerValue = value;
    SetText(std::to_string(value) + postfix);
}

// Changes the text alone. After SetText("x") integerValue still holds the last number, so callers
// that compare amounts must go through SetIntegerValue.
void SimpleIntegerLabelHandler::SetText(const std::string& text) {
    if (Platform::TextLabel* label = textMesh.Get()) label->SetText(text);
}

std::string SimpleIntegerLabelHandler::Text() const {
    const Platform::TextLabel* label = textMesh.Get();
    return label ? label->Text() : std::string();
}

// ---------------------------------------------------------------- counter of the resource bar

void UIResourceLabelHandler::Configure(const Platform::Json& d) {
    SimpleIntegerLabelHandler::Configure(d);
    supplyType = ReadSupply(d, supplyType);
    notifyAboutChange = ReadFlag(d, "notifyAboutChange", notifyAboutChange);
    _paths[0] = ReadText(d, "animation");
    _paths[1] = ReadText(d, "spriteRenderer");
}

void UIResourceLabelHandler::Awake() {
    // The base class resolves textMesh here; without this call the counter would have no label to
    // write to.
    SimpleIntegerLabelHandler::Awake();
    if (!animation) animation = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(spriteRenderer, Object(), _paths[1]);
}

// Two events feed the counter: the save's changes set the number, and drops credit the save. Each
// has its own token, and OnDisable must return both.
void UIResourceLabelHandler::OnEnable() {
    Platform::Ref<UIResourceLabelHandler> self(this);
    _changeToken = ListenToSupplies(this, &UIResourceLabelHandler::OnSuppliesAmountChanged);
    _dropToken = Drops::DropMaster::ResourceDroppedEvent.Subscribe([self](const std::string& resource, int value) {
        if (auto* me = self.Get()) me->OnResourceDropped(resource, value);
    });
}

void UIResourceLabelHandler::OnDisable() {
    VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_changeToken);
    Drops::DropMaster::ResourceDroppedEvent.Unsubscribe(_dropToken);
    _changeToken = _dropToken = 0;
}

// The difference is taken before SetIntegerValue overwrites the old number: going from 100 to 70
// floats "-30" and then shows 70. A counter that has fallen to 0 is silent on its next rise too.
void UIResourceLabelHandler::OnSuppliesAmountChanged(Supplies kind, int amount) {
    if (kind != supplyType) return;
    // The first fill from 0 is silent.
    if (integerValue > 0 && amount != integerValue && notifyAboutChange) FloatDifference(*this, amount - integerValue);
    SetIntegerValue(amount);
}

// Drops name their resource by text, so the name is compared with that of this counter's kind. Two
// enabled counters of the same kind would each add the value.
void UIResourceLabelHandler::OnResourceDropped(const std::string& resource, int value) {
    if (resource != Mirelock::Json::NameOf(supplyType)) return;
    // Each landing coin is credited through the counter it lands on; the change event then counts it up.
    if (auto save = App::Json::Persistence::Save()) save->Add(supplyType, value);
    // Without an animation object neither the bounce nor the sound is started, but the amount has
    // been credited by then.
    if (animation) Animate();
}

void UIResourceLabelHandler::Animate() {
    if (Platform::SceneObject* target = animation.Get()) {
        Platform::SceneNode& node = target->Node();
        // The target height is counted from the present position. Starting a second bounce halfway
        // up would make that point the new resting place, so a drop that lands during a bounce
        // starts no new one.
        if (!Platform::Engine::Instance().Tweens().IsTweening(&node)) {
            // Two yoyo loops are one way up and one way back, so the node ends where it began; the
            // icon's colour returns in the same way.
            Platform::DOLocalMoveY(node, node.LocalPosition().y + kBounceHeight, kBounceTime)
                .SetLoops(2, Platform::LoopType::Yoyo);
            if (Platform::SpriteDrawer* icon = spriteRenderer.Get())
                Platform::DOColor(*icon, Platform::ColorRgba::FromHex(kBounceColor, Platform::ColorRgba::White),
                                  kBounceTime)
                    .SetLoops(2, Platform::LoopType::Yoyo);
        }
    }
    // The sound stands outside the tween check, so drops landing in quick succession are each
    // heard even though they share one bounce.
    auto* windows = App::Node::Nodes::Windows();
    auto* audio = App::Audio::AudioManager::Instance();
    if (windows && audio && windows->catAimSound.IsValid()) audio->PlayOneShot(windows->catAimSound, 1.0f);
}

// ---------------------------------------------------------------- energy counter

void UIResourceClampedLabelHandler::Configure(const Platform::Json& d) {
    supplyType = ReadSupply(d, supplyType);
    _textPath = ReadText(d, "textMesh", _textPath);
}

void UIResourceClampedLabelHandler::Awake() {
    ResolveRef(textMesh, Object(), _textPath);
}

void UIResourceClampedLabelHandler::OnEnable() {
    _changeToken = ListenToSupplies(this, &UIResourceClampedLabelHandler::OnSuppliesAmountChanged);
}

void UIResourceClampedLabelHandler::OnDisable() {
    VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_changeToken);
    _changeToken = 0;
}

// With a maximum of 30, a fall from 12 to 7 floats "-5" and shows "7/30". The maximum is asked
// again at each change, so a new limit appears with the next event of this kind. The amount is not
// cut to the maximum here: 35 would read "35/30".
void UIResourceClampedLabelHandler::OnSuppliesAmountChanged(Supplies kind, int amount) {
    if (kind != supplyType) return;
    if (currentValue > 0 && amount != currentValue) FloatDifference(*this, amount - currentValue);
    currentValue = amount;
    maxValue = VeskSaveJson::GetMaxOf(kind);
    if (Platform::TextLabel* label = textMesh.Get())
        label->SetText(std::to_string(currentValue) + "/" + std::to_string(maxValue));
}

// ---------------------------------------------------------------- prices

void SimpleSupplyLabelHandler::Configure(const Platform::Json& d) {
    SimpleIntegerLabelHandler::Configure(d);
    _spritePath = ReadText(d, "supplySprite");
}

void SimpleSupplyLabelHandler::Awake() {
    SimpleIntegerLabelHandler::Awake();
    ResolveRef(supplySprite, Object(), _spritePath);
}

// The label keeps its present icon when the inventory node is missing or has no sprite name for
// the kind.
void SimpleSupplyLabelHandler::ShowIcon(Supplies kind) {
    Platform::SpriteDrawer* icon = supplySprite.Get();
    auto* inventory = App::Node::Nodes::Inventory();
    if (!icon || !inventory) return;
    const std::string sprite = inventory->GetSpriteBySupplyType(kind);
    if (!sprite.empty()) icon->SetSprite(std::string_view(sprite));
}

void SimpleSupplyLabelHandler::Init(const UI::WeaponUI::SupplyPrice& price) {
    // A price of 0 shows the free text and returns early, so the icon and integerValue keep their
    // earlier state.
    if (price.amount == 0) {
        SetText(kFree);
        return;
    }
    SetIntegerValue(price.amount);
    ShowIcon(price.supplyType);
}

// Keeps the price so that a later supply change can run the same steps again. On such a repeat the
// argument is thisPrice itself, so the parameter and the field may be the same object.
void ConstrainedSupplyLabelHandler::Init(const UI::WeaponUI::SupplyPrice& price) {
    thisPrice = price;
    _hasPrice = true;
    auto save = App::Json::Persistence::Save();
    // Without a save the price counts as not affordable and gets the text from
    // GenerateNicePriceText. That branch leaves integerValue unchanged.
    if (save && save->HasEnough(price))
        SetIntegerValue(price.amount);
    else
        SetText(App::Utils::TextUtils::GenerateNicePriceText(price));
    ShowIcon(price.supplyType);
    // The scale is measured on the sprite now in the drawer, so this has to follow ShowIcon. It
    // brings the sprite's right edge to kIconHalfWidth: an edge at twice that distance gives a
    // scale of 0.5. An edge at 0 or below is skipped, as it would divide by zero or turn the scale
    // negative.
    if (Platform::SpriteDrawer* icon = supplySprite.Get(); icon && icon->Sprite()) {
        const float right = icon->Sprite()->LocalRect().xMax();
        if (right > 0.0f) icon->Node().SetLocalScale(kIconHalfWidth / right);
    }
}

void ConstrainedSupplyLabelHandler::OnEnable() {
    _changeToken = ListenToSupplies(this, &ConstrainedSupplyLabelHandler::OnSuppliesAmountChanged);
}

void ConstrainedSupplyLabelHandler::OnDisable() {
    VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_changeToken);
    _changeToken = 0;
}

// The new amount is not used: Init asks the save again whether the price can be paid, and so
// switches between the two texts as the supply rises or falls.
void ConstrainedSupplyLabelHandler::OnSuppliesAmountChanged(Supplies kind, int) {
    // A label that was never given a price ignores all changes.
    if (_hasPrice && kind == thisPrice.supplyType) Init(thisPrice);
}

}  // namespace Mirelock::UI::ResourcesUI
