/*
 * Turns a click on play into one spent unit of VeskEnergy and the loading of the configured scene.
 * HandleClick spends the unit and starts the Play routine from the callback of Spend; with no
 * energy it opens an offer window instead, whose OK adds one unit. PlaySolo runs the same routine
 * without checking or spending energy.
 */
#include "game/meta/map/PlayButtonHandler.h"

#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Map {

using Mirelock::Json::Supplies;

void PlayButtonHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "loadingView", loader.loadingView);
    loader.sceneName = ReadText(d, "sceneName", loader.sceneName);
    _hintPath = ReadText(d, "mapEditorHint");
    _labelPath = ReadText(d, "labelHandler");
}

void PlayButtonHandler::Awake() {
    if (!mapEditorHint) mapEditorHint = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _hintPath));
    ResolveRef(labelHandler, Object(), _labelPath);
}

void PlayButtonHandler::Start() {
    ResourcesUI::ConstrainedSupplyLabelHandler* label = labelHandler.Get();
    // The amount of 1 shown here has to match what HandleClick spends; the two are written
    // separately.
    if (label && label->Object().ActiveInHierarchy())
        label->Init(WeaponUI::SupplyPrice::CreateInstance(Supplies::VeskEnergy, 1));
}

void PlayButtonHandler::HandleClick() {
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    if (save->HasAny(Mirelock::Json::NameOf(Supplies::VeskEnergy))) {
        Platform::Ref<PlayButtonHandler> self(this);
        save->Spend(Supplies::VeskEnergy, 1, [self] {
            if (PlayButtonHandler* me = self.Get()) me->StartRoutine(me->Play(false));
        });
        return;
    }
    MessageWindow* offer = Windows::OpenMessageWindow(kOfferText);
    if (!offer) return;
    Platform::Ref<PlayButtonHandler> self(this);
    offer->SetTitle(kOfferTitle)->SetOkAction([self] {
        if (PlayButtonHandler* me = self.Get()) me->RestoreOneEnergy();
    });
}

// Only adds the unit and thanks the player; starting the battle takes another click.
void PlayButtonHandler::RestoreOneEnergy() {
    if (auto save = App::Json::Persistence::Save()) save->Add(Supplies::VeskEnergy, 1);
    App::Utils::TextUtils::ShowInfo(kThanksText);
}

Platform::RoutineHandle PlayButtonHandler::PlaySolo() {
    return StartRoutine(Play(false));
}

Platform::FrameRoutine PlayButtonHandler::Play(bool isPVPMatch) {
    // The flag is static and outlives this button, so it is written on each run, or a value from
    // an earlier match would carry over.
    Battlefield::VeskKnightsWaveHandler::isPVPMatch = isPVPMatch;
    co_await Platform::WaitNextFrame();
    if (Platform::TouchItem* item = uiItem.Get()) item->SetEnabled(false);
    if (Platform::SceneObject* hint = mapEditorHint.Get())
        hint->SetActive(Platform::Engine::Instance().Scenes().ActiveSceneName() == kMapTestScene);
    if (auto save = App::Json::Persistence::Save()) {
        save->IncAttempt();
        save->LogStartEvent();
    }
    // Comes after the attempt is counted and before the load, so the count is committed before the
    // scene changes.
    App::Json::Persistence::Commit();
    co_await loader.LoadYourAsyncScene();
}

}  // namespace Mirelock::UI::Map
