/*
 * Implements a checkable item that carries a text value, and the button that passes clicks to it.
 * Configure stores child paths, and Resolve looks the children up on demand, so values can be read
 * or set before any wake-up step has run. A click goes from the button to the icon's HandleClick,
 * which calls OnClick if one is set.
 */
#include "engine/goals_ui/WrappedItems.h"

#include <nlohmann/json.hpp>

#include "engine/core/TemplatePictures.h"
#include "platform/draw/TextSprite.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI2018::LibWrapped {

void ValueItemIconController::Configure(const Platform::Json& d) {
    Items::Common::ItemController::Configure(d);
    if (!d.is_object()) return;
    _textPath = d.value("textMesh", std::string());
    _visiblePath = d.value("visibleWhenChecked", std::string());
    _hiddenPath = d.value("hiddenWhenChecked", std::string());
}

// Cheap to repeat: only references still unset are looked up. The label falls back to the first
// TextSprite found among the children, inactive ones included, while the two check marks have no
// fallback and stay unset.
void ValueItemIconController::Resolve() {
    if (!textMesh && !_textPath.empty())
        if (auto* child = Object().FindChild(_textPath)) textMesh = child->GetComponent<Platform::TextSprite>();
    if (!textMesh) textMesh = Object().GetComponentInChildren<Platform::TextSprite>(true);
    if (!visibleWhenChecked && !_visiblePath.empty())
        visibleWhenChecked = Platform::Ref<Platform::SceneObject>(Object().FindChild(_visiblePath));
    if (!hiddenWhenChecked && !_hiddenPath.empty())
        hiddenWhenChecked = Platform::Ref<Platform::SceneObject>(Object().FindChild(_hiddenPath));
}

std::string ValueItemIconController::Value() const {
    // The const_cast is needed because reading the value may bind the references first.
    const_cast<ValueItemIconController*>(this)->Resolve();
    return textMesh ? textMesh->Text() : std::string();
}

void ValueItemIconController::SetValue(const std::string& value) {
    Resolve();
    if (auto* text = textMesh.Get()) text->SetText(value);
}

void ValueItemIconController::SetIsChecked(bool value) {
    Resolve();
    // The state is stored even when neither mark exists; with both present, exactly one is set
    // active.
    isChecked = value;
    if (auto* on = visibleWhenChecked.Get()) on->SetActive(value);
    if (auto* off = hiddenWhenChecked.Get()) off->SetActive(!value);
}

void ValueItemIconController::HandleClick() {
    if (OnClick) OnClick(this);
}

void ValueItemButtonHandler::Awake() {
    AnimatedView::SimpleButtonHandler::Awake();
    if (!valueItemIconController)
        if (auto* icon = Object().GetComponent<ValueItemIconController>())
            valueItemIconController = Platform::Ref<ValueItemIconController>(icon);
}

void ValueItemButtonHandler::HandleClick() {
    if (auto* icon = valueItemIconController.Get()) {
        icon->HandleClick();
        return;
    }
    // With no icon bound, the click goes to the first component, in component order, that
    // implements CanHandleClick. The return keeps one click from reaching several handlers.
    for (const auto& c : Object().Components())
        if (auto* clickable = dynamic_cast<CanHandleClick*>(c.get())) {
            clickable->HandleClick();
            return;
        }
}

}  // namespace Quorvane::Match3::UI2018::LibWrapped

namespace Quorvane::Match3::UI {

void PlaceWrappedPicture(Platform::SceneObject& item, const Platform::ObjectTemplate* picture, float scale) {
    SetPrettyPicture(item, picture, scale);
}

}  // namespace Quorvane::Match3::UI
