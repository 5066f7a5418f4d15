/*
 * Shows the chest's kind on the unit and pays it out on death. SetChestType stores the kind that
 * GiveReward later puts into the save, so it has to be called first. The result is left in the
 * static gotChestLotId, which outlives this component.
 */
#include "game/battle/enemy/VeskChest.h"

#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

namespace {

constexpr float kToastTime = 1.5f;

}  // namespace

void VeskChest::Awake() {
    if (!chestRoot)
        if (Platform::SceneObject* root = Object().FindDescendant("ChestRoot")) chestRoot = root;
}

void VeskChest::SetChestType(const std::string& lotId) {
    chestLotId = lotId;
    Platform::SceneObject* root = chestRoot.Get();
    if (!root || !ChestPictureHook) return;
    // The new picture is fetched before the old one is destroyed, so a kind without a picture
    // keeps what is shown.
    Platform::ObjectTemplate picture = ChestPictureHook(lotId);
    if (!picture) return;
    auto& engine = Platform::Engine::Instance();
    engine.DestroyChildren(root, true);
    Platform::SceneObject* shown = engine.Instantiate(picture, root);
    shown->Node().SetLocalPosition({0, 0, 0});
}

Platform::FrameRoutine VeskChest::GiveReward() {
    auto save = App::Json::Persistence::Save();
    bool placed = false;
    if (save) {
        try {
            // AddChest throws for an unknown kind; that is logged and then handled like a chest
            // without a free slot, so the routine still reaches its toast.
            placed = save->AddChest(chestLotId, -1);
        } catch (const std::exception& e) {
            Platform::Log::Error("The reward chest " + chestLotId + " is no chest kind: " + e.what());
        }
        ++save->analytics.chestsReceived;
    }
    // Written on every reward, so a chest that was not placed also clears the kind left by an
    // earlier one.
    gotChestLotId = placed ? std::optional<std::string>(chestLotId) : std::nullopt;
    const App::Utils::VeskTextTab windows = App::Utils::VeskTextTab::Windows();
    // Without a text for the kind its raw id is shown, and a missing "you_got" leaves just the
    // name.
    const std::string chestName = windows[chestLotId].value_or(chestLotId);
    std::string text = Platform::FormatIndexed(windows["you_got"].value_or("{0}"), {chestName});
    if (!placed) text += windows["but_no"].value_or("");
    App::Utils::TextUtils::ShowInfo(text);
    co_await Platform::WaitSeconds(kToastTime);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
