/*
 * Creates mechanics from their text keys through two tables of factories, one for tokens and one
 * for cells. Each table gets its fixed keys on first use with empty factories, registration fills
 * them in, and GetByKey looks up the key and calls the factory with the holder. Registration
 * therefore has to come before the first creation.
 */
#include "engine/core/MECH.h"

#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "platform/core/OrderedMap.h"

namespace Quorvane::Match3 {
namespace {

// Every key the level documents may name, in the board mechanics' order; the makers come from the board
// mechanics' registration (RegisterMechanicTypes).
Platform::OrderedMap<std::string, MECH::TokenFactory>& TokenTable() {
    // A local static is built on the first call, so registration cannot run before the table
    // exists, whatever the start-up order.
    static Platform::OrderedMap<std::string, MECH::TokenFactory> table = [] {
        Platform::OrderedMap<std::string, MECH::TokenFactory> keys;
        // An empty factory marks a key as known but not registered, which lets GetByKey tell a
        // wrong key from a missing registration.
        for (std::string_view key : {MECH::Flasher, MECH::Ice, MECH::Fixator, MECH::Crate, MECH::Snow, MECH::Beetle,
                                     MECH::Dirt, MECH::RubberDuck})
            keys.insert_or_assign(std::string(key), MECH::TokenFactory{});
        return keys;
    }();
    return table;
}

Platform::OrderedMap<std::string, MECH::CellFactory>& CellTable() {
    static Platform::OrderedMap<std::string, MECH::CellFactory> table = [] {
        Platform::OrderedMap<std::string, MECH::CellFactory> keys;
        for (std::string_view key :
             {MECH::ArrowCell, MECH::TreasureCell, MECH::RocketTreasureCell, MECH::CellDividers, MECH::ProductiveCell,
              MECH::CoverCell, MECH::PathCell, MECH::HollowCell, MECH::EggExit, MECH::TeleportExit, MECH::TeleportEntry,
              MECH::FixedColorCell, MECH::TileCell, MECH::TopCoverCell, MECH::Carpet, MECH::Generator, MECH::Ivy})
            keys.insert_or_assign(std::string(key), MECH::CellFactory{});
        return keys;
    }();
    return table;
}

// Being noreturn, it lets callers dereference the entry right after the null test without an else
// branch.
[[noreturn]] void UnknownKey(std::string_view key, std::string_view holder) {
    throw std::out_of_range("key: '" + std::string(key) + "' is not a " + std::string(holder) + " mechanic");
}

// A known key whose maker nobody registered: the scene was built without the board mechanics.
[[noreturn]] void NoMaker(std::string_view key) {
    throw std::logic_error("mechanic '" + std::string(key) + "' has no maker: RegisterMechanicTypes was not called");
}

}  // namespace

// A null holder fails both casts and gives null. So does a holder of another type, and in both
// cases the key is not checked.
std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, AbstractMechanicsHolder* holder) {
    if (auto* token = dynamic_cast<AbstractToken*>(holder)) return GetByKey(key, token);
    if (auto* cell = dynamic_cast<CellController*>(holder)) return GetByKey(key, cell);
    return nullptr;
}

std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, AbstractToken* token) {
    const auto* factory = TokenTable().get(std::string(key));
    if (!factory) UnknownKey(key, "token");
    // Tested before the call so that an unregistered key reports its name instead of the bare
    // error of an empty function.
    if (!*factory) NoMaker(key);
    return (*factory)(token);
}

// Only the cell table is searched, so a token key such as MECH::Ice is reported here as unknown.
std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, CellController* cell) {
    const auto* factory = CellTable().get(std::string(key));
    if (!factory) UnknownKey(key, "cell");
    if (!*factory) NoMaker(key);
    return (*factory)(cell);
}

// Registering a key again replaces its factory; mechanics already created are not touched.
void MECH::RegisterTokenMechanic(std::string_view key, TokenFactory factory) {
    auto* entry = TokenTable().get(std::string(key));
    if (!entry) UnknownKey(key, "token");
    *entry = std::move(factory);
}

void MECH::RegisterCellMechanic(std::string_view key, CellFactory factory) {
    auto* entry = CellTable().get(std::string(key));
    if (!entry) UnknownKey(key, "cell");
    *entry = std::move(factory);
}

// True means the key is listed, even while its factory is still empty, so GetByKey may still throw
// for it.
bool MECH::IsTokenKey(std::string_view key) {
    return TokenTable().contains(std::string(key));
}
bool MECH::IsCellKey(std::string_view key) {
    return CellTable().contains(std::string(key));
}

}  // namespace Quorvane::Match3
