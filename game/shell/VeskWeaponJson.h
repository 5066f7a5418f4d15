// One card the player owns (a weapon, an arrow, a spell, or the card part of a hero) and the hero record.
// Owned by the save document's card lists; lookups hand out the stored record itself.
#pragma once

#include <optional>
#include <string>

#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Json {

struct VeskWeaponJson {
    std::string id;    // 32 lower-case hex digits
    std::string name;  // the object name of the card's template
    int level = 1;
    int tempering = 1;
    int experience = 0;

    /// An empty record, as reading starts from; it has no id yet.
    VeskWeaponJson() = default;
    /// A new card: a fresh id, the name, level 1, tempering 1, no experience.
    explicit VeskWeaponJson(std::string templateName);
    virtual ~VeskWeaponJson() = default;
    VeskWeaponJson(const VeskWeaponJson&) = default;
    VeskWeaponJson& operator=(const VeskWeaponJson&) = default;

    /// "*Dagger_17 lvl. 3".
    std::string ToString() const;

    static void Fields(Platform::FieldTable<VeskWeaponJson>& t);
};

struct VeskKnightJson : VeskWeaponJson {
    std::string weaponId;                 // the weapon record the hero carries
    std::optional<std::string> userName;  // the name the player gave the hero, null until then

    VeskKnightJson() = default;
    /// A new hero: a fresh id, the hero name, carrying `weapon`.
    VeskKnightJson(std::string heroName, std::string weapon);

    static void Fields(Platform::FieldTable<VeskKnightJson>& t);
};

}  // namespace Mirelock::App::Json
