/*
 * Turns touches on a battle unit into either the skill window or an info cloud. Enabling finds the
 * unit, fits the touch item to the unit's size and subscribes to its events; disabling drops the
 * click and press subscriptions. A press restarts the hold timer and a click stops it, so a touch
 * ends as a tap or, if it lasts, as a hold that shows the cloud. The skill window is reached
 * through a shared static callback, which keeps this code independent of the window's class.
 */
#include "game/battle/view/UnitTouchItem.h"

#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/MessageCloudView.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

namespace {

constexpr float kCloudDepth = -30.0f;  // in front of the battlefield and its texts

// The board takes no touches while the battle's busy marker is up.
bool BattleIsBusy(const VeskKnight& unit) {
    // Without a wave handler or an indicator on its object the battle counts as not busy, so taps
    // go through.
    const VeskKnightsWaveHandler* waves = unit.knightsWaveHandler.Get();
    const auto* indicator = waves ? waves->Object().GetComponent<IsBattleOnIndicator>() : nullptr;
    return indicator && indicator->IsShown();
}

// Columns 0 and 1 give Left, 2 gives Middle, 3 and above give Right.
UI::HorizontalAlignment CloudSide(int column) {
    if (column == 2) return UI::HorizontalAlignment::Middle;
    return column < 2 ? UI::HorizontalAlignment::Left : UI::HorizontalAlignment::Right;
}

}  // namespace

void VeskKnightUIItem::Awake() {
    // References already set are kept; the search among the children only fills the unset ones.
    if (!uiItem) uiItem = Object().GetComponentInChildren<Platform::TouchItem>(true);
    if (!longTouchHandler) longTouchHandler = Object().GetComponentInChildren<UI::LongTouchHandler>(true);
}

void VeskKnightUIItem::OnEnable() {
    if (!veskKnight) veskKnight = Object().GetComponentInParent<VeskKnight>();
    VeskKnight* unit = veskKnight.Get();
    Platform::TouchItem* item = uiItem.Get();
    // Enemies get their own object name and a trigger shape, set again at every enable; heroes
    // keep what the template gave them.
    if (unit && item && unit->insect) {
        item->Object().SetName("EnemyCollider");
        item->Shape().isTrigger = true;
    }
    if (unit && unit->veskKnightSize) unit->veskKnightSize->AdjustUIItemTransform(Node());
    if (item) {
        // The tokens are kept because OnDisable needs them: the lambdas capture this, and a second
        // enable without unsubscribing would handle each tap twice.
        _clickToken = item->OnClick.Subscribe([this] { OnClick(); });
        _pressToken = item->OnPress.Subscribe([this] { OnPress(); });
    }
    if (UI::LongTouchHandler* hold = longTouchHandler.Get()) hold->SetCallback([this] { ShowMessageCloud(); });
}

void VeskKnightUIItem::OnDisable() {
    if (Platform::TouchItem* item = uiItem.Get()) {
        item->OnClick.Unsubscribe(_clickToken);
        item->OnPress.Unsubscribe(_pressToken);
    }
}

void VeskKnightUIItem::OnPress() {
    if (UI::LongTouchHandler* hold = longTouchHandler.Get()) hold->Restart();
}

void VeskKnightUIItem::OnClick() {
    // The hold is stopped before any early return, so a tap ignored during a busy battle doesn't
    // bring up the cloud later.
    if (UI::LongTouchHandler* hold = longTouchHandler.Get()) hold->Stop();
    VeskKnight* unit = veskKnight.Get();
    if (!unit || BattleIsBusy(*unit)) return;
    // Enemies are handled before the skill check, so a tap on one shows its cloud whatever its
    // charge.
    if (unit->insect) {
        ShowMessageCloud();
        return;
    }
    if (!unit->IsSkillReady()) {
        Platform::Log::Info("not enough mp");
        // In the editor the code goes on and opens the window even for an uncharged skill.
        if (!Platform::AppHost::IsEditor()) return;
    }
    if (OpenSkillWindow)
        OpenSkillWindow(*unit);
    else
        Platform::Log::WarningOnce("No skill window is wired into the battle");
}

std::string VeskKnightUIItem::CloudText(const VeskKnight& unit) {
    std::string text = unit.knightName + ": HP " + std::to_string(unit.hp) + "/" + std::to_string(unit.maxHP);
    // The attack line needs both a player's unit and a weapon instance; a player's unit without a
    // weapon gets the HP line alone.
    if (unit.isPlayer)
        if (const Weapon::VeskWeapon* weapon = unit.weaponInst.Get())
            text += "\nATK " + std::to_string(weapon->GetValueAtLevel());
    return text;
}

// A hold comes straight here, without the busy test that OnClick makes. The result is null when
// there is no unit or no window opened; a window without a cloud view is still returned, just not
// placed.
UI::MessageWindow* VeskKnightUIItem::ShowMessageCloud() {
    VeskKnight* unit = veskKnight.Get();
    if (!unit) return nullptr;
    UI::MessageWindow* window = UI::Windows::OpenMessageCloud(CloudText(*unit));
    if (!window) return nullptr;
    if (auto* cloud = window->Object().GetComponent<UI::MessageCloudView>()) {
        cloud->SetVerticalAlignment(UI::VerticalAlignment::Up);
        cloud->SetHorizontalAlignment(CloudSide(unit->point.x));
        cloud->SetPivot(&unit->Object());
        // The pivot gives the unit's depth, at which the field's cells would cover the cloud.
        cloud->Node().SetZ(kCloudDepth);
    }
    return window;
}

}  // namespace Mirelock::Battlefield::Board::Knight
