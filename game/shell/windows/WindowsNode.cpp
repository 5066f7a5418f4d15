/*
 * Loads the window templates and two sounds from the node's description into public fields, where
 * the openers in Windows read them.
 */
#include "game/shell/windows/WindowsNode.h"

#include "game/shell/GameNodeFields.h"

namespace Mirelock::App::Node {

// Each key is spelled exactly like its field. A new window needs both the field and a line here;
// without the line the field stays empty, and an opener using it logs an error and returns null.
void WindowsNode::Configure(const Platform::Json& d) {
    using namespace NodeFields;
    ReadTemplate(d, "messageWindow", messageWindow);
    ReadTemplate(d, "toastWindow", toastWindow);
    ReadTemplate(d, "boosterWindow", boosterWindow);
    ReadTemplate(d, "levelUpWindow", levelUpWindow);
    ReadTemplate(d, "equipUpWindow", equipUpWindow);
    ReadTemplate(d, "findMatchWindow", findMatchWindow);
    ReadTemplate(d, "focusView", focusView);
    ReadTemplate(d, "selectFractionWindow", selectFractionWindow);
    ReadTemplate(d, "inputWindow", inputWindow);
    ReadTemplate(d, "chestUnlockView", chestUnlockView);
    ReadTemplate(d, "levelUpAnimView", levelUpAnimView);
    ReadTemplate(d, "chestLockedWindow", chestLockedWindow);
    ReadTemplate(d, "epicChestWindow", epicChestWindow);
    ReadTemplate(d, "victoryWindow", victoryWindow);
    ReadTemplate(d, "defeatWindow", defeatWindow);
    ReadTemplate(d, "messageCloudView", messageCloudView);
    ReadTemplate(d, "packTitleItem", packTitleItem);
    ReadSound(d, "catAimSound", catAimSound);
    ReadSound(d, "lightSwooshSound", lightSwooshSound);
}

}  // namespace Mirelock::App::Node
