/*
 * Runs the block of bars and colour markers that belongs to a unit. Awake finds the parts by child
 * name where they were not assigned, the setters store a fraction and pass it to the matching bar,
 * and Update raises and fades the block while it lies over a hero. Missing parts are tolerated: a
 * setter without its bar just keeps the value.
 */
#include "game/battle/unit/VeskKnightProgressBar.h"

#include "engine/goals_ui/SmallHelpers.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/battle/view/StatusList.h"
#include "game/shell/GameNodeFields.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/physics2d/TriggerWorld.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Utils::ProgressBar;

namespace {

// A bar child ("Health") with its background "BG" and foreground "BG/FG", wired when the template left them unset.
ProgressBar* WireBar(Platform::SceneObject& block, const char* name) {
    // Null when the block has no such child, so a template can leave out a bar. An existing child
    // without the component gets one, and references already set are not replaced.
    Platform::SceneObject* obj = block.FindChild(name);
    if (!obj) return nullptr;
    auto* bar = obj->GetComponent<ProgressBar>();
    if (!bar) bar = obj->AddComponent<ProgressBar>();
    if (!bar->_background)
        if (Platform::SceneObject* bg = obj->FindChild("BG"))
            bar->_background = bg->GetComponent<Platform::SpriteDrawer>();
    // The foreground is sought by path because it is nested in the background, not beside it.
    if (!bar->_foreground)
        if (Platform::SceneObject* fg = obj->FindChild("BG/FG"))
            bar->_foreground = fg->GetComponent<Platform::SpriteDrawer>();
    return bar;
}

}  // namespace

// ---- colour marker --------------------------------------------------------------------------------------------------

Platform::ColorRgba VeskKnightColorHandler::Parse(const char* hex) {
    // Text that cannot be parsed gives white.
    return Platform::ColorRgba::FromHex(hex, Platform::ColorRgba::White);
}

Platform::ColorRgba VeskKnightColorHandler::GetColorByTokenColor(TokenColor value) {
    switch (value) {
        case TokenColor::All:
            return Platform::ColorRgba::White;
        case TokenColor::Red:
            return Parse("#EA2311");
        case TokenColor::Green:
            return Parse("#32CA2F");
        case TokenColor::Blue:
            return Parse("#1362EA");
        case TokenColor::Purple:
            return Parse("#843BFF");
        case TokenColor::Yellow:
            return Parse("#E7C300");
        case TokenColor::Orange:
            return Platform::ColorRgba(1.0f, 0.0f, 1.0f, 1.0f);
    }
    // Reached only by a value outside the named colours.
    return Platform::ColorRgba::White;
}

void VeskKnightColorHandler::Awake() {
    if (!colorSprite) colorSprite = Object().GetComponentInChildren<Platform::SpriteDrawer>(true);
}

void VeskKnightColorHandler::SetKnightColor(TokenColor value) {
    // The colour is remembered even when there is no sprite to tint.
    color = value;
    if (Platform::SpriteDrawer* sprite = colorSprite.Get()) sprite->SetColor(GetColorByTokenColor(value));
}

// ---- bar block ------------------------------------------------------------------------------------------------------

void VeskKnightProgressBar::Awake() {
    // WireBar runs only for bars not yet assigned, so explicit references win over the child
    // names.
    if (!healthProgressBar) healthProgressBar = WireBar(Object(), "Health");
    if (!manaProgressBar) manaProgressBar = WireBar(Object(), "Mana");
    if (!pointsBar) pointsBar = WireBar(Object(), "Points");
    if (!primaryColorHandler)
        if (Platform::SceneObject* p = Object().FindChild("Primary"))
            primaryColorHandler = p->GetComponent<VeskKnightColorHandler>();
    if (!secondaryColorHandler)
        if (Platform::SceneObject* s = Object().FindChild("Secondary"))
            secondaryColorHandler = s->GetComponent<VeskKnightColorHandler>();
    if (!sortingGroup) sortingGroup = Object().GetComponent<DrawOrderGroup>();
    if (!statusItems) statusItems = Object().GetComponentInChildren<StatusItems>(true);
}

void VeskKnightProgressBar::Configure(const Platform::Json& d) {
    // The current setting is passed in and written back through the same field.
    App::Node::NodeFields::ReadValue(d, "enableFloatingUp", enableFloatingUp);
}

void VeskKnightProgressBar::Update() {
    if (!enableFloatingUp) return;
    DrawOrderGroup* group = sortingGroup.Get();
    if (!group) return;
    const Platform::Vec3 at = Node().Position();
    // Only the block's x and y are tested, against colliders in "Heroes"; depth plays no part.
    const bool overHero = Platform::TriggerWorld::OverlapPoint({at.x, at.y}, "Heroes") != nullptr;
    // The sorting order doubles as the memory of the current state: the raised order means already
    // faded. The work is thus done once on entering and once on leaving, not every frame.
    if (overHero && group->SortingOrder() != kRaisedOrder) {
        group->SetSortingOrder(kRaisedOrder);
        SetAlphaOfDrawings(kFadedAlpha);
    } else if (!overHero && group->SortingOrder() == kRaisedOrder) {
        SetAlphaOfDrawings(1.0f);
        // Leaving sets the fixed resting order, not the order the group had before it was raised.
        group->SetSortingOrder(kRestingOrder);
    }
}

// Sets the same alpha on every sprite and label, inactive ones included. Earlier differences are
// not remembered, so returning to 1 makes all of them opaque.
void VeskKnightProgressBar::SetAlphaOfDrawings(float alpha) {
    for (Platform::SpriteDrawer* sprite : Object().GetComponentsInChildren<Platform::SpriteDrawer>(true))
        sprite->SetAlpha(alpha);
    // Labels keep their colour and change only in alpha.
    for (Platform::TextLabel* label : Object().GetComponentsInChildren<Platform::TextLabel>(true))
        label->SetColor(label->Color().WithAlpha(alpha));
}

void VeskKnightProgressBar::SetHP(float fraction) {
    hp = fraction;
    if (ProgressBar* bar = healthProgressBar.Get()) bar->SetValue(fraction);
}

void VeskKnightProgressBar::SetMP(float fraction) {
    mp = fraction;
    if (ProgressBar* bar = manaProgressBar.Get()) bar->SetValue(fraction);
}

void VeskKnightProgressBar::SetPoints(float fraction) {
    points = fraction;
    if (ProgressBar* bar = pointsBar.Get()) bar->SetValue(fraction);
}

void VeskKnightProgressBar::HidePoints() {
    // Hides the bar's whole object, background included; later SetPoints calls still update it but
    // do not show it again.
    if (ProgressBar* bar = pointsBar.Get()) bar->Object().SetActive(false);
}

// Finds the mana bar's foreground by its path at each call and returns null if the bar, the child
// or its sprite is absent, so callers must check.
Platform::SpriteDrawer* VeskKnightProgressBar::ManaBlinkSprite() const {
    ProgressBar* bar = manaProgressBar.Get();
    Platform::SceneObject* fg = bar ? bar->Object().FindChild("BG/FG") : nullptr;
    return fg ? fg->GetComponent<Platform::SpriteDrawer>() : nullptr;
}

}  // namespace Mirelock::Battlefield::Board::Knight
