/*
 * Keeps the model of a puzzle: a table from points to tokens, a grid and a map of cells, and the
 * set of tokens in motion. SetUp sizes the grid and the layout, LoadCells fills it, and LoadTokens
 * and LoadCellMechanics then put the puzzle's content on those cells. A token's place is recorded
 * in the token table, in its own Point and in its cell's Token, and the add, remove and swap
 * methods change these together. Objects are spawned from the pool given to SetUp, and Clear
 * returns them.
 */
#include "engine/core/Board.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/LegacyPuzzleLoaders.h"
#include "engine/core/M3BoardAlignment.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/Screens.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

// Starts with a screen and a logger that are not null, so a board can be used before anything else
// is assigned.
Board::Board() : screen(std::make_shared<M3Portrait>()), logger(std::make_shared<NullLogger>()) {}
Board::~Board() = default;

// A gravity that was assigned beforehand wins over the one on the board's own object. Having none
// is allowed; LoadCells then skips its part for it.
void Board::Awake() {
    if (!gravity)
        if (auto* own = Object().GetComponent<M3Gravity>()) gravity = Platform::Ref<M3Gravity>(own);
}

// ---- set-up and teardown ------------------------------------------------------------------------------------

void Board::SetUp(const NewPuzzleJson& document, IPool* pool) {
    // The pool is kept as a plain pointer, so it must outlive its use by the board, including the
    // final Clear.
    Pool = pool;
    _width = document.width;
    _height = document.height;
    // All slots start as null until LoadCells fills them.
    rectGrid = std::make_unique<Platform::PointGrid<CellController*>>(_width, _height, nullptr);
    cells = std::make_unique<CellMap>();
    HiddenCells.Clear();
    if (auto* alignment = Object().GetComponent<M3BoardAlignment>())
        map = alignment->SetUpMap(static_cast<float>(cellSide), _width, _height);
    else
        // Centred on the board's origin, as the screen window of the headless and desktop cameras is.
        map = Platform::BoardLayout(_width, _height, static_cast<float>(cellSide), Platform::Vec2(0, 0));
    // This only forgets the entries. Clear is what despawns the objects, so it has to come first
    // when a board is loaded again.
    tokens.clear();
    if (!manualDepthMask && Platform::Engine::Exists()) {
        if (Platform::SceneObject* mask = Platform::Engine::Instance().Find("DepthMask")) {
            // The mask sits 500 above the board's top edge, plus translateY. With 8 rows and a
            // cellSide of 100, that is 400 + 500 = 900 above the board's own y.
            const float y = Object().Node().LocalPosition().y + static_cast<float>(_height * cellSide / 2) + 500.0f +
                            static_cast<float>(translateY);
            mask->Node().SetLocalY(y);
        }
    }
}

// Needs the grid and the layout from SetUp. Each cell goes into both the grid and the map, which
// must agree: the puzzle loaders get the grid, while GetCell reads the map.
void Board::LoadCells() {
    if (!rectGrid) return;
    for (const Platform::GridPoint& point : rectGrid->Points()) {
        CellController* cell = GenerateBoardCell(root ? root : &Object());
        // A failed spawn leaves null in the grid and no entry in the map, so GetCell answers null
        // for that point.
        if (!cell) continue;
        const Platform::Vec2 position = map.GridToWorld(point);
        // Cells lie at z 1 and tokens at z 0, the depth GetPosition gives.
        cell->Node().SetLocalPosition(Platform::Vec3(position.x, position.y, 1.0f));
        cell->Object().SetName(std::to_string(point.x) + "," + std::to_string(point.y));
        cell->Point = point;
        (*rectGrid)[point] = cell;
        cells->insert_or_assign(point, cell);
        // Gravity gets its own table of positions, at the tokens' depth and not the cells'.
        if (M3Gravity* g = gravity.Get())
            g->TEST_Map.insert_or_assign(point, Platform::Vec3(position.x, position.y, 0));
    }
}

CellController* Board::GenerateBoardCell(Platform::SceneObject* parent) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node || !Pool) return nullptr;
    Platform::SceneObject* obj = Pool->Spawn(node->Cell);
    if (!obj) return nullptr;
    auto* cell = obj->GetComponent<CellController>();
    if (!cell) {
        Platform::Log::Error("The cell template has no CellController");
        // The object has already left the pool, so it is handed back before giving up.
        Pool->Despawn(obj);
        return nullptr;
    }
    obj->SetParent(parent, false);
    obj->Node().SetLocalPosition(Platform::Vec3(0, 0, 0));
    obj->Node().SetLocalScale(1.0f);
    // The board is set before Init so that set-up code in the cell can reach it. Clear follows
    // because a pooled cell may hold state from an earlier puzzle.
    cell->_board = Platform::Ref<Board>(this);
    cell->Init();
    cell->Clear(false);
    return cell;
}

void Board::LoadTokens(const NewPuzzleJson& document) {
    for (const JsonToken& record : document.tokens) {
        const Platform::GridPoint point = record.Point();
        // Records outside the grid are skipped.
        if (!rectGrid || !rectGrid->Contains(point)) continue;
        const std::optional<TokenColor> color = record.GetColorObj();
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(record.KindName());
        // If two records name the same point, the first one wins, because AddByPoint refuses an
        // occupied point.
        AddByPoint(point, templ, color, record.args ? &*record.args : nullptr, false, false);
    }
}

// Run after LoadCells, as the loaders work on cells that already exist. The board-wide loaders go
// first and the records of single cells last, so a cell's own record is applied on top of what
// they set.
void Board::LoadCellMechanics(const NewPuzzleJson& document) {
    if (!rectGrid) return;
    LegacyCellGrid& grid = *rectGrid;
    LegacyEmptyCellsPuzzleLoader::Load(document, grid, HiddenCells);
    LegacyTilesPuzzleLoader::Load(document, grid);
    LegacyTeleportEntryPuzzleLoader::Load(document, grid);
    LegacyTeleportExitPuzzleLoader::Load(document, grid);
    LegacyEggExitPuzzleLoader::Load(document, grid);
    LegacyCellDividersPuzzleLoader::Load(document);
    LegacyProductiveCellsPuzzleLoader::Load(document, grid);
    LegacyArrowCellsPuzzleLoader::Load(document);
    LegacyTreasureCellsPuzzleLoader::Load(document);
    LegacyCoveredCellsPuzzleLoader::Load(document);
    LegacyFixedColorCellsPuzzleLoader::Load(document, grid);
    for (const NewJsonCell& record : document.cells) {
        CellController* cell = GetCell(record.Point());
        // A record for a point without a cell is skipped.
        if (!cell) continue;
        LegacyCellMechanicsPuzzleLoader::Load(record, cell);
        cell->LoadArgs(&record.args);
    }
}

void Board::Clear() {
    _width = 0;
    _height = 0;
    if (rectGrid) {
        for (auto entry : *rectGrid) {
            CellController* cell = entry.value;
            if (!cell) continue;
            // The cell is emptied while it is still the board's, before the pool may hand it out
            // again.
            cell->Clear(false);
            Despawn(&cell->Object());
        }
        rectGrid.reset();
        if (cells) cells->clear();
        cells.reset();
    }
    for (auto& [point, token] : tokens) {
        if (!token) continue;
        // Takes the token out of movingTokens and removes its lock mark while the object is still
        // in use. Tokens leave here without the OnRemovedFromModel call that a normal removal
        // makes.
        if (token->IsMoving()) ClearMovingMark(token, "Clear");
        Despawn(&token->Object());
    }
    tokens.clear();
    movingTokens.Clear();
}

// Leaves a board with no grid and an empty cell map: the loaders return early and GetCell gives
// null everywhere, yet tokens can still be added to the model.
void Board::SetDummyValues() {
    rectGrid.reset();
    cells = std::make_unique<CellMap>();
}

// Only the number changes; the grid, cells and layout keep their size. With a maximum of 9, a
// width of 8 and a delta of 3 give 9. Without a screen the result is always 1.
void Board::ChangeWidth(int delta) {
    _width = std::clamp(_width + delta, 1, screen ? screen->MaxW() : 1);
}
void Board::ChangeHeight(int delta) {
    _height = std::clamp(_height + delta, 1, screen ? screen->MaxH() : 1);
}

void Board::Despawn(Platform::SceneObject* obj) {
    if (!obj) return;
    // The pool comes first and the engine is the fallback. With neither, the object is left as it
    // is.
    if (Pool)
        Pool->Despawn(obj);
    else if (Platform::Engine::Exists())
        Platform::Engine::Instance().Destroy(obj);
}

// ---- placing and removing tokens ----------------------------------------------------------------------------

AbstractToken* Board::AddByPoint(Platform::GridPoint point, const Platform::ObjectTemplate& templ,
                                 std::optional<TokenColor> tokenColor, const JsonArgs* args, bool skipAddToModel,
                                 bool forceLoadColor) {
    // An occupied point is not overwritten: the caller gets null and the token there stays.
    if (tokens.contains(point) || !templ || !Pool) return nullptr;
    Platform::SceneObject* obj = Pool->Spawn(templ);
    if (!obj) return nullptr;
    auto* token = obj->GetComponent<AbstractToken>();
    if (!token) {
        Platform::Log::Error("Template '" + templ.Name() + "' has no token component");
        Pool->Despawn(obj);
        return nullptr;
    }
    obj->SetParent(root ? root : &Object(), false);
    // The order matters: ResetTokenPosition reads both the board and Point, so they are set before
    // it.
    token->_board = Platform::Ref<Board>(this);
    token->Init();
    token->Point = point;
    token->ResetTokenPosition();
    token->Clear();
    // Ids keep counting up, and clearing the board does not restart them, so later tokens do not
    // reuse earlier ids.
    token->id = tokenIds++;
    token->InitColor(tokenColor, forceLoadColor);
    // Loaded after the colour, so the arguments are applied to a token that is already coloured.
    if (args) token->LoadArgs(args);
    // When this is skipped, the token is in neither the table nor a cell until the caller passes
    // it to AddTokenToModel.
    if (!skipAddToModel) AddTokenToModel(point, token);
    return token;
}

AbstractToken* Board::AddByPoint(Platform::GridPoint point, std::string_view tokenName,
                                 std::optional<TokenColor> tokenColor, const JsonArgs* args) {
    return AddByPoint(point, M3Templates::Instance().GetTokenByName(tokenName), tokenColor, args, false, false);
}

AbstractToken* Board::AddByPointForceColor(Platform::GridPoint point, std::string_view tokenName,
                                           const JsonToken* jsonToken) {
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(tokenName);
    // Without a record the colour is left empty, but it is still loaded with the force flag, as in
    // the other case.
    if (!jsonToken) return AddByPoint(point, templ, std::nullopt, nullptr, false, true);
    return AddByPoint(point, templ, jsonToken->GetColorObj(), jsonToken->args ? &*jsonToken->args : nullptr, false,
                      true);
}

void Board::AddTokenToModel(Platform::GridPoint point, AbstractToken* token) {
    if (!token) return;
    // Overwriting would leave the old token on the board with no entry, so this throws, whereas
    // AddByPoint returns null.
    if (tokens.contains(point)) throw std::logic_error("point: " + point.ToString() + " already holds a token");
    tokens.insert_or_assign(point, token);
    token->Point = point;
    if (CellController* cell = GetCell(point)) cell->Token = token;
    // Called last, when the table, Point and the cell already agree.
    token->OnAddedToModel();
}

void Board::RemoveTokenFromModelByPoint(Platform::GridPoint point) {
    AbstractToken** entry = tokens.get(point);
    if (!entry) return;
    // The entry lies inside the table and is gone after the erase, so the token is copied out
    // first.
    AbstractToken* token = *entry;
    tokens.erase(point);
    if (CellController* cell = GetCell(point)) cell->Token = nullptr;
    // The token still exists and keeps its old Point; it has only left the table and its cell.
    if (token) token->OnRemovedFromModel();
}

// Acts only if the table holds this very token at its Point, so a token outside the model cannot
// push out another one standing there.
void Board::RemoveTokenFromModel(AbstractToken* token) {
    if (token && ContainsTokenV2(token)) RemoveTokenFromModelByPoint(token->Point);
}

void Board::RemoveToken(AbstractToken* token) {
    if (!token) return;
    RemoveTokenFromModel(token);
    // The object is despawned even if the token was never in the model.
    Despawn(&token->Object());
}

void Board::RemoveByPoint(Platform::GridPoint point) {
    if (AbstractToken* token = GetToken(point)) RemoveToken(token);
}

// Changes the model only; the nodes stay where they are, and moving them is up to the caller.
void Board::SwapTokensInModel(AbstractToken* tokenA, AbstractToken* tokenB) {
    if (!tokenA || !tokenB) return;
    const Platform::GridPoint a = tokenA->Point;
    const Platform::GridPoint b = tokenB->Point;
    AbstractToken** entryA = tokens.get(a);
    AbstractToken** entryB = tokens.get(b);
    // At least one token is not registered at its own Point. Whatever stands at the two points
    // leaves the model, and then both tokens are added crosswise.
    if (!entryA || !entryB || *entryA != tokenA || *entryB != tokenB) {
        RemoveTokenFromModelByPoint(a);
        RemoveTokenFromModelByPoint(b);
        AddTokenToModel(b, tokenA);
        AddTokenToModel(a, tokenB);
        return;
    }
    // Both registered: the two entries keep their places in the token table, so a trial swap and its undo
    // (the move search makes thousands) leave the table's order as it was.
    tokenA->OnRemovedFromModel();
    // Both tokens are told of the removal while their Points are still the old ones, and of the
    // addition once both are in place. The entries are written through pointers taken earlier, so
    // OnRemovedFromModel must not add or remove table entries.
    tokenB->OnRemovedFromModel();
    *entryA = tokenB;
    *entryB = tokenA;
    tokenA->Point = b;
    tokenB->Point = a;
    if (CellController* cell = GetCell(a)) cell->Token = tokenB;
    if (CellController* cell = GetCell(b)) cell->Token = tokenA;
    tokenA->OnAddedToModel();
    tokenB->OnAddedToModel();
}

// ---- moving marks --------------------------------------------------------------------------------------------

void Board::MarkAsMoving(AbstractToken* token, std::string_view message) {
    if (!token) return;
    // The token's flag and the board's set change together. Calling SetIsMoving directly would
    // leave the set out of date.
    token->SetIsMoving(true);
    movingTokens.Add(token);
    if (logger) logger->LogMarkAsMoving(token, message);
}

void Board::ClearMovingMark(AbstractToken* token, std::string_view message) {
    if (!token) return;
    token->SetIsMoving(false);
    movingTokens.Remove(token);
    if (logger) logger->LogClearMovingMark(token, message);
}

const Board::OrderedSet<AbstractToken*>& Board::Lock(const OrderedSet<AbstractToken*>& set, std::string_view message) {
    for (AbstractToken* token : set) MarkAsMoving(token, message);
    // Returns the set it was given, so a call can stand inside a larger expression; the reference
    // lives only as long as the caller's set.
    return set;
}

// ---- queries -------------------------------------------------------------------------------------------------

const Board::CellMap& Board::Cells() const {
    // Static, so the returned reference stays valid even when the board has no cells.
    static const CellMap empty;
    return cells ? *cells : empty;
}

CellController* Board::GetCell(Platform::GridPoint point) const {
    if (!cells) return nullptr;
    CellController* const* cell = cells->get(point);
    return cell ? *cell : nullptr;
}

AbstractToken* Board::GetToken(Platform::GridPoint point) const {
    AbstractToken* const* token = tokens.get(point);
    return token ? *token : nullptr;
}

AbstractToken* Board::GetInteractiveToken(Platform::GridPoint point) const {
    AbstractToken* token = GetToken(point);
    return token && token->IsInteractiveAndFree() ? token : nullptr;
}

AbstractToken* Board::GetInteractiveAndReadyForMatchingToken(Platform::GridPoint point) const {
    AbstractToken* token = GetToken(point);
    return token && token->IsReadyForMatching() && token->IsInteractive() ? token : nullptr;
}

// Null means either an empty point or a moving token, so it does not prove that the point is free.
AbstractToken* Board::GetNotMovingToken(Platform::GridPoint point) const {
    AbstractToken* token = GetToken(point);
    return token && !token->IsMoving() ? token : nullptr;
}

AbstractToken* Board::GetTokenReadyForMatching(Platform::GridPoint point) const {
    AbstractToken* token = GetToken(point);
    return token && token->IsReadyForMatching() ? token : nullptr;
}

// A point off the board and a hidden cell get the same answer.
bool Board::IsNoCellOrHidden(Platform::GridPoint point) const {
    CellController* cell = GetCell(point);
    return !cell || !cell->IsVisible();
}

// Compares pointers through the whole table, so it finds the token even if its Point is out of
// step. ContainsTokenV2 makes a single lookup but relies on Point.
bool Board::ContainsToken(const AbstractToken* token) const {
    if (!token) return false;
    for (const auto& [point, t] : tokens)
        if (t == token) return true;
    return false;
}

bool Board::ContainsTokenV2(const AbstractToken* token) const {
    return token && GetToken(token->Point) == token;
}

void Board::SelectToken(Platform::GridPoint point, bool isSelected) {
    // A moving token ignores both selecting and deselecting.
    if (AbstractToken* token = GetToken(point); token && !token->IsMoving()) token->SetIsSelected(isSelected);
}

void Board::UpdateVisualBordersOfTokens() {
    // The handlers run over a copy, because one that adds or removes a token would otherwise
    // disturb the loop over the table.
    std::vector<AbstractToken*> snapshot;
    for (const auto& [point, token] : tokens) snapshot.push_back(token);
    for (AbstractToken* token : snapshot)
        if (token) token->OnVisualPositionChangedEvent(true, false, {});
}

// The position is local to the parent the tokens hang on, not to the world, and its depth is 0.
Platform::Vec3 Board::GetPosition(Platform::GridPoint point) const {
    const Platform::Vec2 p = map.GridToWorld(point);
    return Platform::Vec3(p.x, p.y, 0);
}

}  // namespace Quorvane::Match3
