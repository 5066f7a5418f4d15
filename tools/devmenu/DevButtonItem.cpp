/*
 * Joins a title and a click action to the label and touch item found through the template's child
 * paths; a missing target is skipped, and its title reads as empty.
 */
#include "tools/devmenu/DevButtonItem.h"

#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"

namespace Mirelock::UI::DevUI {

void DevButtonItem::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "uiItem", ".");
    _paths[1] = ReadText(d, "buttonTextMesh");
}

void DevButtonItem::Awake() {
    Resolve();
}

void DevButtonItem::Resolve() {
    ResolveRef(uiItem, Object(), _paths[0]);
    ResolveRef(buttonTextMesh, Object(), _paths[1]);
}

void DevButtonItem::Init(const std::string& title, std::function<void()> action) {
    // Resolved here as well as in Awake, so Init does not depend on Awake having run; Configure
    // must have read the paths.
    Resolve();
    SetTitle(title);
    // An empty action subscribes nothing.
    if (Platform::TouchItem* item = uiItem.Get(); item && action) item->OnClick.Subscribe(std::move(action));
}

void DevButtonItem::SetTitle(const std::string& title) {
    if (Platform::TextLabel* label = buttonTextMesh.Get()) label->SetText(title);
}

std::string DevButtonItem::Title() const {
    const Platform::TextLabel* label = buttonTextMesh.Get();
    return label ? label->Text() : std::string();
}

}  // namespace Mirelock::UI::DevUI
