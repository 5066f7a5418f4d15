/*
 * Maps skill types to sprite names and binds the larger asset records to their resource keys. The
 * Fields functions pair each key with a member, so renaming a key here means renaming it in the
 * resources as well.
 */
#include "game/shell/AssetsCollections.h"

#include <stdexcept>

namespace Mirelock::App::AssetsCollections {

// Returns a reference into this collection, valid only while the collection lives.
const std::string& SkillSpritesCollection::GetByType(SkillType skillType) const {
    switch (skillType) {
        case SkillType::Damage:
            return damage;
        case SkillType::Heal:
            return heal;
        case SkillType::ColorBonus:
            return colorBonus;
        case SkillType::HP:
        case SkillType::MP:
            return hp;
        case SkillType::Shield:
            return shield;
    }
    // Reached only by a number cast to the enumeration without a matching name: 9 throws
    // "skillType: 9".
    throw std::out_of_range("skillType: " + std::to_string(static_cast<int>(skillType)));
}

void SkillSpritesCollection::Fields(Platform::FieldTable<SkillSpritesCollection>& t) {
    t.Field("damage", &SkillSpritesCollection::damage);
    t.Field("heal", &SkillSpritesCollection::heal);
    t.Field("colorBonus", &SkillSpritesCollection::colorBonus);
    t.Field("hp", &SkillSpritesCollection::hp);
    t.Field("shield", &SkillSpritesCollection::shield);
}

// A new tuning value needs its own row here as well as a member, or the table does not know it.
void StatsSettings::Fields(Platform::FieldTable<StatsSettings>& t) {
    t.Field("defaultBase", &StatsSettings::defaultBase);
    t.Field("heroBase", &StatsSettings::heroBase);
    t.Field("arrowBase", &StatsSettings::arrowBase);
    t.Field("spellBase", &StatsSettings::spellBase);
    t.Field("introBoss", &StatsSettings::introBoss);
    t.Field("map0Init", &StatsSettings::map0Init);
    t.Field("map1Init", &StatsSettings::map1Init);
    t.Field("growthQ", &StatsSettings::growthQ);
    t.Field("growthStepLevels", &StatsSettings::growthStepLevels);
    t.Field("globalHealthMultiplier", &StatsSettings::globalHealthMultiplier);
    t.Field("soulsPriceInit", &StatsSettings::soulsPriceInit);
    t.Field("soulsPriceGrowthQ", &StatsSettings::soulsPriceGrowthQ);
}

}  // namespace Mirelock::App::AssetsCollections
