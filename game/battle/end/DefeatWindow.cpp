/*
 * Fills the defeat window's texts and sells the revive. The button finds the window and calls
 * Revive, which spends the price; the spend's callback leads to DoRevive, which closes the window,
 * commits the save and runs the prayer booster with this window's percentage. Price serves both
 * the label and the spend, so the amount shown is the amount asked for.
 */
#include "game/battle/end/DefeatWindow.h"

#include "game/battle/booster/PrayerAction.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/shell/Lots.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::Battlefield::Final {

UI::WeaponUI::SupplyPrice DefeatWindow::Price() {
    return UI::Chests::Lots::dictionary().at(kPriceLot).supplyPrice;
}

void DefeatWindow::Configure(const Platform::Json& d) {
    // Only the paths are stored here; Awake turns them into labels, so this has to run before it.
    _pricePath = Mirelock::UI::ReadText(d, "priceTextMesh");
    _revivePath = Mirelock::UI::ReadText(d, "reviveText");
    revivePercent = Mirelock::UI::ReadNumber(d, "revivePercent", revivePercent);
}

void DefeatWindow::Awake() {
    if (!messageWindow)
        messageWindow =
            Platform::Ref<Mirelock::UI::MessageWindow>(Object().GetComponent<Mirelock::UI::MessageWindow>());
    Mirelock::UI::ResolveRef(priceTextMesh, Object(), _pricePath);
    Mirelock::UI::ResolveRef(reviveText, Object(), _revivePath);
}

void DefeatWindow::Start() {
    using App::Utils::VeskText;
    if (Platform::TextLabel* price = priceTextMesh.Get())
        price->SetText(App::Utils::TextUtils::GenerateNicePriceText(Price()));
    if (Mirelock::UI::MessageWindow* window = messageWindow.Get())
        window->SetCancelText(VeskText::Get(VeskText::Windows, "leave").value_or("leave"));
    // The percentage is kept as a fraction: 0.5 puts 50 into the text. Without a translation the
    // pattern is "{0}" and the bare number shows.
    if (Platform::TextLabel* label = reviveText.Get())
        label->SetText(Platform::FormatIndexed(VeskText::Get(VeskText::Windows, "can_revive").value_or("{0}"),
                                               {Platform::FormatFloat(revivePercent * 100.0f)}));
}

void DefeatWindow::Revive() {
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    Platform::Ref<DefeatWindow> self(this);
    // The revive runs from the callback, not after this call, and the reference is tested there in
    // case the window has gone by then.
    save->Spend(Price(), [self] {
        if (DefeatWindow* me = self.Get()) me->DoRevive();
    });
}

void DefeatWindow::DoRevive() {
    if (Mirelock::UI::MessageWindow* window = messageWindow.Get()) window->Close();
    // Fetched again instead of being carried over from Revive, and tested again, since the
    // callback need not run at once.
    auto save = App::Json::Persistence::Save();
    if (save) save->LogEvent("revive", 1);
    // The gems are gone whatever follows: the spend is kept.
    App::Json::Persistence::Commit();
    auto* cards = App::Node::Nodes::Cards();
    // Each lookup passes a null on to the next, so a missing card node, booster or action all end
    // in the one check below.
    Platform::SceneObject* booster = cards ? cards->GetInventoryItemByName(kPrayerBooster) : nullptr;
    auto* prayer = booster ? booster->GetComponent<Boosters::PrayerAction>() : nullptr;
    if (!prayer) {
        Platform::Log::Error("The prayer booster has no prayer action: no revive");
        return;
    }
    VeskReferences* references = VeskReferences::Instance();
    VeskKnightsWaveHandler* waves = references ? references->veskKnightsWaveHandler.Get() : nullptr;
    if (!waves) return;
    prayer->percent = revivePercent;
    // The wave handler runs the routine, not this window, which was closed above. The percentage
    // is set before Execute is called.
    waves->StartRoutine(prayer->Execute(nullptr));
}

void ReviveGemsButton::HandleClick() {
    if (!defeatWindow) {
        // The search starts at the parent and stops at the nearest ancestor with a DefeatWindow.
        // The result is kept, so later clicks skip the climb.
        for (Platform::SceneObject* at = Object().Parent(); at && !defeatWindow; at = at->Parent())
            defeatWindow = Platform::Ref<DefeatWindow>(at->GetComponent<DefeatWindow>());
    }
    if (DefeatWindow* window = defeatWindow.Get()) window->Revive();
}

}  // namespace Mirelock::Battlefield::Final
