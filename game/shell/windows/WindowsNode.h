// The feature node that holds every window template of the game and the two sounds the windows' neighbours play.
// Loaded from the app's resources ("Mechanics/WindowsNode") on first use and reached through Nodes::Windows; lives
// as long as its scene. The windows of the battle and the meta game read their templates from here too.
#pragma once

#include "game/shell/GameNode.h"
#include "platform/audio/SoundClip.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::App::Node {

class WindowsNode : public MY_CUSTOM_AbstractMechanicNode<WindowsNode> {
    PLATFORM_TYPE(WindowsNode, MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.App.Node.WindowsNode")

public:
    Platform::ObjectTemplate messageWindow;         // title, message, OK and cancel
    Platform::ObjectTemplate toastWindow;           // a short message
    Platform::ObjectTemplate boosterWindow;         // target picker of boosters and skills (battle)
    Platform::ObjectTemplate levelUpWindow;         // card level-up (cards)
    Platform::ObjectTemplate equipUpWindow;         // card choice for a slot (cards)
    Platform::ObjectTemplate findMatchWindow;       // versus opponent (cards)
    Platform::ObjectTemplate focusView;             // tutorial focus overlay, with a FocusWindow
    Platform::ObjectTemplate selectFractionWindow;  // arrow colour choice (cards)
    Platform::ObjectTemplate inputWindow;           // text input, with an InputWindow
    Platform::ObjectTemplate chestUnlockView;       // chest opening (cards)
    Platform::ObjectTemplate levelUpAnimView;       // level-up and tempering animation (cards)
    Platform::ObjectTemplate chestLockedWindow;     // a slot chest (cards)
    Platform::ObjectTemplate epicChestWindow;       // a premium chest (cards)
    Platform::ObjectTemplate victoryWindow;         // battle won (battle)
    Platform::ObjectTemplate defeatWindow;          // battle lost, with the revive offer (battle)
    Platform::ObjectTemplate messageCloudView;      // speech cloud, with a MessageCloudView
    Platform::ObjectTemplate packTitleItem;         // title row of the collection and settings pages
    Platform::SoundClip catAimSound;                // the resource label's bounce
    Platform::SoundClip lightSwooshSound;           // the gem drop and the teleport skill

    // Each field by its name: a template (resource name or inline description) or a sound of the library.
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::App::Node
