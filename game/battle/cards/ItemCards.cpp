#include "game/battle/cards/ItemCards.h"

#include "game/shell/Stats.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Cards {

void ResourceItem::Configure(const Platform::Json& d) {
    title = Mirelock::UI::ReadText(d, "title", title);
    desc = Mirelock::UI::ReadText(d, "desc", desc);
}

void ResourceItem::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
}

void Food::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
    if (boosterDragHandler) return;
    for (UI::CardUI::IVeskCard* card : Object().GetComponents<UI::CardUI::IVeskCard>())
        if (card != this)
            if (auto* component = dynamic_cast<Platform::SceneComponent*>(card)) {
                boosterDragHandler = component;
                return;
            }
}

UI::CardUI::IVeskCard* Food::Booster() const {
    return dynamic_cast<UI::CardUI::IVeskCard*>(boosterDragHandler.Get());
}

std::string Food::Title() const {
    const UI::CardUI::IVeskCard* booster = Booster();
    return booster ? booster->Title() : std::string();
}

std::string Food::Desc() const {
    const UI::CardUI::IVeskCard* booster = Booster();
    return booster ? booster->Desc() : std::string();
}

}  // namespace Mirelock::Battlefield::Cards
