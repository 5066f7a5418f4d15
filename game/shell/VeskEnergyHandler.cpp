/*
 * Runs the energy countdown, credits units as it elapses and moves the "energy full" notice. Start
 * and changes of the energy amount both lead to TimerReset, which picks or drops the countdown,
 * and NoticeReset. Update polls the held timer, pays out a unit and redraws the text. An empty
 * _timer means the save was at or above the cap at the last reset.
 */
#include "game/shell/VeskEnergyHandler.h"

#include <nlohmann/json.hpp>

#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::ResourcesUI {

using Mirelock::Json::Supplies;
using Mirelock::Json::TimerJson;
using Persistence = App::Json::Persistence;

Platform::Duration VeskEnergyHandler::RechargeTime() {
    auto* vesk = App::Node::Nodes::GetVesk();
    // Without the Vesk node the built-in constant serves as the recharge time.
    return vesk ? vesk->energyRechargeTime : App::Node::VeskMechanicNode::kEnergyRechargeTime;
}

void VeskEnergyHandler::Configure(const Platform::Json& description) {
    if (auto it = description.find("timerText"); it != description.end() && it->is_string())
        timerTextPath = it->get<std::string>();
}

void VeskEnergyHandler::Awake() {
    Platform::SceneObject* holder = Object().FindChild(timerTextPath);
    if (!holder) holder = &Object();
    _label = Platform::Ref<Platform::TextLabel>(holder->GetComponent<Platform::TextLabel>());
    _sprite = Platform::Ref<Platform::TextSprite>(holder->GetComponent<Platform::TextSprite>());
}

void VeskEnergyHandler::OnEnable() {
    _token = Mirelock::Json::VeskSaveJson::SuppliesAmountChanged.Subscribe(
        [this](Supplies kind, int amount) { OnSuppliesAmountChanged(kind, amount); });
}

void VeskEnergyHandler::OnDisable() {
    Mirelock::Json::VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_token);
    _token = 0;
}

void VeskEnergyHandler::Start() {
    InitTimer();
}

void VeskEnergyHandler::InitTimer() {
    TimerReset();
    NoticeReset();
}

void VeskEnergyHandler::TimerReset() {
    auto save = Persistence::Save();
    if (save->HasMaxVeskEnergy()) {
        // Removing the stored timer at the cap means that the next unit spent starts a full new
        // countdown instead of resuming an old one.
        TimerJson::RemoveTimerByIdAndCommit(TimerId);
        _timer.reset();
        SetTimerText("");
        return;
    }
    _timer = TimerJson::CreateOrGetTimerWithId(TimerId, RechargeTime());
}

void VeskEnergyHandler::NoticeReset() {
    const int missing = Persistence::Save()->VeskEnergyMissingCount();
    if (missing == 0) return;  // a pending notification stays scheduled
    // Above the cap the interval is negative and the end lies in the past: the old notice is cancelled, none made.
    TimerJson::CreateOrSetTimerWithIdAndReset(NoticeTimerId,
                                              Platform::Duration::FromTicks(RechargeTime().Ticks() * missing),
                                              TimerJson::NotificationType::VeskEnergy);
}

// A unit credited below the cap changes nothing of the running countdown; only the notice moves.
void VeskEnergyHandler::OnSuppliesAmountChanged(Supplies kind, int) {
    if (kind != Supplies::VeskEnergy) return;
    // With no timer held, energy has been at the cap, so spending a unit must start a countdown
    // here.
    if (Persistence::Save()->HasMaxVeskEnergy() || !_timer) TimerReset();
    NoticeReset();
}

void VeskEnergyHandler::Update() {
    _elapsed += Platform::FrameClock::DeltaTime();
    // _elapsed starts at updateInterval, so the first frame already refreshes the text instead of
    // waiting a quarter second.
    if (_elapsed < updateInterval) return;
    _elapsed = 0;
    if (!_timer) return;
    auto save = Persistence::Save();
    // After 2.5 recharge times away, with room for both units, two ticks credit one each and the
    // countdown resumes half done.
    if (_timer->IsReady() && !save->HasMaxVeskEnergy()) {
        // The rest of the elapsed time counts toward the next unit.
        _timer->SubstractInterval();
        // The timer is adjusted before this call because, if Add raises SuppliesAmountChanged on
        // reaching the cap, TimerReset empties _timer. The check below tests it again for the same
        // reason.
        save->Add(Supplies::VeskEnergy, 1);
        Persistence::Commit();
    }
    if (save->HasMaxVeskEnergy() || !_timer || _timer->IsReady())
        SetTimerText("");
    else
        SetTimerText(_timer->GetTimeLeftFormatted());
}

std::string VeskEnergyHandler::TimerText() const {
    return _text;
}

void VeskEnergyHandler::SetTimerText(const std::string& text) {
    // Kept apart from the widgets, so TimerText() works even when neither a label nor a sprite was
    // found.
    _text = text;
    if (auto* label = _label.Get()) label->SetText(text);
    if (auto* sprite = _sprite.Get()) sprite->SetText(text);
}

}  // namespace Mirelock::UI::ResourcesUI
