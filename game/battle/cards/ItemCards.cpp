/*
 * Reads the words of the cards from their templates and finds the stats component beside them on
 * waking. Spells and boosters leave equipping to the save. Food has no words of its own: it looks
 * for another card on its object and passes on that card's title and description.
 */
#include "game/battle/cards/ItemCards.h"

#include <nlohmann/json.hpp>

#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Cards {

void SpellCard::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    App::Json::Persistence::Save()->EquipTrinket(holder);
}

void SpellCard::Configure(const Platform::Json& d) {
    title = Mirelock::UI::ReadText(d, "title", title);
    desc = Mirelock::UI::ReadText(d, "desc", desc);
    // Without the key the shape stays square; a value that is not a string makes the JSON library
    // throw.
    if (d.contains("trinketShape"))
        trinketShape =
            Platform::ParseEnum<Mirelock::Json::TrinketShape>(d["trinketShape"].get<std::string>(), "trinketShape");
}

void SpellCard::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
}

void BoosterCard::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    App::Json::Persistence::Save()->EquipBooster(holder);
}

void BoosterCard::Configure(const Platform::Json& d) {
    desc = Mirelock::UI::ReadText(d, "desc", desc);
}

void BoosterCard::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
}

void ResourceItem::Configure(const Platform::Json& d) {
    title = Mirelock::UI::ReadText(d, "title", title);
    desc = Mirelock::UI::ReadText(d, "desc", desc);
}

void ResourceItem::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
}

void Food::Awake() {
    if (!stats) stats = Object().GetComponent<UI::CardUI::Stats>();
    // A booster that is already set wins over the search.
    if (boosterDragHandler) return;
    // Food is a card too, so it has to skip itself, or its Title would call itself without end.
    // The cast is needed because the reference stores a component, while the search yields the
    // card interface. The first match is kept.
    for (UI::CardUI::IVeskCard* card : Object().GetComponents<UI::CardUI::IVeskCard>())
        if (card != this)
            if (auto* component = dynamic_cast<Platform::SceneComponent*>(card)) {
                boosterDragHandler = component;
                return;
            }
}

// Casts the stored component back to a card. The result is null when nothing is set, the component
// is gone or it is not a card, and Title and Desc then return empty text.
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
