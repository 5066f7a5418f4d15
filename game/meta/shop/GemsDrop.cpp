/*
 * Finds the scene's gem drop component by type and has its DropMaster fly the coins, so a caller
 * needs nothing but an amount and a point. The returned sequence also carries the save commit.
 */
#include "game/meta/shop/GemsDrop.h"

#include "engine/goals_ui/DropMaster.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Supplies.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

void GemsDropMaster::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _path = ReadText(d, "dropMaster", ".");
}

void GemsDropMaster::Awake() {
    ResolveRef(dropMaster, Object(), _path);
}

std::optional<Platform::Sequence> GemsDropMaster::DropGems(int amount, Platform::Vec3 origin) {
    auto* master = Platform::Engine::Instance().FindObjectOfType<GemsDropMaster>();
    Drops::DropMaster* drop = master ? master->dropMaster.Get() : nullptr;
    if (!drop) {
        Platform::Log::Warning("no gem drop in this scene: " + std::to_string(amount) + " gems not dropped");
        return std::nullopt;
    }
    Platform::Sequence seq = drop->DropCoins(std::string(Json::NameOf(Json::Supplies::CrystalShards)),
                                             origin + Platform::Vec3(0, 0, kDepthOffset), kVisualCoins, amount);
    // The counter credits the gems while the coins land; a commit at the start would store the
    // supplies without them.
    seq.OnComplete([] { App::Json::Persistence::Commit(); });
    // The sound is optional: with no windows node or audio manager the drop goes on in silence.
    if (auto* windows = App::Node::Nodes::Windows())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(windows->lightSwooshSound, 1.0f);
    return seq;
}

}  // namespace Mirelock::UI::Shop
