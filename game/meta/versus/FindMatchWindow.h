// The opponent window of the versus entry: the opponent's heroes and their weapons as card sections, the opponent's
// rank beside the player's, and the start button. While it is up the main menu is hidden. One per scene: reused when
// it exists, else made from its template; its frame is a message window on the same object.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::Json {
class VeskSaveJson;
}
namespace Mirelock::UI {
class MessageWindow;
class UIWizard;
namespace PackUI {
class PackPageItems;
}
}  // namespace Mirelock::UI

namespace Mirelock::UI::Versus {

class FindMatchWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(FindMatchWindow, Platform::SceneComponent, "Mirelock.UI.Versus.FindMatchWindow")

public:
    static inline const char* const kTemplate = "Templates/FindMatchWindow";

    Platform::Ref<UIWizard> uiWizard;
    Platform::Ref<MessageWindow> messageWindow;
    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::ObjectTemplate veskKnightsUIPack, weaponsUIPack;
    std::shared_ptr<Json::VeskSaveJson> pvpSaveJson;
    Platform::Ref<Platform::TextLabel> myPlayerRank, enemyRank;

    /// The window of the scene (inactive ones too) or a new one from its template, deactivated, then opened with
    /// the opponent; none when the template is missing.
    static FindMatchWindow* OpenFindMatchWindow(std::shared_ptr<Json::VeskSaveJson> save);
    FindMatchWindow* Open(std::shared_ptr<Json::VeskSaveJson> save);
    /// Opens the frame, lists the opponent's heroes and weapons, shows the opponent's rank.
    void Init();
    void InitHeroes();

    // Template fields: "messageWindow", "packPageItems", "myPlayerRank", "enemyRank" (paths from this object),
    // "veskKnightsUIPack", "weaponsUIPack" (template names).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddPack(const Platform::ObjectTemplate& pack);
    std::string _paths[4];
};

}  // namespace Mirelock::UI::Versus
