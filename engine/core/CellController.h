// One cell of the board: its point, visibility, current token, neighbours, wall mask and cell mechanics.
// Owned by the match-3 core; a component on a pooled scene object that the Board spawns and despawns.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/Capabilities.h"
#include "engine/core/PopContext.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;
class CellBordersHandler;
struct NewJsonCell;

class CellController : public AbstractMechanicsHolder, public IHandlePageUpAndDown {
    PLATFORM_TYPE(CellController, AbstractMechanicsHolder, "Quorvane.Match3.CellController")

public:
    using PopContext = Control::PopContext;

    CellController();
    ~CellController() override;

    // ---- fields, in declared order ----
    Platform::GridPoint Point;
    Platform::SceneObject* sprite = nullptr;           // child "Sprite" unless the template says otherwise
    Platform::SceneObject* selection = nullptr;        // child "Selection"
    Platform::SceneObject* inGameSelection = nullptr;  // child "InGameSelection"; may be absent
    Platform::OrderedMap<std::string, Platform::SceneObject*> parts;
    bool isInEditorSelected = false;
    bool isInGameSelected = false;
    bool isVisible = true;
    AbstractToken* Token = nullptr;
    std::unique_ptr<CellBordersHandler> bordersHandler;
    std::array<CellController*, 2> DiagCells{};           // South-West, South-East
    std::array<CellController*, 4> MainDirectionCells{};  // North, East, South, West
    CellController* UpperCell = nullptr;
    CellController* BottomCell = nullptr;
    CellController* RightCell = nullptr;
    static inline Platform::Event<CellController*, PopContext*> OnPopEvent;
    static inline Platform::Event<CellController*> CellModifiedEvent;
    bool disableBorders = false;
    Platform::OrderedMap<int, Platform::SceneObject*> _visualBorders;
    static const std::array<Platform::GridPoint, 4> BorderDirections;  // N, E, S, W
    int BorderMask = 0;
    Platform::Sequence _selectionSeq;

    // ---- holder slots overridden ----
    JsonArgs GetArgs() const override;
    // ---- own slots ----
    void OnPageUp() override;
    void OnPageDown() override;

    // ---- life cycle ----
    void Init();
    void Clear(bool skipEditorSelection);
    void HideInEditor();

    // ---- flags with a visible effect ----
    bool IsInEditorSelected() const { return isInEditorSelected; }
    void SetIsInEditorSelected(bool value);
    bool IsInGameSelected() const { return isInGameSelected; }
    void SetIsInGameSelected(bool value);
    bool IsVisible() const { return isVisible; }
    void SetIsVisible(bool value);

    // ---- glove selection ----
    void StartGloveSelectionTween();
    void StopGloveSelectionTween();

    // ---- neighbours ----
    void UpdateDiagCells();
    std::vector<CellController*> StartOnNeighbours(const std::function<void(CellController*)>& action,
                                                   const std::function<bool(CellController*)>& canSelectThisCell);

    // ---- fall and emission queries ----
    bool IsFixed() const;
    bool HasSpaceForToken() const;
    bool CanEmitTokens() const;
    int TreasureLevel() const;
    void SetTreasureLevel(int value);

    // ---- walls ----
    bool HasBorderWith(Platform::GridPoint p1) const;
    void RemoveBorderWith(Platform::GridPoint direction);
    void DoWhenBorders(const std::function<void(CellController*, Platform::GridPoint)>& callback);
    void UpdateCellBorders();
    void ShowVisualBorders(bool isVisible);

    // ---- pops and edits ----
    static void PopEventCall(CellController* cell, PopContext* context) { OnPopEvent.Raise(cell, context); }
    void PopCellEventCall(PopContext* context) { PopEventCall(this, context); }
    void OnCellModifiedEvent() { CellModifiedEvent.Raise(this); }
    void UpdateTargetOnToggle();
    void UpdateTargetOnClearMechanics();

    // ---- lily pads ----
    Platform::SceneObject* GetLilly() const;
    void ReplaceLilly(Platform::SceneObject* part) { parts.insert_or_assign("lilly", part); }
    void UpdateLillyPad();

    // ---- editor keys ----
    void OnShiftPlus();
    void OnShiftMinus();
    void Rotate();
    void Fade(float target, float duration, float delay);

    // ---- saving and loading ----
    // None when the cell's arguments are empty.
    std::optional<NewJsonCell> ToJson() const;
    void LoadArgs(const JsonArgs* args);
    void AddMechanicByKey(const std::string& key);

protected:
    void Awake() override;

private:
    CellController* CellAt(Platform::GridPoint p) const;
};

}  // namespace Quorvane::Match3
