// A price or a reward: an amount of one supply kind. A plain value, owned by whoever holds it.
#pragma once

#include <string>

#include "game/shell/Supplies.h"
#include "platform/core/OrderedMap.h"

namespace Mirelock::UI::WeaponUI {

struct SupplyPrice {
    Mirelock::Json::Supplies supplyType = Mirelock::Json::Supplies::Souls;
    int amount = 1;

    static SupplyPrice CreateInstance(Mirelock::Json::Supplies kind, int amount) { return SupplyPrice{kind, amount}; }

    /// "30 of Souls".
    std::string ToString() const {
        return std::to_string(amount) + " of " + std::string(Mirelock::Json::NameOf(supplyType));
    }
    /// The supplies (name to amount, the save's resources table) hold at least the amount; false without the name.
    bool ContainsIn(const Platform::OrderedMap<std::string, int>& supplies) const {
        auto it = supplies.find(std::string(Mirelock::Json::NameOf(supplyType)));
        return it != supplies.end() && it->second >= amount;
    }
    /// Stores the held amount minus this amount under the supply's name (which must be there).
    void SubtractFrom(Platform::OrderedMap<std::string, int>& supplies) const {
        supplies.at(std::string(Mirelock::Json::NameOf(supplyType))) -= amount;
    }
    SupplyPrice Clone() const { return *this; }
    /// Of a's kind, with both amounts.
    friend SupplyPrice operator+(const SupplyPrice& a, const SupplyPrice& b) {
        return {a.supplyType, a.amount + b.amount};
    }

    static void Fields(Platform::FieldTable<SupplyPrice>& t) {
        t.Field("supplyType", &SupplyPrice::supplyType);
        t.Field("amount", &SupplyPrice::amount);
    }
};

}  // namespace Mirelock::UI::WeaponUI
