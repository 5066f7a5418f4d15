// A price or a reward: an amount of one supply kind. A plain value, owned by whoever holds it.
#pragma once

#include "game/shell/Supplies.h"

namespace Mirelock::UI::WeaponUI {

struct SupplyPrice {
    Mirelock::Json::Supplies supplyType = Mirelock::Json::Supplies::Souls;
    int amount = 1;

    static SupplyPrice CreateInstance(Mirelock::Json::Supplies kind, int amount) { return SupplyPrice{kind, amount}; }

    static void Fields(Platform::FieldTable<SupplyPrice>& t) {
        t.Field("supplyType", &SupplyPrice::supplyType);
        t.Field("amount", &SupplyPrice::amount);
    }
};

}  // namespace Mirelock::UI::WeaponUI
