// The designer's data assets that the card, battle and main nodes hold: lists of card and enemy templates, the
// card and damage tuning, stat icons and supply icons. Read from resources; each node owns its copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/shell/Supplies.h"
#include "platform/json/JsonRecord.h"
#include "platform/resources/ValueCurve.h"

namespace Mirelock::App::AssetsCollections {

// Template lists, by resource name of each template.
struct ArrowsCollection {
    std::vector<std::string> arrows;
    static void Fields(Platform::FieldTable<ArrowsCollection>& t) { t.Field("arrows", &ArrowsCollection::arrows); }
};
struct BoostersCollection {
    std::vector<std::string> items;
    static void Fields(Platform::FieldTable<BoostersCollection>& t) { t.Field("items", &BoostersCollection::items); }
};
struct EnemiesCollection {
    std::vector<std::string> enemies;
    static void Fields(Platform::FieldTable<EnemiesCollection>& t) { t.Field("enemies", &EnemiesCollection::enemies); }
};
struct FoodCollection {
    std::vector<std::string> items;
    static void Fields(Platform::FieldTable<FoodCollection>& t) { t.Field("items", &FoodCollection::items); }
};
struct InventoryItemsCollection {
    std::vector<std::string> items;
    static void Fields(Platform::FieldTable<InventoryItemsCollection>& t) {
        t.Field("items", &InventoryItemsCollection::items);
    }
};
struct StatusesCollection {
    std::vector<std::string> statuses;
    static void Fields(Platform::FieldTable<StatusesCollection>& t) {
        t.Field("statuses", &StatusesCollection::statuses);
    }
};
struct TrinketsCollection {
    std::vector<std::string> trinkets;
    static void Fields(Platform::FieldTable<TrinketsCollection>& t) {
        t.Field("trinkets", &TrinketsCollection::trinkets);
    }
};
struct WeaponsCollection {
    std::vector<std::string> weapons;
    static void Fields(Platform::FieldTable<WeaponsCollection>& t) { t.Field("weapons", &WeaponsCollection::weapons); }
};

enum class SkillType { Damage, Heal, ColorBonus, HP, MP, Shield };
PLATFORM_ENUM_NAMES(SkillType, Damage, Heal, ColorBonus, HP, MP, Shield)

// Stat icons, by sprite name.
struct SkillSpritesCollection {
    std::string damage, heal, colorBonus, hp, shield;

    /// HP and MP share the hp icon; a value outside the enumeration is std::out_of_range naming "skillType".
    const std::string& GetByType(SkillType skillType) const;

    static void Fields(Platform::FieldTable<SkillSpritesCollection>& t);
};

struct DamageSettings {
    Platform::ValueCurve damageOverPoints;
    static void Fields(Platform::FieldTable<DamageSettings>& t) {
        t.Field("damageOverPoints", &DamageSettings::damageOverPoints);
    }
};

// Card and enemy tuning; the defaults are those of a new asset.
struct StatsSettings {
    int defaultBase = 87;
    int heroBase = 87;
    int arrowBase = 10;
    int spellBase = 10;
    int introBoss = 500;
    int map0Init = 900;
    int map1Init = 1250;
    float growthQ = 1.1f;
    int growthStepLevels = 7;
    float globalHealthMultiplier = 1;
    int soulsPriceInit = 100;
    float soulsPriceGrowthQ = 1.05f;

    static void Fields(Platform::FieldTable<StatsSettings>& t);
};

// A row of the inventory node's icon table.
struct SupplySprite {
    Mirelock::Json::Supplies supplyType = Mirelock::Json::Supplies::Souls;
    std::string texture2D;  // sprite name
    static void Fields(Platform::FieldTable<SupplySprite>& t) {
        t.Field("supplyType", &SupplySprite::supplyType);
        t.Field("texture2D", &SupplySprite::texture2D);
    }
};

class CardCollectionUtils {
public:
    /// The first item that is there and has the name (items offer Name()); none when there is none.
    template <class T>
    static T* FindByName(const std::vector<T*>& list, std::string_view name) {
        for (T* item : list)
            if (item && item->Name() == name) return item;
        return nullptr;
    }
};

}  // namespace Mirelock::App::AssetsCollections
