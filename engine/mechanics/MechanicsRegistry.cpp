/*
 * Plugs the concrete board mechanics into the core, once per process: component factories,
 * template makers, static hooks on the pieces, look rules for marks, the wall and cover answers,
 * and a maker for each mechanic key. The template makers and look rules keep no node; they look it
 * up when called, so they can be installed before a puzzle's nodes exist and go on working when
 * the next puzzle brings new ones. Where a node is absent they give an empty template or leave the
 * part alone. A new mechanic has to be added to each of these groups that it needs.
 */
#include "engine/mechanics/MechanicsRegistry.h"

#include <memory>

#include "engine/core/AbstractToken.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/core/TemplateNodes.h"
#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "engine/mechanics/BeetleMechanicNode.h"
#include "engine/mechanics/CarpetMechanicNode.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CellMechanics.h"
#include "engine/mechanics/CratePartsController.h"
#include "engine/mechanics/DirtMechanicNode.h"
#include "engine/mechanics/DogPathMechanicNode.h"
#include "engine/mechanics/EggMechanicNode.h"
#include "engine/mechanics/FlasherBehaviour.h"
#include "engine/mechanics/FlasherMechanicNode.h"
#include "engine/mechanics/GeneratorMechanicNode.h"
#include "engine/mechanics/GrassMechanicNode.h"
#include "engine/mechanics/HollowCellMechanicNode.h"
#include "engine/mechanics/IvyMechanicNode.h"
#include "engine/mechanics/LillyController.h"
#include "engine/mechanics/PathCellIntMechanic.h"
#include "engine/mechanics/RubberDuckMechanicNode.h"
#include "engine/mechanics/SnowMechanicNode.h"
#include "engine/mechanics/TeleportMechanicNode.h"
#include "engine/mechanics/TileMechanicNode.h"
#include "engine/mechanics/TokenMechanics.h"
#include "engine/mechanics/TopCoverBehaviour.h"
#include "engine/mechanics/TopCoverMechanicNode.h"
#include "engine/mechanics/TreasureController.h"
#include "engine/mechanics/TreasureMechanicNode.h"
#include "engine/mechanics/WaterMechanicNode.h"
#include "engine/pieces/GlassBlockToken2.h"
#include "engine/pieces/LilyPadWater.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/draw/SpriteView.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

using Mechanic::Cell::CellDividersMechanicNode;
using Mechanic::Cell::TopCoverMechanicNode;

// Holds no data: each answer is passed on to a static function or to the shared
// TreasureController, so one instance serves any number of puzzles. The border questions go to
// CellDividersMechanicNode, which the core can thus ask through IBoardMechanics without knowing
// that class.
class WallAndCoverAnswers final : public IBoardMechanics {
public:
    bool IsThereBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2) const override {
        return CellDividersMechanicNode::IsThereBorderBetween(p1, p2);
    }
    // The second argument is a direction and not another cell's point. Both have the type
    // GridPoint, so mixing this up with IsThereBorderBetween compiles and asks a different
    // question.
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
    void UpdateAllTreasures() override { TreasureController::Instance().UpdateAll(); }
};

// T must be constructible from an AbstractToken*. The lambda captures nothing, so the maker stays
// valid after this call and makes a new, separately owned mechanic each time it runs.
template <class T>
void TokenMechanic(std::string_view key) {
    MECH::RegisterTokenMechanic(key, [](AbstractToken* token) { return std::make_shared<T>(token); });
}

// The same for mechanics built from a CellController*; they go through a registration call of
// their own because the maker's argument differs.
template <class T>
void CellMechanic(std::string_view key) {
    MECH::RegisterCellMechanic(key, [](CellController* cell) { return std::make_shared<T>(cell); });
}

// A maker that reads one template field of a node each time it is called (a node lives for one puzzle).
template <class Node>
M3Templates::Maker NodeField(Platform::ObjectTemplate Node::*field) {
    // Only the member pointer is captured. NodeField(&SnowMechanicNode::Token), for example, reads
    // Token from the snow node that is current at the call and returns an empty template when
    // there is none; capturing the node or its template here would tie the maker to one puzzle.
    return [field]() -> Platform::ObjectTemplate {
        Node* node = Node::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

// Covers the nodes, whose fields hold the templates read by RegisterTemplates, and the behaviours
// that sit on views. A new component class of the mechanics needs its line here.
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
    ComponentRegistry::Register<CellDividersMechanicNode>();
    ComponentRegistry::Register<TileMechanicNode>();
    ComponentRegistry::Register<TreasureMechanicNode>();
    ComponentRegistry::Register<TopCoverMechanicNode>();
    ComponentRegistry::Register<TopCoverBehaviour>();
    ComponentRegistry::Register<HollowCellMechanicNode>();
    ComponentRegistry::Register<CarpetMechanicNode>();
    ComponentRegistry::Register<CarpetBehaviour>();
    ComponentRegistry::Register<TeleportMechanicNode>();
    ComponentRegistry::Register<WaterMechanicNode>();
    ComponentRegistry::Register<LillyController>();
    ComponentRegistry::Register<GeneratorMechanicNode>();
    ComponentRegistry::Register<GeneratorBehaviour>();
    ComponentRegistry::Register<EggMechanicNode>();
    ComponentRegistry::Register<DogPathMechanicNode>();
    ComponentRegistry::Register<PathCoverBehaviour>();
    // A piece and not a mechanic, but its template is a field of the water node, so it is
    // registered along with the node types.
    ComponentRegistry::Register<GlassBlockToken2>();
    // The generator mark's click area; registering again only replaces the same factory.
    ComponentRegistry::Register<Platform::TouchItem>();
}

// Token kinds get a base maker. Flasher, Dirt and Beetle are overlays on a token, so only a
// preview maker is set for them, and the same goes for the Bobbers goal.
void RegisterTemplates() {
    auto& templates = M3Templates::Instance();
    templates.SetBaseMaker("SnowToken", NodeField(&SnowMechanicNode::Token));
    // The function is static, so the hook works with no path cell on the board.
    DogToken::FillConnectedToolbar = &PathCellIntMechanic::FillDogPalette;
    // The palette and the settings list show these overlays by their node's view.
    templates.SetPreviewMaker("Flasher", NodeField(&FlasherMechanicNode::Flasher));
    templates.SetPreviewMaker("Dirt", NodeField(&DirtMechanicNode::Dirt));
    templates.SetPreviewMaker("Beetle", NodeField(&BeetleMechanicNode::Beetle));
    // The bobbers goal has no picture of its own and borrows the beetle's.
    templates.SetPreviewMaker("Bobbers", NodeField(&BeetleMechanicNode::Beetle));
    templates.SetBaseMaker("GlassBlockToken", NodeField(&WaterMechanicNode::GlassBlockToken));
    templates.SetBaseMaker("GlassBlockToken2", NodeField(&WaterMechanicNode::GlassBlockToken2));
    // The hook is a maker and not a finished template, so the bobber is taken from the current
    // water node at each request.
    LilyPadWater::BobberTemplate = NodeField(&WaterMechanicNode::Bobber);
    // Without a water node the call does nothing, so LilyPadWater need not check for one first.
    LilyPadWater::UpdateWaterBorders = [] {
        if (WaterMechanicNode* node = WaterMechanicNode::_instance.Get()) node->UpdateWaterBorders();
    };
    // The pads reuse the arrow cell's palette handler; it is static, so no arrow cell has to
    // exist.
    LilyPadWater::AddPaletteTiles = [] { ArrowCellIntMechanic::CellOnUpdateConnectedToolbarEvent(); };
    templates.SetBaseMaker("EggToken", NodeField(&EggMechanicNode::Token));
}

// The game's look of the teleport and water marks: no number on a teleport, no arrow on the water.
void RegisterGameLook() {
    NonEditorCustomUITuner::AddPartRule([](const Platform::ObjectTemplate& templ, Platform::SceneObject* part) {
        TeleportMechanicNode* teleports = TeleportMechanicNode::_instance.Get();
        // Parts are recognised by the template they were made from, compared with the two mark
        // fields of the current teleport node.
        if (!teleports || (templ != teleports->EntryMark && templ != teleports->ExitMark)) return false;
        // A mark without a Text child is left as it is and still reported as matched.
        if (Platform::SceneObject* text = part->FindChild("Text")) text->SetActive(false);
        return true;
    });
    NonEditorCustomUITuner::AddPartRule([](const Platform::ObjectTemplate& templ, Platform::SceneObject* part) {
        WaterMechanicNode* water = WaterMechanicNode::_instance.Get();
        if (!water || templ != water->ArrowMark) return false;
        // The arrow object stays active and only its sprite turns fully transparent, whereas the
        // teleport's number is switched off. The rule returns true even if no arrow or sprite is
        // found.
        if (Platform::SceneObject* arrow = part->FindChild("Arrow"))
            if (auto* view = arrow->GetComponentInChildren<Platform::SpriteView>(true)) view->SetAlpha(0.0f);
        return true;
    });
}

}  // namespace

void RegisterMechanicTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call that comes back here from one of the registrations
    // below returns at once instead of running them again.
    registered = true;
    RegisterPieceTypes();
    RegisterComponentTypes();
    RegisterTemplates();
    RegisterGameLook();
    // The core is handed the address, so the object needs static storage: a plain local would be
    // gone when this function returns.
    static WallAndCoverAnswers answers;
    RegisterBoardMechanics(&answers);

    // Code that raises an overlay's level by its name relies on a maker being known for that key;
    // the duck's hop, for instance, sets level 1 on the target pad and then expects to find a
    // RubberDuckIntMechanic there.
    TokenMechanic<FlasherIntMechanic>(MECH::Flasher);
    TokenMechanic<IceIntMechanic>(MECH::Ice);
    TokenMechanic<FixatorIntMechanic>(MECH::Fixator);
    TokenMechanic<CrateIntMechanic>(MECH::Crate);
    TokenMechanic<SnowIntMechanic>(MECH::Snow);
    TokenMechanic<BeetleIntMechanic>(MECH::Beetle);
    TokenMechanic<DirtIntMechanic>(MECH::Dirt);
    TokenMechanic<RubberDuckIntMechanic>(MECH::RubberDuck);

    // These are built from the cell, so they belong to the place on the board and not to the piece
    // that happens to lie there.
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
