/*
 * Loads one level into memory, shows its waves as rows of cards and writes each edit straight
 * back. ShowEnemyPreview is the way in: it records the level in the settings, sets location and
 * calls Rebuild, which reads the level again and binds the card buttons to the edit methods. An
 * edit passes CanStore, changes level, saves it and calls ShowEnemyPreview again, so the rows and
 * the indices held by their buttons follow the stored data. Choosing an enemy takes several
 * frames, so a routine waits for the picker and then calls AddEnemy.
 */
#include "tools/waves/EnemyPreviewEditor.h"

#include <algorithm>

#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewItem.h"
#include "tools/waves/LevelRecordStore.h"
#include "tools/waves/SelectEnemyWizard.h"
#include "tools/waves/SelectedOnMapLevel.h"
#include "tools/waves/VeskLevelEditor.h"

namespace Mirelock::UI::Map::EnemyPreview {

using App::Json::VeskKnightLocation;
using DistinctEnemies::DistinctEnemiesPreviewHandler;
using VeskLevel::LevelRecordStore;
using VeskLevel::VeskLevelEditor;

namespace {

// Sets the button's single action, replacing an earlier one. A card without this button is
// skipped.
void OnClick(const Platform::Ref<DynamicButtonHandler>& button, std::function<void()> action) {
    if (DynamicButtonHandler* b = button.Get()) b->clickAction = std::move(action);
}

}  // namespace

void EnemyPreviewSection::Configure(const Platform::Json& d) {
    ItemController::Configure(d);
    _paths[0] = ReadText(d, "titleText", _paths[0]);
    _paths[1] = ReadText(d, "items", _paths[1]);
}

void EnemyPreviewSection::Awake() {
    Resolve();
}

void EnemyPreviewSection::Resolve() {
    ResolveRef(titleText, Object(), _paths[0]);
    ResolveRef(items, Object(), _paths[1]);
}

void EnemyPreviewEditor::Configure(const Platform::Json& d) {
    // The order of the keys fixes the index of each path, which Resolve relies on.
    const char* keys[] = {"enemyPreviewItems", "selectEnemyWizard", "puzzleName", "enemyPower"};
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(d, keys[i], _paths[i]);
}

void EnemyPreviewEditor::Awake() {
    Resolve();
}

void EnemyPreviewEditor::Resolve() {
    // The level view may be shown while it is still inactive (and so not awake): Shift+O, or the start-up.
    if (_resolved) return;
    _resolved = true;
    Platform::SceneObject& top = DistinctEnemies::TopOf(Object());
    ResolveRef(enemyPreviewItems, top, _paths[0]);
    ResolveRef(selectEnemyWizard, top, _paths[1]);
    ResolveRef(puzzleName, top, _paths[2]);
    ResolveRef(enemyPower, top, _paths[3]);
}

void EnemyPreviewEditor::Start() {
    if (!node) node = Platform::Ref<App::Node::VeskMechanicNode>(App::Node::Nodes::GetVesk());
}

// The number is used as given; Next and Prev keep it in range before they call. The settings
// written here bring a restart back to this level, and the browser opens on the page that holds
// it.
void EnemyPreviewEditor::ShowEnemyPreview(int levelNumber) {
    Resolve();
    const int map = DistinctEnemiesPreviewHandler::mapIndex;
    Platform::PrefsStore::SetInt(VeskLevelEditor::EDITOR_LOCATION, VeskLevelEditor::kLevelPage);
    Platform::PrefsStore::SetInt(VeskLevelEditor::LevelKey(map), levelNumber);
    location = VeskKnightLocation::FromLevelNumber(levelNumber, map);
    SelectedOnMapLevel::Instance()->SetLocation(*location);
    Rebuild();
}

void EnemyPreviewEditor::ClearSections() {
    if (EnemyPreviewSections* sections = enemyPreviewItems.Get()) sections->Clear();
}

// Needs location to be set, as ShowEnemyPreview does just before the call. The level comes from
// its resource each time, so a change to level that was not saved first is lost here.
void EnemyPreviewEditor::Rebuild() {
    ClearSections();
    SelectedOnMapLevel* test = SelectedOnMapLevel::Instance();
    test->Clear();
    auto read = location->GetLevel();
    level = read ? *read : App::Json::LevelJson{};
    // CanStore tests this flag, which keeps the empty level used after a failed read from being
    // saved.
    _levelRead = read.has_value();
    if (Platform::TextLabel* label = puzzleName.Get()) {
        if (!read)
            label->SetText("no level: " + location->ToLevelPath());
        else
            label->SetText(level.puzzleName.empty() ? GetDefaultPuzzleName() + kDefaultMark : level.puzzleName);
    }
    if (Platform::TextLabel* label = enemyPower.Get()) {
        auto* cards = App::Node::Nodes::Cards();
        label->SetText((cards ? std::to_string(cards->GetEnemyPowerAtLocation(*location)) : "?") + kDefaultMark);
    }
    test->SetLocation(*location);
    // A level that cannot be read shows no rows: an edit would overwrite whatever the file holds.
    if (!read) return;
    EnemyPreviewSections* sections = enemyPreviewItems.Get();
    if (!sections) return;
    // The button actions hold this reference instead of a bare pointer and test it on each click,
    // because the editor may be gone by then.
    Platform::Ref<EnemyPreviewEditor> self(this);
    const int waves = static_cast<int>(level.waves.size());
    FitRows(*sections);
    // Runs one step past the last wave: three waves give "wave 1" to "wave 3" for i = 0 to 2, then
    // "new wave" for i = 3, where level.waves[i] must not be read.
    for (int i = 0; i <= waves; ++i) {
        EnemyPreviewSection* section = sections->AddOne();
        if (section) section->Resolve();
        EnemyPreviewItems* cards = section ? section->items.Get() : nullptr;
        if (!cards) continue;
        cards->Clear();
        if (Platform::TextLabel* title = section->titleText.Get())
            title->SetText(i < waves ? "wave " + std::to_string(i + 1) : "new wave");
        if (i == waves) {
            if (EnemyPreviewItem* add = cards->AddOne()) {
                add->SetEmptyAllData();
                // The -1 travels through the picker to AddEnemy, which then appends a new wave
                // holding the chosen enemy.
                OnClick(add->addButton, [self] {
                    if (EnemyPreviewEditor* me = self.Get()) me->PickEnemyFor(-1);
                });
            }
            break;
        }
        const std::vector<std::string>& names = level.waves[i].enemyNames;
        for (int j = 0; j < static_cast<int>(names.size()); ++j) {
            EnemyPreviewItem* card = cards->AddOne();
            if (!card) continue;
            // A copy, because the duplicate action runs later, and names refers into level, which
            // each rebuild replaces.
            const std::string name = names[j];
            card->SetEnemy(name);
            Platform::Ref<EnemyPreviewItem> shown(card);
            // The positions are those of this build. They stay right because an edit that changes
            // the waves rebuilds the rows and binds new positions.
            OnClick(card->removeButton, [self, i, j] {
                if (EnemyPreviewEditor* me = self.Get()) me->RemoveEnemyAction(i, j);
            });
            // The copy goes to the end of the wave, not beside its card: duplicating A in {A, B}
            // gives {A, B, A}.
            OnClick(card->duplicateButton, [self, name, i] {
                if (EnemyPreviewEditor* me = self.Get()) me->AddEnemy(name, i);
            });
            // On a card that holds an enemy the add button adds nothing; it shows the enemy's
            // skills.
            OnClick(card->addButton, [shown] {
                if (const EnemyPreviewItem* c = shown.Get()) c->ShowSkills();
            });
        }
        if (EnemyPreviewItem* add = cards->AddOne()) {
            add->SetEmptyAllData();
            OnClick(add->addButton, [self, i] {
                if (EnemyPreviewEditor* me = self.Get()) me->PickEnemyFor(i);
            });
        }
        if (EnemyPreviewItem* insert = cards->AddOne()) {
            insert->SetEmptyAllData();
            // SetEmptyAllData has just hidden the hp label, so it is switched on again here to
            // carry the card's caption. The order of the two matters.
            if (Platform::TextLabel* hp = insert->hpTextMesh.Get()) {
                hp->Object().SetActive(true);
                hp->SetText("INS");
            }
            OnClick(insert->addButton, [self, i] {
                if (EnemyPreviewEditor* me = self.Get()) me->InsertWaveAfter(i);
            });
        }
    }
}

void EnemyPreviewEditor::FitRows(EnemyPreviewSections& sections) const {
    // Long levels shrink to stay on the page: every wave row and its cards in view.
    std::size_t widest = 0;
    for (const App::Json::WaveJson& wave : level.waves) widest = std::max(widest, wave.enemyNames.size());
    // The extra row is the "new wave" one, and the two extra cards are the add and insert cards
    // that end a wave's row.
    const float rows = static_cast<float>(level.waves.size() + 1);
    const float cards = static_cast<float>(widest + 2);
    // The tighter direction decides, and short levels are never enlarged. With 8 waves of at most
    // 6 enemies, 6 / 9 = 0.67 and 7 / 8 = 0.875, so the scale is 0.67; 5 waves of at most 5
    // enemies fit at 1.
    const float scale = std::min({1.0f, kRowsThatFit / rows, kCardsThatFit / cards});
    sections.Node().SetLocalScale({scale, scale, 1.0f});
}

// The edit methods call this first, which also makes it valid for them to dereference location
// afterwards.
bool EnemyPreviewEditor::CanStore() const {
    if (!location) return false;
    // A level that could not be read is not written over, nor made where the map has none.
    if (!_levelRead) Platform::Log::Error("no level to store: " + location->ToLevelPath());
    return _levelRead;
}

void EnemyPreviewEditor::Next() {
    if (!location) return;
    const int current = location->level();
    if (current >= VeskKnightLocation::GetLastLevelNumber(location->mapIndex)) {
        Platform::Log::Warning("no more levels");
        return;
    }
    ShowEnemyPreview(current + 1);
}

// On level 1 this shows level 1 again, so the number never falls below 1.
void EnemyPreviewEditor::Prev() {
    if (!location) return;
    ShowEnemyPreview(std::max(location->level() - 1, 1));
}

// Nothing is saved here, since the edits store themselves as they are made. The browser's Open
// hides this view and records the browser as the page to restore.
void EnemyPreviewEditor::Back() {
    Resolve();
    ClearSections();
    SelectedOnMapLevel::Instance()->Clear();
    if (auto* browser = Platform::Engine::Instance().FindObjectOfType<DistinctEnemiesPreviewHandler>(true))
        browser->Open();
}

void EnemyPreviewEditor::AddEnemy(const std::string& name, int waveIndex) {
    if (!CanStore()) return;
    if (waveIndex == -1) {
        level.waves.push_back(App::Json::WaveJson{{name}});
    } else if (waveIndex >= 0 && waveIndex < static_cast<int>(level.waves.size())) {
        // The index is checked again because a pick can end long after it began: one started for
        // index 2 of three waves finds only indices 0 and 1 if a wave was removed meanwhile, and
        // is refused.
        level.waves[waveIndex].enemyNames.push_back(name);
    } else {
        Platform::Log::Error("no wave " + std::to_string(waveIndex) + " to add " + name + " to");
        return;
    }
    Platform::Log::Info("adding enemy: " + name);
    SaveLevelAndReloadPreview();
}

void EnemyPreviewEditor::RemoveEnemyAction(int wave, int enemyIndex) {
    if (!CanStore() || wave < 0 || wave >= static_cast<int>(level.waves.size())) return;
    std::vector<std::string>& names = level.waves[wave].enemyNames;
    if (enemyIndex < 0 || enemyIndex >= static_cast<int>(names.size())) return;
    // Removes by position, so of two equal names only the clicked one goes.
    names.erase(names.begin() + enemyIndex);
    // This ends the life of the vector that names refers to, so names must not be used after it.
    // Later waves move up by one.
    if (names.empty()) level.waves.erase(level.waves.begin() + wave);
    LevelRecordStore::SaveAt(level, *location);
    ShowEnemyPreview(location->level());
}

void EnemyPreviewEditor::InsertWaveAfter(int wave) {
    if (!CanStore() || wave < 0 || wave >= static_cast<int>(level.waves.size())) return;
    // Position wave + 1 may equal the number of waves, which appends: after index 1 of two waves
    // the new one gets index 2. It is stored empty and gets its enemies through its add card.
    level.waves.insert(level.waves.begin() + wave + 1, App::Json::WaveJson{});
    SaveLevelAndReloadPreview();
}

// An empty text is stored as it is, and the view then shows the default name.
void EnemyPreviewEditor::SetPuzzleName(const std::string& text) {
    if (!CanStore()) return;
    level.puzzleName = text;
    LevelRecordStore::SaveAt(level, *location);
    ShowEnemyPreview(location->level());
}

void EnemyPreviewEditor::SaveLevelAndReloadPreview() {
    if (!CanStore()) return;
    // Saving must come before the reload, which reads the resource again and would otherwise
    // discard the edit held in level.
    LevelRecordStore::SaveAt(level, *location);
    ShowEnemyPreview(location->level());
    LevelRecordStore::UpdateLevelsCount(location->mapIndex);
}

void EnemyPreviewEditor::PickEnemyFor(int waveIndex) {
    Resolve();
    SelectEnemyWizard* picker = selectEnemyWizard.Get();
    if (!picker) return;
    // One pick waits at a time: an earlier picker closed without a choice must not take this choice.
    if (_pick.IsRunning()) StopRoutine(_pick);
    // A name left from an earlier choice would end the new wait at once.
    picker->selectedEnemyName.clear();
    picker->Object().SetActive(true);
    _pickWave = waveIndex;
    _pick = StartRoutine(WaitForPick(waveIndex));
}

std::optional<int> EnemyPreviewEditor::PendingPickWave() const {
    // A stopped routine leaves its wave in _pickWave, so the running state decides. A result of -1
    // is a pending pick for a new wave, not the absence of one.
    return _pick.IsRunning() ? _pickWave : std::nullopt;
}

Platform::FrameRoutine EnemyPreviewEditor::WaitForPick(int waveIndex) {
    Platform::Ref<SelectEnemyWizard> picker = selectEnemyWizard;
    // A picker that no longer exists also ends the wait; the routine then returns without adding
    // anything, instead of waiting forever.
    auto empty = [picker] {
        const SelectEnemyWizard* p = picker.Get();
        return !p || p->selectedEnemyName.empty();
    };
    co_await Platform::WaitWhile(empty);
    SelectEnemyWizard* p = picker.Get();
    if (!p) co_return;
    const std::string name = p->selectedEnemyName;
    p->selectedEnemyName.clear();
    // The pick is marked as finished before AddEnemy rebuilds the view, so PendingPickWave already
    // reports none during that rebuild.
    _pick = {};
    _pickWave.reset();
    AddEnemy(name, waveIndex);
}

void EnemyPreviewEditor::EditPuzzleName() {
    Platform::Ref<EnemyPreviewEditor> self(this);
    Windows::OpenInputWindow([self](const std::string& text) {
        if (EnemyPreviewEditor* me = self.Get()) me->SetPuzzleName(text);
    });
}

void EnemyPreviewEditor::Update() {
    Platform::Input& input = Platform::Engine::Instance().GetInput();
    // The keys are tested independently: N and B in the same frame on level 5 of a longer map go
    // to 6 and back to 5.
    if (input.GetKeyDown(Platform::KeyCode::N)) Next();
    if (input.GetKeyDown(Platform::KeyCode::B)) Prev();
    if (input.GetKeyDown(Platform::KeyCode::Space))
        if (auto* play = Platform::Engine::Instance().FindObjectOfType<PlayButtonHandler>()) play->HandleClick();
    if (input.GetKeyDown(Platform::KeyCode::Escape)) Back();
}

// An editor that is already assigned is kept; the scene is searched only when there is none.
void EnemiesPreviewButtonHandler::Awake() {
    uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    if (!enemyPreviewEditor)
        enemyPreviewEditor =
            Platform::Ref<EnemyPreviewEditor>(Platform::Engine::Instance().FindObjectOfType<EnemyPreviewEditor>(true));
}

void EnemiesPreviewBackButtonHandler::HandleClick() {
    if (EnemyPreviewEditor* editor = enemyPreviewEditor.Get()) editor->Back();
}

void EnemiesPreviewPowerButtonHandler::HandleClick() {
    Platform::Log::Info("can't change now");
}

void EnemiesPreviewPuzzleButtonHandler::HandleClick() {
    if (EnemyPreviewEditor* editor = enemyPreviewEditor.Get()) editor->EditPuzzleName();
}

// Writes level even when nothing has changed since the last edit, and refreshes the map's level
// count, which removing an enemy or renaming the puzzle does not do.
void EnemiesPreviewSaveButtonHandler::HandleClick() {
    if (EnemyPreviewEditor* editor = enemyPreviewEditor.Get()) editor->SaveLevelAndReloadPreview();
}

}  // namespace Mirelock::UI::Map::EnemyPreview
