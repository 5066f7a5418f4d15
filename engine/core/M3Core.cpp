// Puzzle state and settings of the core: wiring, moves, selection, weights, mechanic settings, goals, events.
#include "engine/core/M3Core.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/IControl.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/ISwapTokensHandler.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/M3StartBoosters.h"
#include "engine/core/NPartCoreHandler.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/app/AppHost.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

using namespace Quorvane::Match3;

// ---- static events ---------------------------------------------------------------------------------------
Platform::Event<const std::string&> M3Core::MoveCompletedEvent;
// Static events outlive any single core, so listeners stay attached from one core to the next
// until ClearStaticEvents drops them.
Platform::Event<> M3Core::MechanicListChangedEvent;
Platform::Event<AbstractToken*> M3Core::ColorTokenPoppedEvent;
Platform::Event<> M3Core::MarkEditorDirtyEvent;
Platform::Event<> M3Core::UsedAnyStartBoosterEvent;
Platform::Event<> M3Core::PuzzleLoadedEvent;
Platform::Event<> M3Core::CellAmountChangedEvent;
Platform::Event<> M3Core::FixedUpdateInitEvent;
Platform::Event<> M3Core::FixedUpdateEvent;
// Carries a non-const reference so that a listener can write the answer into it; OnGenerateSwapId
// hands that string back.
Platform::Event<std::string&> M3Core::GenerateSwapIdEvent;
Platform::Event<AbstractToken*, AbstractToken*> M3Core::SwapCompleteEvent;
Platform::Event<> M3Core::IncStepEvent;
Platform::Event<> M3Core::VisualBordersUpdateEvent;

// Set in Awake. OnDestroy and the destructor clear it only while it still points to their own
// core, so the end of an old core does not unregister a newer one.
M3Core* M3Core::s_instance = nullptr;

namespace {
// The colour order of a level: a level with n colours uses the first n.
const TokenColor kColorOrder[] = {TokenColor::Blue, TokenColor::Green,  TokenColor::Purple,
                                  TokenColor::Red,  TokenColor::Yellow, TokenColor::Orange};
}  // namespace

// Entries that die leave the queue, so the fixed step never activates a destroyed piece.
IActivatableMechanic::~IActivatableMechanic() {
    // Reads s_instance directly, since Instance() could start a scene search from inside a
    // destructor. Without a core there is no queue to leave.
    if (M3Core* core = M3Core::s_instance) core->ReadyToActivateTokens.Remove(this);
}

bool M3Core::IsEditor() {
    return Platform::AppHost::IsEditor();
}
void M3Core::SetEditor(bool editor) {
    Platform::AppHost::SetEditor(editor);
}

// Puts real objects behind the puzzle, the values and the helpers, so code that runs before a
// level loads does not meet null there. The six colours start at 100 each, equal until
// SetColorWeight changes one.
M3Core::M3Core() {
    for (TokenColor c : kColorOrder) _colorWeights[c] = 100;
    puzzleValues = std::make_shared<Quorvane::Match3::PuzzleValues>();
    _puzzle = std::make_shared<NewPuzzleJson>();
    debugHelper = std::make_shared<NullDebugHelper>();
    neighbourDirections = {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    CustomUITuner = std::make_shared<NonEditorCustomUITuner>();
}

M3Core::~M3Core() {
    if (s_instance == this) s_instance = nullptr;
}

// Before Awake has set s_instance, this searches the scene, and the find is not stored, so each
// such call searches again. The result can be null, which callers have to check.
M3Core* M3Core::Instance() {
    if (s_instance) return s_instance;
    if (!Platform::Engine::Exists()) return nullptr;
    return Platform::Engine::Instance().FindObjectOfType<M3Core>(true);
}

void M3Core::Awake() {
    s_instance = this;
    // The editor helper replaces the default only when one was made, so debugHelper does not
    // become null here.
    if (IsEditor())
        if (auto editorHelper = MakeEditorDebugHelper()) debugHelper = std::move(editorHelper);
}

void M3Core::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void M3Core::FixedUpdate() {
    DoFixedStep();
}

void M3Core::Update() {
    AdvanceClock(Platform::FrameClock::DeltaTime());
}

void M3Core::SetSoundController(M3SoundController* value) {
    _soundController = value;
}

// Finds the IControl side of the control behaviour and remembers the cast for later calls. Gives
// null without a behaviour and throws std::bad_cast when the behaviour does not implement
// IControl.
Control::IControl* M3Core::Control() const {
    Control::ControlBehaviour* behaviour = control.Get();
    if (!behaviour) return nullptr;
    // The address alone could match a new object placed where a destroyed one stood, and _rules
    // would then be stale, so the anchor has to match as well.
    if (behaviour == _rulesOf && control.AnchorPtr() == _rulesAnchor) return _rules;
    auto* rules = dynamic_cast<Control::IControl*>(behaviour);
    if (!rules) throw std::bad_cast();
    _rulesAnchor = control.AnchorPtr();
    _rulesOf = behaviour;
    _rules = rules;
    return rules;
}

// Gives the zero vector when no engine exists. Without a board or a root the pointer is projected
// onto the plane z = 0.
Platform::Vec3 M3Core::GetWorldPosition() const {
    if (!Platform::Engine::Exists()) return {};
    const Platform::Vec2 screen = Platform::Engine::Instance().GetInput().MousePosition();
    // The pointer meets the board on the plane of the board root's object.
    const auto* b = Board();
    const float z = b && b->root ? b->root->Node().Position().z : 0.0f;
    return Platform::ViewCamera::Main().ScreenToWorld(screen, z);
}

// Goes from screen to world, then into the root's local space, then to a grid point. The middle
// step makes the result follow a board root that is moved, turned or scaled. Without a root the
// world position is used directly, and without a board the default point comes back.
Platform::GridPoint M3Core::MousePoint() const {
    auto* b = Board();
    if (!b) return {};
    Platform::Vec3 local = GetWorldPosition();
    if (b->root) local = b->root->Node().InverseTransformPoint(local);
    return b->map.WorldToGrid(Platform::Vec2{local.x, local.y});
}

// This and the other accessors that return references hand out one shared empty object when there
// is no board, so callers can loop without a null check. With a board, the reference is to the
// board's own data and must not be kept after the board is gone.
const Platform::BoardLayout& M3Core::map() const {
    static const Platform::BoardLayout none;
    return board ? board->map : none;
}

const Platform::OrderedMap<Platform::GridPoint, CellController*>& M3Core::Cells() const {
    static const Platform::OrderedMap<GridPoint, CellController*> none;
    return board ? board->Cells() : none;
}

const Platform::OrderedMap<Platform::GridPoint, AbstractToken*>& M3Core::Tokens() const {
    static const Platform::OrderedMap<GridPoint, AbstractToken*> none;
    return board ? board->Tokens() : none;
}

// Unlike the reference accessors, this one can return null, either without a board or when the
// board holds no grid. The raw pointer passes no ownership.
Platform::PointGrid<CellController*>* M3Core::rectGrid() const {
    return board ? board->rectGrid.get() : nullptr;
}

const M3Core::OrderedSet<Platform::GridPoint>& M3Core::HiddenCells() const {
    static const OrderedSet<GridPoint> none;
    return board ? board->HiddenCells : none;
}

const M3Core::OrderedSet<AbstractToken*>& M3Core::movingTokens() const {
    static const OrderedSet<AbstractToken*> none;
    return board ? board->movingTokens : none;
}

int M3Core::Side() const {
    return board ? board->cellSide : 0;
}

// ---- set-up -------------------------------------------------------------------------------------------
void M3Core::Init(const std::vector<std::string>& boosters) {
    SetBoosters(boosters);
}

void M3Core::SetBoosters(const std::vector<std::string>& boosters) {
    // Raised before _startBoosters is replaced, so a listener that reads it still sees the
    // previous set. An empty list raises nothing but still installs a new set.
    if (!boosters.empty()) UsedAnyStartBoosterEvent.Raise();
    _startBoosters = std::make_shared<M3StartBoosters>(boosters);
}

// ---- moves --------------------------------------------------------------------------------------------
void M3Core::IncStep() {
    // A completed puzzle counts no further moves. Otherwise auto-play counts every step, even when
    // out of actions, while normal play counts only as long as actions remain.
    if (puzzleValues && puzzleValues->IsComplete) return;
    if (autoPlay || !IsOutOfActions()) IncStepImpl();
}

// The counter goes up first, so the display, the control and the event's listeners, called in that
// order, all read the new currentStep.
void M3Core::IncStepImpl() {
    ++currentStep;
    UpdateStepsView();
    if (auto* c = Control()) c->OnIncStep();
    IncStepEvent.Raise();
}

void M3Core::UpdateStepsView() {
    if (_uiController) _uiController->SetSteps(currentStep, maxSteps);
    // Allows the out-of-moves view again while moves remain: with maxSteps 20, step 19 sets the
    // flag and step 20 leaves it as it was. This method does not clear it.
    if (currentStep < maxSteps) CanShowOutOfMovesView = true;
}

void M3Core::NextMove() {
    if (auto* c = Control()) c->NextMove();
}

void M3Core::StopAllHints() {
    if (auto* c = Control()) {
        c->StopHintAnimation();
        c->StopWaitingForHint();
    }
}

void M3Core::OnRestart() {
    if (NPartCoreHandler) NPartCoreHandler->OnRestart();
}

Platform::Vec3 M3Core::GetStepsTarget() const {
    if (!_uiController) return {};
    Platform::SceneNode* node = _uiController->GetStepsTarget();
    return node ? node->Position() : Platform::Vec3{};
}

// ---- selection and touch ------------------------------------------------------------------------------
void M3Core::Select(GridPoint point) {
    // With a token selected, a tap on an interactive side neighbour asks for a swap, and a tap on
    // any other interactive token moves the selection there. A tap on a point without an
    // interactive token changes nothing, so the selection stays.
    auto* b = Board();
    if (!b) return;
    AbstractToken* token = b->GetInteractiveToken(point);
    if (token && selected) {
        const GridPoint offset = point - selected->Point;
        // True for exactly one step along one axis. From (3,4), a tap on (3,5) gives the offset
        // (0,1) and passes, while (4,5) gives (1,1) and fails. A tap on the selected token gives
        // (0,0), so it is simply selected again.
        const bool sideBySide = (offset.x == 0 && (offset.y == 1 || offset.y == -1)) ||
                                (offset.y == 0 && (offset.x == 1 || offset.x == -1));
        if (sideBySide) {
            // The return that follows applies with or without a handler, so a neighbour tap does
            // not move the selection.
            if (auto* swap = swapTokensHandler.Get()) swap->SwapTokens(selected->Point, point);
            return;
        }
    }
    if (token) {
        // Has to come before the marking: when the tapped token is the one already selected, the
        // reverse order would leave it unmarked and unselected.
        ClearSelection();
        token->SetIsSelected(true);
        selected = token;
    }
}

void M3Core::ClearSelection() {
    if (AbstractToken* token = selected.Get()) token->SetIsSelected(false);
    selected.Reset();
}

bool M3Core::IsAllowedPoint(GridPoint point) const {
    // An empty set means no restriction, not that nothing is allowed. Adding a single point
    // therefore shuts out all the others.
    return AllowedPoints.Empty() || AllowedPoints.Contains(point);
}

void M3Core::CallOnDownEvent() {
    // Loops over a copy, because a listener may add or remove listeners while it runs, which could
    // invalidate a loop over the original. Such changes count from the next call; a listener
    // removed midway is still called this time.
    const auto listeners = OnDownListeners;
    for (const auto& listener : listeners)
        if (listener) listener();
}

// Narrows the points of a blast to the tokens it may take, in the order of the points. The result
// is a set, so a token reached through several points appears once.
M3Core::OrderedSet<AbstractToken*> M3Core::GetBombReadyTokensByPoints(const std::vector<GridPoint>& points) const {
    OrderedSet<AbstractToken*> result;
    auto* b = Board();
    if (!b) return result;
    for (const GridPoint& p : points) {
        AbstractToken* token = b->GetToken(p);
        if (!token) continue;
        // Only tokens that implement IBombLockable can be locked; for the others the cast gives
        // null and the check is passed over.
        if (auto* lockable = dynamic_cast<Control::IBombLockable*>(token); lockable && lockable->IsBombLocked())
            continue;
        if (token->IsMoving()) continue;
        if (token->TypeName() == "EmptyToken") continue;
        // Immunity counts only while the token is free. An immune token that is not free is still
        // collected.
        if (token->IsFree() && token->IsImmuneToBombs()) continue;
        result.Add(token);
    }
    return result;
}

// ---- colours and weights ------------------------------------------------------------------------------
int M3Core::GetColorWeight(TokenColor color) const {
    // A colour without an entry weighs 0.
    auto it = _colorWeights.find(color);
    return it == _colorWeights.end() ? 0 : it->second;
}

void M3Core::SetColorWeight(TokenColor color, int weight) {
    _colorWeights[color] = weight;
}

int M3Core::GetTokenWeight(std::string_view tokenName) const {
    // The simple token has no settings entry; its weight grows with the number of colours. Five
    // colours give 50, so a kind with tFreq 10 stands at 10 against 50.
    if (tokenName == "SimpleToken") return colors * 10;
    auto it = Mechanics.find(std::string(tokenName));
    // A kind the level has no settings for weighs 0.
    if (it == Mechanics.end() || !it->second) return 0;
    const JsonIntMap& values = it->second->Values;
    auto maxIt = values.find("maxOnField");
    const int maxOnField = maxIt == values.end() ? 0 : maxIt->second;
    // A missing or zero maxOnField means no cap. With a cap of 3, two tokens of the kind on the
    // board still give tFreq, and a third brings the weight to 0. Without a board the count stays
    // 0 and the cap does not apply.
    if (maxOnField > 0) {
        int count = 0;
        if (auto* b = Board())
            for (const auto& [point, token] : b->Tokens())
                if (token && token->TypeName() == tokenName) ++count;
        if (count >= maxOnField) return 0;
    }
    auto freqIt = values.find("tFreq");
    return freqIt == values.end() ? 0 : freqIt->second;
}

// ---- puzzle-wide mechanic settings --------------------------------------------------------------------
void M3Core::AddJsonMechanic(const std::string& key, std::shared_ptr<JsonMechanic> mechanic) {
    // The first entry under a key stays; a repeat is dropped without raising events. A new entry
    // is stored before the events and the weight update, so both already find it.
    if (Mechanics.contains(key)) return;
    Mechanics[key] = std::move(mechanic);
    MarkEditorDirty();
    OnMechanicListChanged();
    M3Gravity::UpdateTokenWeights();
}

// A missing mechanic, a null entry and a missing value all give 0, the same as a stored 0, so 0
// has to work as the default for each setting.
int M3Core::GetMechanicValue(std::string_view key, std::string_view valueKey) const {
    auto it = Mechanics.find(std::string(key));
    if (it == Mechanics.end() || !it->second) return 0;
    auto v = it->second->Values.find(std::string(valueKey));
    return v == it->second->Values.end() ? 0 : v->second;
}

// ---- goals --------------------------------------------------------------------------------------------
void M3Core::SetTargetsText() {
    if (_uiController) _uiController->SetTargetText(targets);
}

void M3Core::UpdateTarget(PuzzleTargetType type, bool allowAddNew, bool allowRemove, bool canChangeCollectableNumber) {
    // Recounts one goal kind, then brings the goal list, the goal's amount and the display in line
    // with the count. It works on the core from Instance() and does nothing without one.
    M3Core* core = Instance();
    if (!core) return;
    // Runs before the search, so a goal that has dropped to nothing is no longer found below and
    // counts as new.
    if (allowRemove) RemoveEmptyTargets();

    std::shared_ptr<PuzzleTargetInst> goal;
    for (const auto& t : core->targets)
        if (t && t->Type() == type) {
            goal = t;
            break;
        }
    const bool inList = goal != nullptr;
    // This goal serves only as a counter until it is pushed into the list. If the total stays 0,
    // it is let go when the method ends.
    if (!goal) goal = PuzzleTargetInst::NewByType(type);

    int n = goal->CountTargets();
    if (goal->IsOneValueTargetType() && core->_puzzle)
        for (auto& record : core->_puzzle->targets)
            if (record.type == type) {
                // Stored before the amount from _part2Json is added, so the record keeps the
                // board's own count. With 8 on the board and 5 in _part2Json, the record gets 8
                // and the goal 13.
                record.amount = n;
                break;
            }
    if (core->_part2Json)
        for (const auto& record : core->_part2Json->targets)
            if (record.type == type) {
                n += record.amount;
                break;
            }
    if (n > 0 && !inList) {
        // Leaves before the display is refreshed, but an amount already written to the puzzle
        // record stays.
        if (!allowAddNew) return;
        core->targets.push_back(goal);
    }
    // With canChangeCollectableNumber set, the amount can only grow: at 10, a count of 7 leaves 10
    // and a count of 12 makes it 12. Without it, the count is taken as it is, also downwards.
    if (!canChangeCollectableNumber || goal->amount < n) goal->amount = n;
    // Nothing ever counts a board-driven goal, so the recount that takes its amount to 0 runs the win test.
    if (goal->IsOneValueTargetType())
        core->UpdateTargetsView();
    else if (core->_uiController)
        core->_uiController->SetTargetText(core->targets);
}

void M3Core::RemoveEmptyTargets() {
    // Builds a new list, so the remaining goals keep their order and null entries drop out. A
    // fresh CountTargets decides, not the stored amount.
    M3Core* core = Instance();
    if (!core) return;
    std::vector<std::shared_ptr<PuzzleTargetInst>> kept;
    for (const auto& t : core->targets)
        if (t && t->CountTargets() > 0) kept.push_back(t);
    core->targets = std::move(kept);
    if (core->_uiController) core->_uiController->SetTargetText(core->targets);
}

// ---- level name ---------------------------------------------------------------------------------------
int M3Core::GetLevelNumber() const {
    // Reads the text between the first dash and the next one, or the end: "level-12-b" gives 12.
    // The whole piece has to be a number that fits an int, so "level", "level-" and "level-12a"
    // throw std::invalid_argument.
    const auto dash = puzzleName.find('-');
    if (dash == std::string::npos) throw std::invalid_argument("puzzleName: no number after \"-\" in " + puzzleName);
    const auto rest = std::string_view(puzzleName).substr(dash + 1);
    const auto piece = rest.substr(0, rest.find('-'));
    int number = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // from_chars stops quietly at the first character it cannot use, so comparing ptr with the end
    // is what rejects "12a".
    if (ec != std::errc() || ptr != piece.data() + piece.size() || piece.empty())
        throw std::invalid_argument("puzzleName: no number after \"-\" in " + puzzleName);
    return number;
}

std::string M3Core::GetLevelLabel() const {
    // Pads to five digits: 42 becomes "00042", while 123456 keeps all six. A name that
    // GetLevelNumber rejects throws from here too.
    const int number = GetLevelNumber();
    char buffer[24];
    if (number < 0)
        std::snprintf(buffer, sizeof buffer, "-%05d", -number);
    else
        std::snprintf(buffer, sizeof buffer, "%05d", number);
    return buffer;
}

// ---- start boosters -----------------------------------------------------------------------------------
void M3Core::AddBooster(std::string_view key) {
    // Has no effect until SetBoosters has created the set.
    if (_startBoosters) _startBoosters->AddBooster(key);
}

void M3Core::AddBoosterByName(std::string_view tokenName) {
    if (_startBoosters) _startBoosters->AddBoosterByName(tokenName);
}

// ---- diagnostics --------------------------------------------------------------------------------------
void M3Core::printToken(std::string_view msg, const AbstractToken* token) {
    // The kind name follows msg with no separator, so the caller supplies any space. A null token
    // logs msg alone.
    std::string text(msg);
    if (token) {
        text += std::string(token->TypeName());
        text += " ID: " + std::to_string(token->id);
        text += " GO.name: " + token->Object().Name();
    }
    Platform::Log::Info(text);
}

// ---- raisers ------------------------------------------------------------------------------------------
void M3Core::OnMoveCompleted(const std::string& text) {
    MoveCompletedEvent.Raise(text);
}
void M3Core::OnTopTokenAdded(const std::string& kind, AbstractToken* token) {
    TopTokenAddedEvent.Raise(kind, token);
}
void M3Core::OnMechanicChanged(const std::string& key, std::shared_ptr<JsonMechanic> mechanic) {
    MechanicChangedEvent.Raise(key, std::move(mechanic));
}
void M3Core::OnMechanicListChanged() {
    MechanicListChangedEvent.Raise();
}
void M3Core::OnColorTokenPopped(AbstractToken* token) {
    ColorTokenPoppedEvent.Raise(token);
}
void M3Core::OnChangedNumbersOfColorsInEditor() {
    ChangedNumbersOfColorsInEditor.Raise();
}
void M3Core::MarkEditorDirty() {
    MarkEditorDirtyEvent.Raise();
}
void M3Core::OnCellAmountChangedEvent() {
    CellAmountChangedEvent.Raise();
}
std::string M3Core::OnGenerateSwapId() {
    // Stays empty when no listener answers; with several listeners, each sees and can overwrite
    // what the one before wrote.
    std::string id;
    GenerateSwapIdEvent.Raise(id);
    return id;
}
void M3Core::OnSwapComplete(AbstractToken* a, AbstractToken* b) {
    SwapCompleteEvent.Raise(a, b);
}

void M3Core::ClearStaticEvents() {
    // Has to name each static event defined at the top of the file; one left out would keep
    // calling listeners whose owners may already be gone.
    MoveCompletedEvent.Clear();
    MechanicListChangedEvent.Clear();
    ColorTokenPoppedEvent.Clear();
    MarkEditorDirtyEvent.Clear();
    UsedAnyStartBoosterEvent.Clear();
    PuzzleLoadedEvent.Clear();
    CellAmountChangedEvent.Clear();
    FixedUpdateInitEvent.Clear();
    FixedUpdateEvent.Clear();
    GenerateSwapIdEvent.Clear();
    SwapCompleteEvent.Clear();
    IncStepEvent.Clear();
    VisualBordersUpdateEvent.Clear();
}
