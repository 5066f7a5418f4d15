// The board model of the running puzzle: the cell grid, the map from grid point to token, the moving tokens,
// the hidden cells and the layout between grid points and positions. Every placement, removal, exchange and
// moving mark of a token goes through it. Owned by M3Core's scene (one component, usually on the core's object).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/OrderedSet.h"
#include "engine/core/TokenColor.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/BoardLayout.h"
#include "platform/grid/GridPoint.h"
#include "platform/grid/PointGrid.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

class M3Pool;
class IPool;

namespace Quorvane::Match3 {

class AbstractToken;
class CellController;
class M3Gravity;
class IScreen;
class ILogger;
struct NewPuzzleJson;
struct JsonArgs;
struct JsonToken;

class Board : public Platform::SceneComponent {
    PLATFORM_TYPE(Board, Platform::SceneComponent, "Quorvane.Match3.Board")

public:
    template <class T>
    using OrderedSet = Utils::CollectionUtils::OrderedSet<T>;
    using CellMap = Platform::OrderedMap<Platform::GridPoint, CellController*>;
    using TokenMap = Platform::OrderedMap<Platform::GridPoint, AbstractToken*>;

    Board();
    ~Board() override;

    // ---- fields, in declared order ----
    int translateY = 0;
    int cellSide = 115;
    Platform::SceneObject* root = nullptr;  // parent of the cells; the launcher sets it to the core's object
    Platform::Ref<M3Gravity> gravity;
    int _width = 0;
    int _height = 0;
    std::unique_ptr<Platform::PointGrid<CellController*>> rectGrid;
    Platform::BoardLayout map;
    std::shared_ptr<IScreen> screen;
    OrderedSet<Platform::GridPoint> HiddenCells;
    OrderedSet<AbstractToken*> movingTokens;
    TokenMap tokens;
    std::unique_ptr<CellMap> cells;  // none after Clear
    static inline int tokenIds = 0;
    IPool* Pool = nullptr;
    bool manualDepthMask = false;
    std::shared_ptr<ILogger> logger;

    int Width() const { return _width; }
    int Height() const { return _height; }

    // ---- set-up and teardown ----
    /// Sizes the grid and the layout for the document and forgets the tokens; cells come with LoadCells.
    void SetUp(const NewPuzzleJson& document, IPool* pool);
    /// One cell per grid point, from the cell template.
    void LoadCells();
    /// A fresh cell from the pool under the parent; none without a cell template or a pool.
    CellController* GenerateBoardCell(Platform::SceneObject* parent);
    /// Places the document's tokens; records outside the board are skipped.
    void LoadTokens(const NewPuzzleJson& document);
    /// The legacy cell lists, then each cell record's mechanics; records outside the board are skipped.
    void LoadCellMechanics(const NewPuzzleJson& document);
    /// Despawns every cell and token; the board is 0 by 0 until the next SetUp.
    void Clear();
    /// An empty cell map and no grid: for callers that need a board without a puzzle.
    void SetDummyValues();
    /// Editor sizing: steps the size within 1 and the screen's maximum.
    void ChangeWidth(int delta);
    void ChangeHeight(int delta);

    // ---- placing and removing tokens ----
    /// Spawns the template at the point, colours it, loads its args and (unless skipped) registers it. None when
    /// the point already holds a token or the template is empty.
    AbstractToken* AddByPoint(Platform::GridPoint point, const Platform::ObjectTemplate& templ,
                              std::optional<TokenColor> tokenColor, const JsonArgs* args, bool skipAddToModel = false,
                              bool forceLoadColor = false);
    /// The template of the kind name (the token factory); none when the kind has no maker.
    AbstractToken* AddByPoint(Platform::GridPoint point, std::string_view tokenName,
                              std::optional<TokenColor> tokenColor = std::nullopt, const JsonArgs* args = nullptr);
    template <class T>
    T* AddByPoint(Platform::GridPoint point) {
        return dynamic_cast<T*>(AddByPoint(point, T::StaticType().name));
    }
    /// The kind at the point with the record's colour and args; the colour holds even when the core loads no colours.
    AbstractToken* AddByPointForceColor(Platform::GridPoint point, std::string_view tokenName,
                                        const JsonToken* jsonToken);
    /// Registering on a taken point is the caller's error (std::logic_error).
    void AddTokenToModel(Platform::GridPoint point, AbstractToken* token);
    /// Unregisters the point's token (the token object stays).
    void RemoveTokenFromModelByPoint(Platform::GridPoint point);
    /// Unregisters the token if it is registered at its own point.
    void RemoveTokenFromModel(AbstractToken* token);
    /// Unregisters and despawns.
    void RemoveToken(AbstractToken* token);
    void RemoveByPoint(Platform::GridPoint point);
    /// Exchanges the two tokens' points; registered pairs keep their places in the token table's order.
    void SwapTokensInModel(AbstractToken* tokenA, AbstractToken* tokenB);

    // ---- moving marks ----
    /// Moving tokens are out of matching and input until the mark clears; the message goes to the logger.
    void MarkAsMoving(AbstractToken* token, std::string_view message);
    void ClearMovingMark(AbstractToken* token, std::string_view message);
    /// Marks every token of the set as moving; returns the set.
    const OrderedSet<AbstractToken*>& Lock(const OrderedSet<AbstractToken*>& set, std::string_view message);

    // ---- queries ----
    /// The cell map; an empty map when there is none.
    const CellMap& Cells() const;
    const TokenMap& Tokens() const { return tokens; }
    bool HasCells() const { return cells != nullptr; }
    /// None off the board or after Clear.
    CellController* GetCell(Platform::GridPoint point) const;
    /// The registered token at the point, whatever its state; none when empty.
    AbstractToken* GetToken(Platform::GridPoint point) const;
    /// The token at the point if the player may move it and it is free (not moving, not covered).
    AbstractToken* GetInteractiveToken(Platform::GridPoint point) const;
    /// The token at the point if it is interactive and ready to match.
    AbstractToken* GetInteractiveAndReadyForMatchingToken(Platform::GridPoint point) const;
    /// The token at the point unless it is marked as moving.
    AbstractToken* GetNotMovingToken(Platform::GridPoint point) const;
    /// The token at the point if it is ready to match (interactive or not).
    AbstractToken* GetTokenReadyForMatching(Platform::GridPoint point) const;
    /// No cell at the point, or a hidden one.
    bool IsNoCellOrHidden(Platform::GridPoint point) const;
    /// Whether the token is registered anywhere (a scan of the table).
    bool ContainsToken(const AbstractToken* token) const;
    /// Whether the token is registered at its own Point (one look-up); false for a token whose Point is stale.
    bool ContainsTokenV2(const AbstractToken* token) const;
    /// Sets the selection of the point's token unless it is moving.
    void SelectToken(Platform::GridPoint point, bool isSelected);
    /// Tells every token its neighbours may have changed, so joined outlines redraw.
    void UpdateVisualBordersOfTokens();

    /// The position of a point in the board root's space (z = 0).
    Platform::Vec3 GetPosition(Platform::GridPoint point) const;

protected:
    void Awake() override;

private:
    void Despawn(Platform::SceneObject* obj);
};

}  // namespace Quorvane::Match3
