// The HUD's level-editing side: counter steps, goal amounts, the mechanics panel, the clipboard preview, the
// save rule of second parts and the goal selection of the goals panel.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/ResponsiveUIElements.h"
#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "engine/mechanics/CellMechanics.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

namespace {

constexpr Platform::GridPoint kOffBoard{99, 99};

// The goal of `collectable`'s kind that it fits, or none.
std::shared_ptr<PuzzleTargetInst> FindGoal(M3Core& core, ICollectableMechanic& collectable) {
    const PuzzleTargetType type = collectable.PuzzleTargetType();
    const auto* fit = dynamic_cast<const ICanFit*>(&collectable);
    for (const auto& goal : core.targets)
        if (goal && goal->Type() == type && (!fit || fit->FitWith(*goal))) return goal;
    return nullptr;
}

void RemoveGoal(M3Core& core, const std::shared_ptr<PuzzleTargetInst>& goal) {
    std::erase(core.targets, goal);
}

// Clears `Clipboard` and puts a behaviour-free copy of `obj` there, in front of the HUD.
void PlaceOnClipboard(Platform::SceneObject* clipboard, Platform::SceneObject& obj) {
    M3UIController::StripAllGameScripts(obj);
    obj.SetParent(clipboard, false);
    Platform::SceneNode& node = obj.Node();
    node.SetLocalRotationZ(0);
    node.SetLocalScale(Platform::Vec3(1, 1, 1));
    node.SetLocalPosition(Platform::Vec3(0, 0, -5));
}

void ClearEditorSelection() {
    if (IEditorSelection* selection = EditorSelection()) selection->ClearSelection();
}

// The change action of the picture's responsive element, read from a sleeping copy; none when it has none.
std::function<void(int)> ResponsiveActionOf(const Platform::ObjectTemplate* picture) {
    if (!picture || !*picture || !Platform::Engine::Exists()) return {};
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* holder = engine.CreateObject("ResponsivePictureHolder");
    holder->SetActive(false);
    std::function<void(int)> action;
    if (Platform::SceneObject* copy = engine.Instantiate(*picture, holder))
        if (auto* element = copy->GetComponentInChildren<IResponsiveUIElement>(true))
            action = element->GetChangeValueAction();
    engine.DestroyNow(holder);
    return action;
}

// The editing lists are set from the template's paths on first use (their kinds live with the editor).
template <class C>
C* EditingList(const M3UIController& hud, Platform::Ref<C>& ref, std::string_view key) {
    if (!ref)
        if (Platform::SceneObject* child = hud.ChildAt(key)) ref = Platform::Ref<C>(child->GetComponent<C>());
    return ref.Get();
}

}  // namespace

const std::map<std::string, std::string, std::less<>> M3UIController::rusTexts = {
    {"maxOnField", "Максимальное количество на поле"},
    {"tFreq", "Частота выпадения"},
    {"freq", "Частота выпадения"},
    {"allowEmpty", "Разрешить поглощать пустые клетки"},
    {"Bobbers", "Поплавки"},
    {"ConeToken", "Шишки"},
    {"DogTreatToken", "Вкусняшки"},
    {"Dirt", "Грязные фрукты"},
    {"BombMatch4", "Бомба 1"},
    {"BombMatch5", "Бомба 2"},
};

void M3UIController::MarkDirty() {
    M3UIController* hud = Instance();
    if (hud && hud->saveButton) hud->saveButton->SetActive(true);
}

// ---- counters ------------------------------------------------------------------------------------------------

void M3UIController::ChangeSteps(int value) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    core->maxSteps = std::clamp(core->maxSteps + value, 1, 999);
    SetSteps(core->currentStep, core->maxSteps);
    MarkDirty();
}

void M3UIController::ChangeColors(int value) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    const int most = static_cast<int>(AbstractColorToken::ColorList.size());
    core->colors = std::clamp(core->colors + value, 1, most);
    core->OnChangedNumbersOfColorsInEditor();
    UpdateColorsText();
    MarkDirty();
}

void M3UIController::ChangeColorBonus(int value) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    core->maxRainbowValue = std::clamp(core->maxRainbowValue + value, 1, 99);
    UpdateColorBonusText();
    MarkDirty();
}

void M3UIController::AddTime(int value) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    // Widened so that a large step cannot wrap past the limit.
    const long long sum = static_cast<long long>(core->maxTime) + value;
    core->maxTime = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    core->StopTime();
    UpdateTimeView();
    MarkDirty();
}

void M3UIController::ChangeW(int value) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    // The live board goes into the document first, so the rebuild keeps the edits.
    M3FileUtils::SavePuzzle(true);
    board->ChangeWidth(value);
    core->Rebuild();
    _responsiveWidthItem.UpdateValue();
    MarkDirty();
}

void M3UIController::ChangeH(int value) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    M3FileUtils::SavePuzzle(true);
    board->ChangeHeight(value);
    core->Rebuild();
    _responsiveHeightItem.UpdateValue();
    MarkDirty();
}

void M3UIController::ChangeUIItem(int value) {
    M3EditorUI::SelectableUIItem* selected = SelectedUIItem.Get();
    if (selected && selected->ChangeValue) selected->ChangeValue(value);
}

// ---- goals ---------------------------------------------------------------------------------------------------

void M3UIController::ChangeEggs(int value) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    std::shared_ptr<PuzzleTargetInst> goal;
    for (const auto& each : core->targets)
        if (each && each->Type() == PuzzleTargetType::Eggs) {
            goal = each;
            break;
        }
    if (!goal) {
        goal = PuzzleTargetInst::NewByType(PuzzleTargetType::Eggs);
        core->targets.push_back(goal);
    }
    goal->amount += value;
    if (goal->amount <= 0) RemoveGoal(*core, goal);
    core->UpdateTargetsView();
    MarkDirty();
}

void M3UIController::ChangeCollectableNumber(int value) {
    IEditorSelection* selection = EditorSelection();
    if (!selection) return;
    CellController* cell = selection->SelectedCell();
    if (cell) {
        auto* cover = cell->TryGetMechanicByType<TopCoverCellIntMechanic>();
        if (cover && cover->IntValue() > 0) {
            if (value > 0)
                cover->OnShiftPlus();
            else if (value < 0)
                cover->OnShiftMinus();
            MarkDirty();
            return;
        }
    }
    ICollectableMechanic* collectable = As<ICollectableMechanic>(selection->GetSelectedToken());
    if (!collectable && cell) collectable = cell->TryGetCollectableMechanic();
    if (!collectable) return;
    ChangeCollectableValue(collectable, value);
}

void M3UIController::ChangeCollectableValue(ICollectableMechanic* collectable, int value) {
    if (!collectable) return;
    M3Core* core = M3Core::Instance();
    if (!core) return;
    // A covered piece counts through its overlay (a crate counts crates, not the fruit inside).
    if (auto* token = dynamic_cast<AbstractToken*>(collectable); token && !token->IsFree())
        if (ICollectableMechanic* inner = token->TryGetCollectableMechanic()) collectable = inner;

    std::shared_ptr<PuzzleTargetInst> goal = FindGoal(*core, *collectable);
    if (!goal) {
        if (value <= 0) return;
        goal = PuzzleTargetInst::NewByType(collectable->PuzzleTargetType());
        if (const auto* fit = dynamic_cast<const ICanFit*>(collectable)) fit->SetUpTarget(*goal);
        core->targets.push_back(goal);
    }

    auto* updater = dynamic_cast<ICanUpdateTarget*>(collectable);
    if (!updater || updater->CanChangeCollectableNumber()) {
        int amount = goal->amount + value;
        if (value >= 0)
            if (const auto* clamped = dynamic_cast<const IClampedCollectable*>(collectable)) {
                const auto range = clamped->GetClampRange();
                amount = std::clamp(goal->amount + value, range[0], std::max(range[0], range[1]));
            }
        goal->amount = amount;
        if (goal->amount <= 0) RemoveGoal(*core, goal);
    } else {
        // A goal counted from the board: a minus drops it, and the piece recounts what is left.
        if (value < 0) RemoveGoal(*core, goal);
        updater->UpdateTarget();
    }
    core->UpdateTargetsView();
    MarkDirty();
}

bool M3UIController::CanSavePuzzle() {
    M3Core* core = M3Core::Instance();
    if (!core || !IsSecondPartName(core->puzzleName)) return true;
    std::vector<PuzzleTargetType> base;
    if (const auto& basePuzzle = core->BasePuzzleJson())
        for (const auto& record : basePuzzle->targets) base.push_back(record.type);
    std::vector<PuzzleTargetType> live;
    for (const auto& goal : core->targets)
        if (goal) live.push_back(goal->Type());
    const auto inBase = [&](PuzzleTargetType t) { return std::find(base.begin(), base.end(), t) != base.end(); };
    const bool all = std::all_of(live.begin(), live.end(), inBase);
    if (base.size() != 1) return all;
    const bool hasBaseKind = std::find(live.begin(), live.end(), base.front()) != live.end();
    return all || (hasBaseKind && live.size() == 2) || live.size() == 1;
}

// ---- mechanics panel -----------------------------------------------------------------------------------------

void M3UIController::UpdateMechanicsView() {
    M3EditorUI::MechanicViewItemsController* panel = EditingList(*this, mechanicViewItems, "mechanicViewItems");
    if (!panel) return;
    panel->Clear();
    M3Core* core = M3Core::Instance();
    if (!core) return;
    // A copy: a block's Remove changes the map.
    const JsonMechanicMap mechanics = core->Mechanics;
    for (const auto& [key, mechanic] : mechanics) {
        M3EditorUI::MechanicViewItemController* block = panel->AddOne();
        if (!block) continue;
        const Platform::ObjectTemplate picture = M3Templates::Instance().GetGOByMechanicName(key);
        SetPrettyPicture(block->Object(), &picture, 0.6f);
        block->SetTitle(GetRusText(key));
        if (mechanic && block->Items) {
            for (const auto& [valueKey, number] : mechanic->Values) {
                M3EditorUI::MechanicValueItemController* row = block->Items->AddOne();
                if (!row) continue;
                row->SetTitle(valueKey);
                row->SetValue(number);
                row->OnMore = [this, key = key, mechanic = mechanic, valueKey = valueKey] {
                    ChangeValue(key, mechanic, valueKey, +1);
                };
                row->OnLess = [this, key = key, mechanic = mechanic, valueKey = valueKey] {
                    ChangeValue(key, mechanic, valueKey, -1);
                };
            }
        }
        block->Remove = [this, key = key, mechanic = mechanic] {
            M3Core* live = M3Core::Instance();
            if (!live) return;
            live->Mechanics.erase(key);
            M3Gravity::UpdateTokenWeights();
            if (mechanic) mechanic->OnRemove();
            UpdateMechanicsView();
            MarkDirty();
        };
    }
}

void M3UIController::ChangeValue(const std::string& key, std::shared_ptr<JsonMechanic> mechanic,
                                 const std::string& valueKey, int delta) {
    if (!mechanic) return;
    int* number = mechanic->Values.get(valueKey);
    if (number)
        *number += delta;
    else
        mechanic->Values.insert_or_assign(valueKey, delta);
    if (valueKey == "tFreq") M3Gravity::UpdateTokenWeights();
    UpdateMechanicsView();
    if (M3Core* core = M3Core::Instance()) core->OnMechanicChanged(key, mechanic);
    MarkDirty();
}

std::string M3UIController::GetRusText(std::string_view key) {
    static constexpr std::string_view kGenerator = "Generator";
    std::string text(key);
    std::string suffix;
    if (text.ends_with(kGenerator)) {
        for (auto at = text.find(kGenerator); at != std::string::npos; at = text.find(kGenerator))
            text.erase(at, kGenerator.size());
        suffix = "*";
    }
    if (auto it = rusTexts.find(text); it != rusTexts.end()) text = it->second;
    return text + suffix;
}

// ---- clipboard preview ---------------------------------------------------------------------------------------

void M3UIController::SetToClipboard(const Platform::ObjectTemplate& templ) {
    Platform::SceneObject* clipboard = Clipboard.Get();
    if (!clipboard) return;
    Platform::Engine::Instance().DestroyChildren(clipboard, true);
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    Platform::SceneObject* obj = pool ? pool->Spawn(templ) : Platform::Engine::Instance().Instantiate(templ);
    if (obj) PlaceOnClipboard(clipboard, *obj);
}

void M3UIController::SetToClipboard(const JsonToken& jsonToken) {
    Platform::SceneObject* clipboard = Clipboard.Get();
    if (!clipboard) return;
    Platform::Engine::Instance().DestroyChildren(clipboard, true);
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(jsonToken.KindName());
    if (!pool || !templ) return;
    Platform::SceneObject* obj = pool->Spawn(templ);
    AbstractToken* token = obj ? obj->GetComponent<AbstractToken>() : nullptr;
    if (!token) return;
    if (auto* bomb = dynamic_cast<Control::AbstractBomb*>(token)) bomb->StopTweens();
    Platform::Log::Info("Load args: " + Platform::ToJsonText(jsonToken));
    token->LoadArgs(jsonToken.args ? &*jsonToken.args : nullptr);
    if ((*token)["Dirt"] > 0)
        if (auto color = jsonToken.GetColorObj()) token->SetColor(*color);
    token->Point = kOffBoard;
    token->OnVisualPositionChangedEvent(true, false);
    if (auto* toolbar = EditingList(*this, connectedToolbar, "connectedToolbar")) {
        toolbar->Clear();
        toolbar->Connect(MechanicTools.Get());
    }
    token->OnUpdateConnectedToolbarEvent();
    PlaceOnClipboard(clipboard, *obj);
}

void M3UIController::SetToClipboard(const NewJsonCell& jsonCell) {
    Platform::SceneObject* clipboard = Clipboard.Get();
    if (!clipboard) return;
    Platform::Engine::Instance().DestroyChildren(clipboard, true);
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!pool || !node || !node->Cell) return;
    Platform::SceneObject* obj = pool->Spawn(node->Cell);
    CellController* cell = obj ? obj->GetComponent<CellController>() : nullptr;
    if (!cell) return;
    Platform::Log::Info("Load args: " + Platform::ToJsonText(jsonCell));
    cell->IsForToolbarOnly = true;
    cell->LoadArgs(&jsonCell.args);
    cell->SetIsInEditorSelected(false);
    cell->SetIsInGameSelected(false);
    if (auto* toolbar = EditingList(*this, connectedToolbar, "connectedToolbar")) {
        toolbar->Clear();
        toolbar->Connect(MechanicTools.Get());
    }
    cell->OnUpdateConnectedToolbarEvent();
    PlaceOnClipboard(clipboard, *obj);
}

// ---- parts and windows ---------------------------------------------------------------------------------------

void M3UIController::OnLevelTextClick() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (!core->Part2Json() && !IsSecondPartName(core->puzzleName)) return;
    M3FileUtils::LoadNextPart();
}

void M3UIController::OpenPuzzleView() {
    M3Windows::OpenPuzzleWindow();
}

// ---- selection of editable settings --------------------------------------------------------------------------

void SelectResponsiveSetting(UI2018::LibWrapped::ValueItemIconController* icon, const Platform::ObjectTemplate* picture,
                             std::function<void(int)> changeAction) {
    ClearEditorSelection();
    if (!icon) return;
    auto* selectable = icon->Object().GetComponentInChildren<M3EditorUI::SelectableUIItem>(true);
    if (!selectable) return;
    if (auto action = ResponsiveActionOf(picture))
        selectable->ChangeValue = std::move(action);
    else if (changeAction)
        selectable->ChangeValue = std::move(changeAction);
    selectable->Select();
}

void TargetSimpleWrappedItems::OnClick(Icon* icon, const Platform::ObjectTemplate* /*picture*/,
                                       PuzzleTargetInst* target) {
    ClearEditorSelection();
    if (!icon || !target) return;
    // Items without a selectable part (the battle's panel) do not edit.
    auto* selectable = icon->Object().GetComponentInChildren<M3EditorUI::SelectableUIItem>(true);
    if (!selectable) return;

    // The goal's icon, freshly made: its collectable must outlive this call, so it is kept asleep under the
    // item (replacing the one of an earlier click) and dies with it.
    static constexpr std::string_view kKeptIcon = "[clicked goal icon]";
    Platform::SceneObject* made = M3Templates::Instance().GetGOByTargetTypeInst(*target, target->tokenColor);
    if (!made) return;
    if (Platform::SceneObject* kept = icon->Object().FindChild(kKeptIcon); kept && kept != made)
        Platform::Engine::Instance().DestroyNow(kept);
    made->SetActive(false);
    made->SetParent(&icon->Object(), false);
    made->SetName(std::string(kKeptIcon));

    ICollectableMechanic* collectable = made->GetComponent<ICollectableMechanic>();
    if (!collectable)
        if (auto* holder = made->GetComponent<IColleclableHolder>()) collectable = holder->Collectable();
    if (!collectable) return;

    TargetResponsiveUIElement element(collectable);
    selectable->ChangeValue = element.GetChangeValueAction();
    selectable->Select();
}

}  // namespace Quorvane::Match3::UI
