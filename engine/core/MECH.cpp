#include "engine/core/MECH.h"

#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/mechanics/CellMechanics.h"
#include "engine/mechanics/TokenMechanics.h"
#include "platform/core/OrderedMap.h"

namespace Quorvane::Match3 {
namespace {

template <class T>
MECH::TokenFactory TokenMaker() {
    return [](AbstractToken* token) { return std::make_shared<T>(token); };
}
template <class T>
MECH::CellFactory CellMaker() {
    return [](CellController* cell) { return std::make_shared<T>(cell); };
}

Platform::OrderedMap<std::string, MECH::TokenFactory>& TokenTable() {
    static Platform::OrderedMap<std::string, MECH::TokenFactory> table{
        {std::string(MECH::Flasher), TokenMaker<FlasherIntMechanic>()},
        {std::string(MECH::Ice), TokenMaker<IceIntMechanic>()},
        {std::string(MECH::Fixator), TokenMaker<FixatorIntMechanic>()},
        {std::string(MECH::Crate), TokenMaker<CrateIntMechanic>()},
        {std::string(MECH::Snow), TokenMaker<SnowIntMechanic>()},
        {std::string(MECH::Beetle), TokenMaker<BeetleIntMechanic>()},
        {std::string(MECH::Dirt), TokenMaker<DirtIntMechanic>()},
        {std::string(MECH::RubberDuck), TokenMaker<RubberDuckIntMechanic>()},
    };
    return table;
}

Platform::OrderedMap<std::string, MECH::CellFactory>& CellTable() {
    static Platform::OrderedMap<std::string, MECH::CellFactory> table{
        {std::string(MECH::ArrowCell), CellMaker<ArrowCellIntMechanic>()},
        {std::string(MECH::TreasureCell), CellMaker<TreasureCellIntMechanic>()},
        {std::string(MECH::RocketTreasureCell), CellMaker<RocketsTreasureCellIntMechanic>()},
        {std::string(MECH::CellDividers), CellMaker<CellDividersMechanic>()},
        {std::string(MECH::ProductiveCell), CellMaker<ProductiveCellIntMechanic>()},
        {std::string(MECH::CoverCell), CellMaker<CoverCellIntMechanic>()},
        {std::string(MECH::PathCell), CellMaker<PathCellIntMechanic>()},
        {std::string(MECH::HollowCell), CellMaker<HollowCellIntMechanic>()},
        {std::string(MECH::EggExit), CellMaker<EggExitCellIntMechanic>()},
        {std::string(MECH::TeleportExit), CellMaker<TeleportExitCellIntMechanic>()},
        {std::string(MECH::TeleportEntry), CellMaker<TeleportEntryCellIntMechanic>()},
        {std::string(MECH::FixedColorCell), CellMaker<FixedColorCellIntMechanic>()},
        {std::string(MECH::TileCell), CellMaker<TileCellIntMechanic>()},
        {std::string(MECH::TopCoverCell), CellMaker<TopCoverCellIntMechanic>()},
        {std::string(MECH::Carpet), CellMaker<CarpetCellIntMechanic>()},
        {std::string(MECH::Generator), CellMaker<GeneratorCellIntMechanic>()},
        {std::string(MECH::Ivy), CellMaker<IvyCellIntMechanic>()},
    };
    return table;
}

[[noreturn]] void UnknownKey(std::string_view key, std::string_view holder) {
    throw std::out_of_range("key: '" + std::string(key) + "' is not a " + std::string(holder) + " mechanic");
}

}  // namespace

std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, AbstractMechanicsHolder* holder) {
    if (auto* token = dynamic_cast<AbstractToken*>(holder)) return GetByKey(key, token);
    if (auto* cell = dynamic_cast<CellController*>(holder)) return GetByKey(key, cell);
    return nullptr;
}

std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, AbstractToken* token) {
    const auto* factory = TokenTable().get(std::string(key));
    if (!factory) UnknownKey(key, "token");
    return (*factory)(token);
}

std::shared_ptr<IMechanic> MECH::GetByKey(std::string_view key, CellController* cell) {
    const auto* factory = CellTable().get(std::string(key));
    if (!factory) UnknownKey(key, "cell");
    return (*factory)(cell);
}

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

bool MECH::IsTokenKey(std::string_view key) {
    return TokenTable().contains(std::string(key));
}
bool MECH::IsCellKey(std::string_view key) {
    return CellTable().contains(std::string(key));
}

}  // namespace Quorvane::Match3
