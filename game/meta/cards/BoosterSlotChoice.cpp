/*
 * Lets a booster be put into a booster slot picked by touch. While PackScrollableArea is enabled,
 * the shell hook leads to SelectBoosterSlot, which scrolls to the pack, opens the focus overlay
 * and stores a BoosterSlotSelector as the one pending choice. Select takes the touched place,
 * writes the booster into that slot of the save and closes the overlay through the callback.
 * WaitForChoice watches the overlay frame by frame; once it is gone or hidden, it turns the page
 * helper back on and drops a choice still pending.
 */
#include "game/meta/cards/BoosterSlotChoice.h"

#include <nlohmann/json.hpp>

#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"

namespace Mirelock::UI::PackUI {

using App::Json::Persistence;
using CardUI::CardUITemplateHolder;

void BoosterSlotSelector::Select(CardUI::OpenDetailsViewButtonHandler& place) {
    auto* slot = place.Object().GetComponent<CardUITemplateHolder>();
    const auto& key = slot ? slot->SlotKey() : std::nullopt;
    if (!key || !Persistence::Save()->boosterMap.contains(*key)) {
        Platform::Log::Info("not a booster slot: the choice still waits");
        return;
    }
    // The holder sits on the overlay's object, so it is gone once that object is destroyed. The
    // save is then left as it was.
    CardUITemplateHolder* booster = holder.Get();
    if (!booster || !booster->template_) {
        Platform::Log::Error("the booster waiting for a slot is gone");
        return;
    }
    // Over before anything else, so a second touch in the same frame picks nothing more.
    std::unique_ptr<BoosterSlotSelector> self = std::move(_pending);
    // self keeps this object alive to the end of the method: _pending owned it, and callback below
    // is one of its members. The booster is read before the callback closes the window that holds
    // it.
    Persistence::Save()->SetBooster(booster, *key, booster->TemplateName());
    Persistence::Commit();
    if (callback) callback();
}

void PackScrollableArea::SelectBoosterSlot(CardUITemplateHolder& booster) {
    auto* pack = Platform::Engine::Instance().FindObjectOfType<BoostersPackGroupWizard>();
    if (!pack) {
        Platform::Log::Error("no boosters pack to choose a slot in");
        return;
    }
    Platform::SceneObject& section = pack->Object();
    auto* bounds = section.GetComponent<Platform::LayoutBox>();
    const float w = bounds ? bounds->Width() : 0.0f;
    const float h = bounds ? bounds->Height() : 0.0f;
    if (Platform::ScrollArea* area = scrollableArea.Get()) {
        // Room is the distance the content can travel. With 2000 of content, 800 visible and the
        // pack at local y -600, the list goes to 600 / 1200 = 0.5. Content that fits has no room,
        // and the check then avoids a division by zero.
        const float room = area->ContentLength() - area->VisibleAreaLength();
        if (room > 0) area->SetScrollPercentWithoutEvent(-section.Node().LocalPosition().y / room);
    }
    MessageWindow* window = Windows::OpenFocusWindow();
    auto* focus = window ? window->Object().GetComponent<FocusWindow>() : nullptr;
    if (!focus) {
        Platform::Log::Error("no focus overlay for the booster slot choice");
        return;
    }
    // The pack's top left corner: the hole is indented from there by half its size.
    Platform::Vec3 corner = section.Node().Position();
    if (bounds) corner = corner + Platform::Vec3(bounds->GetMinBounds().x, bounds->GetMaxBounds().y, 0);
    const std::string text = App::Utils::VeskText::Get(App::Utils::VeskText::Windows, "select_slot").value_or("");
    focus->FocusOn(corner, {w * 0.5f, h * -0.5f, 0}, {w, h}, text);
    // The text is centred under the pack. With h = 200 it lies 350 below the top corner, which is
    // 150 below the pack's lower edge; its own z is kept.
    if (Platform::SceneObject* cloud = focus->cloudText.Get())
        focus->SetCloudTextPosition({corner.x + w * 0.5f, corner.y - 1.75f * h, cloud->Node().Position().z});
    // The overlay gets a holder of its own, so the choice does not need the caller's holder to
    // live until the touch.
    auto* copy = window->Object().AddComponent<CardUITemplateHolder>();
    copy->Load(&booster);
    if (Platform::TouchItem* close = window->CloseButton.Get()) close->Object().SetActive(true);
    auto* helper = Platform::Engine::Instance().FindObjectOfType<VeskUIPageHelper>();
    if (helper) helper->Enable(false);
    auto selector = std::make_unique<BoosterSlotSelector>();
    selector->holder = Platform::Ref<CardUITemplateHolder>(copy);
    Platform::Ref<MessageWindow> shade(window);
    selector->callback = [shade] {
        if (MessageWindow* w = shade.Get()) w->Close();
    };
    BoosterSlotSelector::SetPending(std::move(selector));
    StartRoutine(WaitForChoice(Platform::Ref<Platform::SceneObject>(&window->Object()),
                               Platform::Ref<VeskUIPageHelper>(helper)));
}

Platform::FrameRoutine PackScrollableArea::WaitForChoice(Platform::Ref<Platform::SceneObject> focus,
                                                         Platform::Ref<VeskUIPageHelper> helper) {
    while (focus.Get() && focus->ActiveInHierarchy()) co_await Platform::WaitNextFrame();
    if (VeskUIPageHelper* pager = helper.Get()) pager->Enable(true);
    BoosterSlotSelector::SetPending(nullptr);
}

void PackScrollableArea::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _path = ReadText(d, "scrollableArea", _path);
}

void PackScrollableArea::Awake() {
    ResolveRef(scrollableArea, Object(), _path);
}

void PackScrollableArea::OnEnable() {
    Platform::Ref<PackScrollableArea> self(this);
    // The hook holds a Ref instead of this, so a call after the component is destroyed does
    // nothing.
    App::ShellHooks::SelectBoosterSlot = [self](CardUITemplateHolder& booster) {
        if (PackScrollableArea* me = self.Get()) me->SelectBoosterSlot(booster);
    };
}

void PackScrollableArea::OnDisable() {
    App::ShellHooks::SelectBoosterSlot = nullptr;
    BoosterSlotSelector::SetPending(nullptr);
}

}  // namespace Mirelock::UI::PackUI
