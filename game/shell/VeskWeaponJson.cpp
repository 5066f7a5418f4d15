/*
 * Describes saved weapons and heroes by pairing each stored field name with its member. A hero
 * builds on the weapon record, so it has its own id, name and level besides the id of a weapon.
 */
#include "game/shell/VeskWeaponJson.h"

#include "platform/core/Guid.h"

namespace Mirelock::App::Json {

// Each record made this way gets a new id, so two with the same template name stay distinct.
VeskWeaponJson::VeskWeaponJson(std::string templateName) : id(Platform::NewGuid()), name(std::move(templateName)) {}

std::string VeskWeaponJson::ToString() const {
    return "*" + name + " lvl. " + std::to_string(level);
}

void VeskWeaponJson::Fields(Platform::FieldTable<VeskWeaponJson>& t) {
    t.Field("id", &VeskWeaponJson::id);
    t.Field("name", &VeskWeaponJson::name);
    t.Field("level", &VeskWeaponJson::level);
    t.Field("tempering", &VeskWeaponJson::tempering);
    t.Field("experience", &VeskWeaponJson::experience);
}

VeskKnightJson::VeskKnightJson(std::string heroName, std::string weapon)
    : VeskWeaponJson(std::move(heroName)), weaponId(std::move(weapon)) {}

void VeskKnightJson::Fields(Platform::FieldTable<VeskKnightJson>& t) {
    t.Field("weaponId", &VeskKnightJson::weaponId);
    t.Field("userName", &VeskKnightJson::userName);
    // Adds the five fields of the base record, giving a hero seven in all.
    t.Base<VeskWeaponJson>();
}

}  // namespace Mirelock::App::Json
