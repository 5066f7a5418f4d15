#include "engine/mechanics/MechanicsRegistry.h"

#include <memory>

#include "engine/core/AbstractToken.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/mechanics/BeetleMechanicNode.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CellMechanics.h"
#include "engine/mechanics/CratePartsController.h"
#include "engine/mechanics/DirtMechanicNode.h"
#include "engine/mechanics/FeatureNodes.h"
#include "engine/mechanics/FlasherBehaviour.h"
#include "engine/mechanics/FlasherMechanicNode.h"
#include "engine/mechanics/RubberDuckMechanicNode.h"
#include "engine/mechanics/SnowMechanicNode.h"
#include "engine/mechanics/TokenMechanics.h"
#include "engine/mechanics/TopCoverMechanicNode.h"
#include "engine/pieces/PiecesRegistry.h"

namespace Quorvane::Match3 {

namespace {

using Mechanic::Cell::CellDividersMechanicNode;
using Mechanic::Cell::TopCoverMechanicNode;

class WallAndCoverAnswers final : public IBoardMechanics {
public:
    bool IsThereBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2) const override {
        return CellDividersMechanicNode::IsThereBorderBetween(p1, p2);
    }
    bool IsThereBorderBetweenWith(Platform::GridPoint point, Platform::GridPoint direction) const override {
        return CellDividersMechanicNode::IsThereBorderBetweenWith(point, direction);
    }
    bool IsThereBorderBetweenDiagAndOrthCases(Platform::GridPoint a, Platform::GridPoint b) const override {
        return CellDividersMechanicNode::IsThereBorderBetweenDiagAndOrthCases(a, b);
    }
    bool IsThereBorderWith(const CellController* cell, Platform::GridPoint direction) const override {
        return CellDividersMechanicNode::IsThereBorderWith(cell, direction);
    }
    void UpdateDividerKeysAndCellBorderMasks() override {
        CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    }
    bool IsUnderCover(Platform::GridPoint point) const override { return TopCoverMechanicNode::IsUnderCover(point); }
};

template <class T>
void TokenMechanic(std::string_view key) {
    MECH::RegisterTokenMechanic(key, [](AbstractToken* token) { return std::make_shared<T>(token); });
}

template <class T>
void CellMechanic(std::string_view key) {
    MECH::RegisterCellMechanic(key, [](CellController* cell) { return std::make_shared<T>(cell); });
}

// A maker that reads one template field of a node each time it is called (a node lives for one puzzle).
template <class Node>
M3Templates::Maker NodeField(Platform::ObjectTemplate Node::*field) {
    return [field]() -> Platform::ObjectTemplate {
        Node* node = Node::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

void RegisterComponentTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<SnowMechanicNode>();
    ComponentRegistry::Register<GrassMechanicNode>();
    ComponentRegistry::Register<IvyMechanicNode>();
    ComponentRegistry::Register<BeetleMechanicNode>();
    ComponentRegistry::Register<DirtMechanicNode>();
    ComponentRegistry::Register<FlasherMechanicNode>();
    ComponentRegistry::Register<RubberDuckMechanicNode>();
    ComponentRegistry::Register<CratePartsController>();
    ComponentRegistry::Register<FlasherBehaviour>();
}

void RegisterTemplates() {
    auto& templates = M3Templates::Instance();
    templates.SetBaseMaker("SnowToken", NodeField(&SnowMechanicNode::Token));
    // The palette and the settings list show these overlays by their node's view.
    templates.SetPreviewMaker("Flasher", NodeField(&FlasherMechanicNode::Flasher));
    templates.SetPreviewMaker("Dirt", NodeField(&DirtMechanicNode::Dirt));
    templates.SetPreviewMaker("Beetle", NodeField(&BeetleMechanicNode::Beetle));
    // The bobbers goal has no picture of its own and borrows the beetle's.
    templates.SetPreviewMaker("Bobbers", NodeField(&BeetleMechanicNode::Beetle));
}

}  // namespace

void RegisterMechanicTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterPieceTypes();
    RegisterComponentTypes();
    RegisterTemplates();
    static WallAndCoverAnswers answers;
    RegisterBoardMechanics(&answers);

    TokenMechanic<FlasherIntMechanic>(MECH::Flasher);
    TokenMechanic<IceIntMechanic>(MECH::Ice);
    TokenMechanic<FixatorIntMechanic>(MECH::Fixator);
    TokenMechanic<CrateIntMechanic>(MECH::Crate);
    TokenMechanic<SnowIntMechanic>(MECH::Snow);
    TokenMechanic<BeetleIntMechanic>(MECH::Beetle);
    TokenMechanic<DirtIntMechanic>(MECH::Dirt);
    TokenMechanic<RubberDuckIntMechanic>(MECH::RubberDuck);

    CellMechanic<ArrowCellIntMechanic>(MECH::ArrowCell);
    CellMechanic<TreasureCellIntMechanic>(MECH::TreasureCell);
    CellMechanic<RocketsTreasureCellIntMechanic>(MECH::RocketTreasureCell);
    CellMechanic<CellDividersMechanic>(MECH::CellDividers);
    CellMechanic<ProductiveCellIntMechanic>(MECH::ProductiveCell);
    CellMechanic<CoverCellIntMechanic>(MECH::CoverCell);
    CellMechanic<PathCellIntMechanic>(MECH::PathCell);
    CellMechanic<HollowCellIntMechanic>(MECH::HollowCell);
    CellMechanic<EggExitCellIntMechanic>(MECH::EggExit);
    CellMechanic<TeleportExitCellIntMechanic>(MECH::TeleportExit);
    CellMechanic<TeleportEntryCellIntMechanic>(MECH::TeleportEntry);
    CellMechanic<FixedColorCellIntMechanic>(MECH::FixedColorCell);
    CellMechanic<TileCellIntMechanic>(MECH::TileCell);
    CellMechanic<TopCoverCellIntMechanic>(MECH::TopCoverCell);
    CellMechanic<CarpetCellIntMechanic>(MECH::Carpet);
    CellMechanic<GeneratorCellIntMechanic>(MECH::Generator);
    CellMechanic<IvyCellIntMechanic>(MECH::Ivy);
}

}  // namespace Quorvane::Match3
