/*
 * Looks up card interfaces on the template object a handle refers to, and fills handles from
 * another handle or from separate parts. The lookups ask the object's components on each call and
 * keep no result, so they follow a changed template at once.
 */
#include "game/shell/CardHandles.h"

#include <nlohmann/json.hpp>

namespace Mirelock::UI::CardUI {

IVeskCard* CardUITemplateHolder::Card() const {
    Platform::SceneObject* t = template_.Get();
    return t ? t->GetComponent<IVeskCard>() : nullptr;
}

IWeaponCard* CardUITemplateHolder::weaponTemplate() const {
    Platform::SceneObject* t = template_.Get();
    return t ? t->GetComponent<IWeaponCard>() : nullptr;
}

ITrinketCard* CardUITemplateHolder::trinketTemplate() const {
    Platform::SceneObject* t = template_.Get();
    return t ? t->GetComponent<ITrinketCard>() : nullptr;
}

std::string CardUITemplateHolder::TemplateName() const {
    Platform::SceneObject* t = template_.Get();
    return t ? t->Name() : std::string();
}

void CardUITemplateHolder::Load(const CardUITemplateHolder* other) {
    if (!other) {
        template_.Reset();
        weaponJson.reset();
        return;
    }
    // The record is shared, not cloned, so a change made through one handle shows in the other.
    template_ = other->template_;
    weaponJson = other->weaponJson;
    // A source without a key leaves this handle's own key standing, so an equipment slot stays the
    // same slot whichever card is loaded into it.
    if (other->_slotKey) _slotKey = other->_slotKey;
}

void CardUITemplateHolder::Load(Platform::SceneObject* templ, std::shared_ptr<App::Json::VeskWeaponJson> record,
                                std::optional<std::string> key) {
    template_ = Platform::Ref<Platform::SceneObject>(templ);
    weaponJson = std::move(record);
    if (key) _slotKey = std::move(key);
}

}  // namespace Mirelock::UI::CardUI
