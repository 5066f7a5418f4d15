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
    void SetUp(const NewPuzzleJson& document, IPool* pool);
    void LoadCells();
    CellController* GenerateBoardCell(Platform::SceneObject* parent);
    void LoadTokens(const NewPuzzleJson& document);
    void LoadCellMechanics(const NewPuzzleJson& document);
    void Clear();
    void SetDummyValues();
    void ChangeWidth(int delta);
    void ChangeHeight(int delta);

    // ---- placing and removing tokens ----
    // None when the point already holds a token or the template is empty.
    AbstractToken* AddByPoint(Platform::GridPoint point, const Platform::ObjectTemplate& templ,
                              std::optional<TokenColor> tokenColor, const JsonArgs* args, bool skipAddToModel = false,
                              bool forceLoadColor = false);
    // The template of the kind name (the token factory); none when the kind has no maker.
    AbstractToken* AddByPoint(Platform::GridPoint point, std::string_view tokenName,
                              std::optional<TokenColor> tokenColor = std::nullopt, const JsonArgs* args = nullptr);
    template <class T>
    T* AddByPoint(Platform::GridPoint point) {
        return dynamic_cast<T*>(AddByPoint(point, T::StaticType().name));
    }
    AbstractToken* AddByPointForceColor(Platform::GridPoint point, std::string_view tokenName,
                                        const JsonToken* jsonToken);
    // Registering on a taken point is the caller's error (std::logic_error).
    void AddTokenToModel(Platform::GridPoint point, AbstractToken* token);
    void RemoveTokenFromModelByPoint(Platform::GridPoint point);
    void RemoveTokenFromModel(AbstractToken* token);
    void RemoveToken(AbstractToken* token);
    void RemoveByPoint(Platform::GridPoint point);
    void SwapTokensInModel(AbstractToken* tokenA, AbstractToken* tokenB);

    // ---- moving marks ----
    void MarkAsMoving(AbstractToken* token, std::string_view message);
    void ClearMovingMark(AbstractToken* token, std::string_view message);
    const OrderedSet<AbstractToken*>& Lock(const OrderedSet<AbstractToken*>& set, std::string_view message);

    // ---- queries ----
    // The cell map; an empty map when there is none.
    const CellMap& Cells() const;
    const TokenMap& Tokens() const { return tokens; }
    bool HasCells() const { return cells != nullptr; }
    CellController* GetCell(Platform::GridPoint point) const;
    AbstractToken* GetToken(Platform::GridPoint point) const;
    AbstractToken* GetInteractiveToken(Platform::GridPoint point) const;
    AbstractToken* GetInteractiveAndReadyForMatchingToken(Platform::GridPoint point) const;
    AbstractToken* GetNotMovingToken(Platform::GridPoint point) const;
    AbstractToken* GetTokenReadyForMatching(Platform::GridPoint point) const;
    bool IsNoCellOrHidden(Platform::GridPoint point) const;
    bool ContainsToken(const AbstractToken* token) const;
    bool ContainsTokenV2(const AbstractToken* token) const;
    void SelectToken(Platform::GridPoint point, bool isSelected);
    void UpdateVisualBordersOfTokens();

    // The position of a point in the board root's space (z = 0).
    Platform::Vec3 GetPosition(Platform::GridPoint point) const;

protected:
    void Awake() override;

private:
    void Despawn(Platform::SceneObject* obj);
};

}  // namespace Quorvane::Match3
