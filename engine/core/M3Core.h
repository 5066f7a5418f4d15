// The puzzle core of a match-3 scene: settings, run state, goals, the activation queue and the board's hooks.
// Owned by the match-3 core; one per scene, reached through M3Core::Instance().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/BoardLayout.h"
#include "platform/grid/GridPoint.h"
#include "platform/grid/PointGrid.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
enum class EaseKind;
class SoundClip;
}  // namespace Platform

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
class CellController;
class M3Gravity;
class PuzzleTargetInst;
class PuzzleValues;
class M3StartBoosters;
class NPartCoreHandler;
class ICustomUITuner;
class ILocalizationProvider;
class IM3UIController;
class IAudioHandler;
class IGoalsPanel;
class IPuzzleTargetHandler;
class ISwapTokensHandler;
class IDebugHelper;
class IStandaloneSettings;
class M3SoundController;
class PiggyBankController;
class IEditorSelection;
namespace Control {
class ControlBehaviour;
class IControl;
// Held for the controls, which reach each other through the core; the core itself never calls them.
class ShuffleHandler;
class PopTokensHandler;
}  // namespace Control
}  // namespace Quorvane::Match3

class M3Pool;
class M3Scanner;

class M3Core : public Platform::SceneComponent {
    PLATFORM_TYPE(M3Core, Platform::SceneComponent, "M3Core")

public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using TokenColor = Quorvane::Match3::TokenColor;
    using PuzzleTargetType = Quorvane::Match3::PuzzleTargetType;
    using PuzzleTargetInst = Quorvane::Match3::PuzzleTargetInst;
    using NewPuzzleJson = Quorvane::Match3::NewPuzzleJson;
    using JsonMechanic = Quorvane::Match3::JsonMechanic;
    using IActivatableMechanic = Quorvane::Match3::IActivatableMechanic;
    template <class T>
    using OrderedSet = Quorvane::Match3::Utils::CollectionUtils::OrderedSet<T>;
    using GridPoint = Platform::GridPoint;

    using MyDelegate = std::function<void(const std::string&)>;
    using TokenAddedDelegate = std::function<void(const std::string&, AbstractToken*)>;

    /// One side's run as the swap pipeline keeps it.
    struct MyScanResult {
        std::vector<AbstractToken*> set;
        int Shape = 0;  // M3Scanner::ScanShape
    };

    M3Core();
    ~M3Core() override;

    /// The scene's core: the one that woke last and still lives, else the first found in the scene.
    static M3Core* Instance();

    // ---- fields, in declared order -----------------------------------------------------------------
    std::string puzzleName;
    int colors = 5;
    int maxRainbowValue = 5;
    int maxSteps = 10;
    int maxTime = 0;
    bool skipFinalAnimation = false;
    std::vector<std::shared_ptr<PuzzleTargetInst>> targets;
    std::shared_ptr<Quorvane::Match3::IStandaloneSettings> StandaloneSettings;
    bool allowLongTweens = false;
    bool allowChecks = true;
    bool allowMatch3 = true;
    bool loadColors = false;
    bool showLocks = false;
    Platform::EaseKind easeFunction{};
    Platform::EaseKind diagEaseFunction{};
    float simulationDurationPerCell = 1.0f;
    bool hideFloadingText = false;
    OrderedSet<GridPoint> AllowedPoints;
    std::vector<std::function<void()>> OnDownListeners;
    bool disableWaitingForShake = false;
    Platform::Ref<AbstractToken> selected;
    Platform::Ref<Quorvane::Match3::PiggyBankController> PiggyBankController;
    std::shared_ptr<Quorvane::Match3::M3StartBoosters> _startBoosters;
    Platform::OrderedMap<TokenColor, int> _colorWeights;
    int currentStep = 0;
    float currentTime = 0.0f;
    int currentRainbowValue = 0;
    std::shared_ptr<Quorvane::Match3::PuzzleValues> puzzleValues;
    bool isTimeRunning = false;
    bool CanShowOutOfMovesView = true;
    Platform::OrderedMap<std::string, int> Collectables;
    int _eggCounter = 0;
    OrderedSet<IActivatableMechanic*> ReadyToActivateTokens;
    Platform::Ref<Quorvane::Match3::Control::ControlBehaviour> control;
    std::shared_ptr<NewPuzzleJson> _puzzle;
    Platform::Ref<Quorvane::Match3::Board> board;
    Platform::Ref<Quorvane::Match3::Control::ShuffleHandler> shuffleHandler;
    Platform::Ref<Quorvane::Match3::ISwapTokensHandler> swapTokensHandler;
    Platform::Ref<Quorvane::Match3::Control::PopTokensHandler> popTokensHandler;
    std::shared_ptr<Quorvane::Match3::IDebugHelper> debugHelper;
    Quorvane::Match3::IEditorSelection* editorSelectionHandler = nullptr;  // the editor's, set while it lives
    Platform::Ref<Quorvane::Match3::M3Gravity> Gravity;
    Platform::Ref<M3Pool> Pool;
    std::shared_ptr<M3Scanner> _scanner;
    Quorvane::Match3::IM3UIController* _uiController = nullptr;
    Quorvane::Match3::IAudioHandler* _audioHandler = nullptr;
    Quorvane::Match3::IGoalsPanel* _uiTargets = nullptr;
    std::shared_ptr<Quorvane::Match3::ILocalizationProvider> _localizationProvider;
    Platform::Ref<Quorvane::Match3::M3SoundController> _soundController;
    std::shared_ptr<NewPuzzleJson> _part2Json;
    std::shared_ptr<NewPuzzleJson> _basePuzzleJson;
    std::shared_ptr<Quorvane::Match3::NPartCoreHandler> NPartCoreHandler;
    Quorvane::Match3::JsonMechanicMap Mechanics;
    std::vector<GridPoint> neighbourDirections;
    OrderedSet<AbstractToken*> goingToJump;
    OrderedSet<AbstractToken*> GoingToPopAttempt;
    std::shared_ptr<Quorvane::Match3::ICustomUITuner> CustomUITuner;
    bool autoPlay = false;
    bool ZenMode = false;
    Quorvane::Match3::IPuzzleTargetHandler* puzzleTargetHandler = nullptr;

    // ---- properties --------------------------------------------------------------------------------
    const std::shared_ptr<NewPuzzleJson>& Puzzle() const { return _puzzle; }
    void SetPuzzle(std::shared_ptr<NewPuzzleJson> value) { _puzzle = std::move(value); }
    M3Scanner* Scanner() const { return _scanner.get(); }
    void SetScanner(std::shared_ptr<M3Scanner> value) { _scanner = std::move(value); }
    Quorvane::Match3::IM3UIController* UIController() const { return _uiController; }
    void SetUIController(Quorvane::Match3::IM3UIController* value) { _uiController = value; }
    Quorvane::Match3::IAudioHandler* AudioHandler() const { return _audioHandler; }
    void SetAudioHandler(Quorvane::Match3::IAudioHandler* value) { _audioHandler = value; }
    Quorvane::Match3::IGoalsPanel* UITargets() const { return _uiTargets; }
    void SetUITargets(Quorvane::Match3::IGoalsPanel* value) { _uiTargets = value; }
    Quorvane::Match3::ILocalizationProvider* LocalizationProvider() const { return _localizationProvider.get(); }
    void SetLocalizationProvider(std::shared_ptr<Quorvane::Match3::ILocalizationProvider> value) {
        _localizationProvider = std::move(value);
    }
    Quorvane::Match3::M3SoundController* SoundController() const { return _soundController.Get(); }
    void SetSoundController(Quorvane::Match3::M3SoundController* value);
    Quorvane::Match3::PuzzleValues* PuzzleValues() const { return puzzleValues.get(); }
    void SetPuzzleValues(std::shared_ptr<Quorvane::Match3::PuzzleValues> value) { puzzleValues = std::move(value); }
    const std::shared_ptr<NewPuzzleJson>& Part2Json() const { return _part2Json; }
    void SetPart2Json(std::shared_ptr<NewPuzzleJson> value) { _part2Json = std::move(value); }
    const std::shared_ptr<NewPuzzleJson>& BasePuzzleJson() const { return _basePuzzleJson; }
    void SetBasePuzzleJson(std::shared_ptr<NewPuzzleJson> value) { _basePuzzleJson = std::move(value); }
    int EggCounter() const { return _eggCounter; }
    void SetEggCounter(int value) { _eggCounter = value; }
    Quorvane::Match3::IEditorSelection* EditorSelectionHandler() const { return editorSelectionHandler; }
    /// The control component seen as the board mode's rules; none without a component,
    /// std::bad_cast when the component is not an IControl.
    Quorvane::Match3::Control::IControl* Control() const;
    Quorvane::Match3::Board* Board() const { return board.Get(); }
    // Forwarded from the board; empty values without one.
    const Platform::BoardLayout& map() const;
    const Platform::OrderedMap<GridPoint, Quorvane::Match3::CellController*>& Cells() const;
    const Platform::OrderedMap<GridPoint, AbstractToken*>& Tokens() const;
    Platform::PointGrid<Quorvane::Match3::CellController*>* rectGrid() const;
    const OrderedSet<GridPoint>& HiddenCells() const;
    const OrderedSet<AbstractToken*>& movingTokens() const;
    int Side() const;
    /// Pointer position on the board's plane and the cell under it.
    Platform::Vec3 GetWorldPosition() const;
    GridPoint MousePoint() const;

    // ---- set-up ------------------------------------------------------------------------------------
    void Init(const std::vector<std::string>& boosters);
    void SetBoosters(const std::vector<std::string>& boosters);

    // ---- moves -------------------------------------------------------------------------------------
    void IncStep();
    void IncStepImpl();
    void UpdateStepsView();
    void NextMove();
    void StopAllHints();
    void OnRestart();
    Platform::Vec3 GetStepsTarget() const;

    // ---- selection and touch -----------------------------------------------------------------------
    void Select(GridPoint point);
    void ClearSelection();
    bool IsAllowedPoint(GridPoint point) const;
    void CallOnDownEvent();
    OrderedSet<AbstractToken*> GetBombReadyTokensByPoints(const std::vector<GridPoint>& points) const;

    // ---- colours and weights -----------------------------------------------------------------------
    int GetColorWeight(TokenColor color) const;
    void SetColorWeight(TokenColor color, int weight);
    int GetTokenWeight(std::string_view tokenName) const;

    // ---- puzzle-wide mechanic settings -------------------------------------------------------------
    void AddJsonMechanic(const std::string& key, std::shared_ptr<JsonMechanic> mechanic);
    int GetMechanicValue(std::string_view key, std::string_view valueKey) const;
    template <class T>
    int GetMechanicValue(std::string_view valueKey) const {
        return GetMechanicValue(T::StaticType().name, valueKey);
    }

    // ---- goals -------------------------------------------------------------------------------------
    void SetTargetsText();
    void UpdateTargetsView();
    static void UpdateTarget(PuzzleTargetType type, bool allowAddNew, bool allowRemove,
                             bool canChangeCollectableNumber);
    static void RemoveEmptyTargets();

    // ---- level name --------------------------------------------------------------------------------
    int GetLevelNumber() const;
    std::string GetLevelLabel() const;

    // ---- start boosters ----------------------------------------------------------------------------
    void AddBooster(std::string_view key);
    void AddBoosterByName(std::string_view tokenName);

    // ---- diagnostics -------------------------------------------------------------------------------
    static void printToken(std::string_view msg, const AbstractToken* token);

    // ---- loading and clearing ----------------------------------------------------------------------
    /// Where a puzzle's second part or base comes from: the shipped level named after it, or nowhere (a document
    /// opened from a file stands alone, whatever its name).
    enum class PartLookup { ByName, None };
    void LoadPuzzle(const std::string& name, std::shared_ptr<NewPuzzleJson> document,
                    PartLookup parts = PartLookup::ByName);
    PartLookup Parts() const { return _partLookup; }
    void Clear();
    static void ClearNodes();
    void UpdateColorWeights(bool removeColors);
    void WaterfallTokensFill(const NewPuzzleJson& document);
    // The running part's own moves and goals go into the document (a two-part level runs both parts' together).
    std::shared_ptr<NewPuzzleJson> GetNewPuzzleJson() const;
    void Rebuild();
    void SetDummyValues();
    static void OnVisualBordersUpdate();
    static void OnPuzzleLoaded();

    // ---- fixed step and activation queue -----------------------------------------------------------
    void StopTime() { isTimeRunning = false; }
    void RemoveFromJumping(AbstractToken* token);
    bool IsOutOfActions() const;
    bool IsWin() const;
    void MarkPuzzleComplete();
    void TryActivateTokens();
    void TryAddRainbowTokens();
    void AddRainbowToken();
    std::vector<AbstractToken*> GetTokensForBonusPosition(bool mustHaveInteractiveNeighbours, bool allowFixedColorCells,
                                                          bool allowRainbowNeighbours) const;
    int CountInteractiveNeighbours(AbstractToken* token, bool allowRainbowNeighbours) const;
    void FastDetonations();
    void Update_Jump();
    /// The fixed-step and frame work, also callable directly by tests and tools.
    void DoFixedStep();
    void AdvanceClock(float deltaSeconds);

    // ---- events ------------------------------------------------------------------------------------
    // Handlers run in subscription order on the main thread and may subscribe or unsubscribe while a raise runs.
    /// A player's move has finished popping ("VOID"); cascades raise nothing. The once-per-move mechanics listen.
    static Platform::Event<const std::string&> MoveCompletedEvent;
    /// Gravity put a refill token above the top row (kind name, token).
    Platform::Event<const std::string&, AbstractToken*> TopTokenAddedEvent;
    /// The display changed a puzzle-wide mechanic value.
    Platform::Event<const std::string&, std::shared_ptr<JsonMechanic>> MechanicChangedEvent;
    /// Mechanics gained or lost an entry.
    static Platform::Event<> MechanicListChangedEvent;
    /// A coloured token reached its pop step.
    static Platform::Event<AbstractToken*> ColorTokenPoppedEvent;
    /// The editor changed the colour count.
    Platform::Event<> ChangedNumbersOfColorsInEditor;
    /// An editor action changed the level (the unsaved mark).
    static Platform::Event<> MarkEditorDirtyEvent;
    /// SetBoosters got at least one booster.
    static Platform::Event<> UsedAnyStartBoosterEvent;
    /// The last step of a load, after the control's OnPuzzleLoaded and the start boosters.
    static Platform::Event<> PuzzleLoadedEvent;
    /// An editor command removed or restored a cell.
    static Platform::Event<> CellAmountChangedEvent;
    /// Every fixed step with a board, after the activation queue.
    static Platform::Event<> FixedUpdateInitEvent;
    /// A fixed step with a settled board (nothing moving, queued or pending), after the rainbow bonus.
    static Platform::Event<> FixedUpdateEvent;
    /// Asked for an id per swap; the last answer counts, the empty text when nobody answers.
    static Platform::Event<std::string&> GenerateSwapIdEvent;
    /// A swap was accepted and its pops started (the two tokens, points already exchanged); a double-tapped bomb comes
    /// as both.
    static Platform::Event<AbstractToken*, AbstractToken*> SwapCompleteEvent;
    /// A move was counted.
    static Platform::Event<> IncStepEvent;
    /// During a load, after the empty cells are filled and before the tokens' borders redraw.
    static Platform::Event<> VisualBordersUpdateEvent;
    /// Nothing raises it: subscribers are never called (kept for the listeners that hold a subscription).
    Platform::Event<> ClearEvent;

    // Raisers.
    static void OnMoveCompleted(const std::string& text = "VOID");
    void OnTopTokenAdded(const std::string& kind, AbstractToken* token);
    void OnMechanicChanged(const std::string& key, std::shared_ptr<JsonMechanic> mechanic);
    static void OnMechanicListChanged();
    static void OnColorTokenPopped(AbstractToken* token);
    void OnChangedNumbersOfColorsInEditor();
    static void MarkEditorDirty();
    static void OnCellAmountChangedEvent();
    static std::string OnGenerateSwapId();
    static void OnSwapComplete(AbstractToken* a, AbstractToken* b);

    /// Drops every listener of the static events (between tests and scene loads).
    static void ClearStaticEvents();

    /// Run by Clear before the board clears, to forget a running reshuffle presentation; the controls set it when
    /// they wire a board scene (WireBoardScene). None before.
    static inline std::function<void()> ClearReshufflePresentation;

    /// The application's editor-or-device flag (the editor keeps the scene's speed and allows checks on Clear).
    static bool IsEditor();
    static void SetEditor(bool editor);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A lesson's object lies under "HowToTutorials" until the next clear.
    bool HowToTutorialStarted() const;
    friend class Quorvane::Match3::IActivatableMechanic;
    static M3Core* s_instance;

    // Takes the other part's moves and goals out of a document of the live two-part puzzle.
    void WriteOwnPart(NewPuzzleJson& document) const;
    /// The load itself; LoadPuzzle puts the previous puzzle back when it throws.
    void LoadPuzzleSteps(const std::string& name, std::shared_ptr<NewPuzzleJson> document, PartLookup parts);

    PartLookup _partLookup = PartLookup::ByName;

    // Control()'s cast, kept for the component it was made for (its anchor held, so no later object can take
    // its place): the steps ask for the rules many times a frame.
    mutable std::shared_ptr<Platform::LifeAnchor> _rulesAnchor;
    mutable const Quorvane::Match3::Control::ControlBehaviour* _rulesOf = nullptr;
    mutable Quorvane::Match3::Control::IControl* _rules = nullptr;
};
