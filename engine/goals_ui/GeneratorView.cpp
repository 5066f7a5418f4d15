/*
 * Runs the window that chooses which token a generator cell holds. Open remembers the mechanic and
 * its cell, InitContent fills the palette with a tile for each kind that yields a token, and a
 * tile's click finds the window through the static instance set in Awake. SetToken then writes the
 * tile's record into the generator, provided the cell still has it. DoWhenClosed destroys the
 * window's object, so it isn't kept for another opening.
 */
#include "engine/goals_ui/GeneratorView.h"

#include <nlohmann/json.hpp>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/IMechanic.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/mechanics/GeneratorCellIntMechanic.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::M3EditorUI {

const std::vector<std::string> GeneratorView::PossibleTokens = {"BombMatch4", "BombMatch5", "ConeToken"};

namespace {

std::string ReadPath(const Platform::Json& description, const char* key, std::string fallback) {
    // An absent key or a value that isn't a string leaves the fallback. Configure passes the
    // current path as fallback, so a template overrides only what it names.
    if (description.is_object())
        if (auto it = description.find(key); it != description.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

}  // namespace

void GeneratorToolbarTile::OnClick() {
    GeneratorView* view = GeneratorView::instance.Get();
    if (!view || !_jsonToken) return;
    // The token is set before closing, because closing ends in the destruction of the window that
    // holds the generator.
    view->SetToken(*_jsonToken);
    view->Close();
}

void GeneratorView::Configure(const Platform::Json& description) {
    AbstractAnimatedView::Configure(description);
    _tilesPath = ReadPath(description, "toolbarTiles", _tilesPath);
    _closePath = ReadPath(description, "CloseButton", _closePath);
    _bgPath = ReadPath(description, "BgButton", _bgPath);
}

void GeneratorView::Awake() {
    instance = Platform::Ref<GeneratorView>(this);
    if (!toolbarTiles)
        if (Platform::SceneObject* tiles = Object().FindChild(_tilesPath))
            toolbarTiles = Platform::Ref<ToolbarTiles>(tiles->GetComponent<ToolbarTiles>());
    auto button = [this](const std::string& path) {
        // An empty path means "no such button" and is not looked up.
        Platform::SceneObject* child = path.empty() ? nullptr : Object().FindChild(path);
        return Platform::Ref<Platform::TouchItem>(child ? child->GetComponent<Platform::TouchItem>() : nullptr);
    };
    if (!CloseButton) CloseButton = button(_closePath);
    if (!BgButton) BgButton = button(_bgPath);
}

void GeneratorView::Open(GeneratorCellIntMechanic* mechanic) {
    _generatorCellIntMechanic = mechanic;
    _cell = Platform::Ref<CellController>(mechanic ? mechanic->Cell : nullptr);
    JustOpen();
}

GeneratorCellIntMechanic* GeneratorView::Generator() const {
    // The stored raw pointer is handed out only after it has been found among the cell's
    // mechanics, so callers should ask here each time and not use the field directly.
    CellController* cell = _cell.Get();
    if (!cell || !_generatorCellIntMechanic) return nullptr;
    // The cell may have dropped the generator (an undo, an erase) while the window was open.
    for (const auto& [key, mechanic] : cell->_mechanics)
        if (mechanic.get() == static_cast<const IMechanic*>(_generatorCellIntMechanic))
            return _generatorCellIntMechanic;
    return nullptr;
}

void GeneratorView::InitContent() {
    ToolbarTiles* tiles = toolbarTiles.Get();
    if (!tiles) return;
    // Emptied first, so filling the window again doesn't double the tiles.
    tiles->Clear();
    for (const std::string& kind : PossibleTokens) {
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
        Platform::SceneObject* copy = templ ? Platform::Engine::Instance().Instantiate(templ) : nullptr;
        auto* token = copy ? copy->GetComponent<AbstractToken>() : nullptr;
        if (!token) {
            // A copy that carries no token has no tile to own it and would otherwise stay in the
            // scene; the kind is skipped and the rest still get their tiles.
            if (copy) Platform::Engine::Instance().DestroyNow(copy);
            continue;
        }
        // Set before the tile takes the copy, so the token is already marked as palette-only by
        // then.
        token->IsForToolbarOnly = true;
        AbstractToolbarTile* tile = tiles->NewTile(true);
        if (!tile) {
            Platform::Engine::Instance().DestroyNow(copy);
            continue;
        }
        tile->Init(*token);
    }
}

void GeneratorView::SetToken(const JsonToken& record) {
    GeneratorCellIntMechanic* generator = Generator();
    if (!generator) return;
    // The record goes in first, so that the view refresh and the insert step run with the new
    // token in place. The level is marked dirty only when a generator was really changed.
    generator->JsonToken = record;
    generator->UpdateMechanicView();
    generator->RunOnEditorInsert();
    M3Core::MarkEditorDirty();
}

void GeneratorView::DoWhenClosed() {
    Platform::Engine::Instance().Destroy(&Object());
}

}  // namespace Quorvane::Match3::M3EditorUI
