/*
 * Runs a battle from set-up to its end: it holds both rosters, the queue of waves still to come
 * and the flags that let a battle be won or lost once. SetUp reads the level into the queue,
 * places the heroes and spawns the first wave; later waves follow when the last enemy has left the
 * list. ActivateThis turns the points of a move into a units' turn by queueing the heroes and then
 * the enemies with the unit dispatcher. Clear, called through the battlefield's ClearEvent,
 * destroys the units and resets the flags for the next battle.
 */
#include "game/battle/turn/VeskKnightsWaveHandler.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "game/battle/enemy/EnemyNode.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/BattleWindows.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightFactory.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskText.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/grid/Collections.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace Mirelock::Battlefield {

using Board::Knight::VeskKnight;
using Board::Knight::VeskKnightSize;
using Platform::GridPoint;

namespace {

// A template built under an inactive parent, so its parts can be read without waking the unit in the battle; gone
// with the probe.
class TemplateProbe {
public:
    explicit TemplateProbe(const Platform::ObjectTemplate& templ) {
        auto& engine = Platform::Engine::Instance();
        _parent = engine.CreateObject("[probe]");
        // The parent is switched off before the template is built under it; in the other order the
        // unit's parts would wake in the running battle.
        _parent->SetActive(false);
        if (templ) _object = engine.Instantiate(templ, _parent);
    }
    // The built object goes with its parent, so a pointer obtained from Get must not outlive the
    // probe.
    ~TemplateProbe() { Platform::Engine::Instance().DestroyNow(_parent); }
    TemplateProbe(const TemplateProbe&) = delete;
    TemplateProbe& operator=(const TemplateProbe&) = delete;

    template <class T>
    T* Get() const {
        return _object ? _object->GetComponent<T>() : nullptr;
    }

private:
    Platform::SceneObject* _parent = nullptr;
    Platform::SceneObject* _object = nullptr;
};

// The order matters when there are fewer than three heroes, because SetUp takes places from the
// front.
const std::vector<GridPoint> kKnightPlaces{{2, 0}, {0, 0}, {4, 0}};

Platform::ObjectTemplate HeroTemplate(const std::string& name) {
    auto* vesk = App::Node::Nodes::GetVesk();
    return vesk ? vesk->GetKnightByName(name) : Platform::ObjectTemplate();
}

}  // namespace

void VeskKnightsWaveHandler::OnEnable() {
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] { Clear(); });
}

void VeskKnightsWaveHandler::OnDisable() {
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
}

void VeskKnightsWaveHandler::Update() {
    if (!Platform::AppHost::IsEditor() || !Platform::Input::Current().GetKeyDown(Platform::KeyCode::Period)) return;
    Platform::Log::Info("load next wave");
    // Editor shortcut to skip ahead. With no wave left in the queue the enemies are removed and
    // none replace them.
    KillAll();
    SpawnNextWave();
    Platform::Engine::Instance().Tweens().KillAll(true);
}

// ---- set-up -------------------------------------------------------------------------------------------------------

void VeskKnightsWaveHandler::SetUp() {
    // The victory window reads the chest of this battle only: a battle won without a chest's reward (a versus match,
    // a chest wave with no place) shows none rather than the last battle's.
    Board::Knight::Enemy::VeskChest::gotChestLotId = std::nullopt;
    auto save = App::Json::Persistence::Save();
    if (save && save->location) {
        if (auto* story = App::Node::Nodes::Story()) propsList = story->GetPropsList(save->location->mapIndex);
        if (auto it = propsList.dictionary.find(save->location->level()); it != propsList.dictionary.end())
            Platform::Log::Info("this level has custom mobBaseValue: " + std::to_string(it->second.mobBaseValue));
    }
    if (VeskPointsDistributor* distributor = pointsDistributor.Get()) distributor->Clear();
    InitWave();
    std::vector<GridPoint> places;
    // Never more than the three places: five saved heroes give 3, and no save gives 0.
    const std::size_t heroes = save ? std::min(save->knightsMap.size(), kKnightPlaces.size()) : 0;
    places.assign(kKnightPlaces.begin(), kKnightPlaces.begin() + static_cast<std::ptrdiff_t>(heroes));
    // The shuffle only decides who stands where. Two heroes share (2, 0) and (0, 0) in random
    // order, and (4, 0) stays empty.
    Platform::Shuffle(places);
    SetUpEvent.Raise();
    if (save) {
        std::size_t next = 0;
        for (const auto& [name, id] : save->knightsMap) {
            if (next >= places.size()) {
                // Reached from the fourth saved hero on; the loop stops there, so only the first
                // hero left out is logged.
                Platform::Log::Error("No place on the battlefield for the hero " + name);
                break;
            }
            if (VeskKnight* knight = CreateKnight(places[next++], name, *save)) knights.emplace_back(knight);
        }
    }
    // Up only while the first wave is placed. DefineYMin reads it during that call and keeps
    // enemies out of row 0, where the heroes stand; later waves may use that row.
    isFirstWaveAndKeepBottomRow = true;
    SpawnNextWave();
    isFirstWaveAndKeepBottomRow = false;
    PutCratesOnLateLevels();
}

void VeskKnightsWaveHandler::InitWave() {
    auto save = App::Json::Persistence::Save();
    if (!save || !save->location) {
        Platform::Log::Info("location: ");
        Platform::Log::Warning("Location is not selected");
        return;
    }
    const auto& location = *save->location;
    Platform::Log::Info("location: " + location.ToEventLabel());
    const std::optional<App::Json::LevelJson> level = location.LoadLevel();
    if (Platform::TextLabel* label = levelText.Get())
        label->SetText("current level: " + std::to_string(location.level()));
    waveQueue.clear();
    if (isPVPMatch) {
        // A versus match is one wave of three heroes, with no chest wave after it.
        waveQueue.push_back({"Rogue", "Warrior", "Mage"});
    } else if (level) {
        for (const App::Json::WaveJson& wave : level->waves) waveQueue.push_back(wave.enemyNames);
        // The chest is a wave of its own at the end, so a level with three recorded waves has a
        // totalWaves of 4.
        waveQueue.push_back({kChestName});
    } else {
        Platform::Log::Error("The battle has no level record at " + location.ToLevelPath() + ": no waves");
    }
    totalWaves = static_cast<int>(waveQueue.size());
}

VeskKnight* VeskKnightsWaveHandler::CreateKnight(GridPoint point, const std::string& name,
                                                 const Json::VeskSaveJson& save) {
    Board::Knight::VeskKnightFactory* factory = knightFactory.Get();
    if (!factory) return nullptr;
    std::shared_ptr<App::Json::VeskKnightJson> record;
    std::shared_ptr<App::Json::VeskWeaponJson> weaponRecord;
    // Both records are fetched before the factory is asked for a unit, so a hero with a missing
    // record leaves nothing half built on the board. The error is logged and the other heroes can
    // still join.
    try {
        record = save.GetKnightJson(name);
        weaponRecord = save.GetWeaponJsonById(record->weaponId);
    } catch (const std::exception& e) {
        Platform::Log::Error("The hero " + name + " cannot join the battle: " + e.what());
        return nullptr;
    }
    VeskKnight* unit = factory->CreateKnight(point, HeroTemplate(name));
    if (!unit) return nullptr;
    unit->knightName = name;
    auto* cards = App::Node::Nodes::Cards();
    unit->weapon = cards ? cards->GetWeaponTemplateByName(weaponRecord->name) : Platform::ObjectTemplate();
    if (!unit->weapon) Platform::Log::Error("No weapon card " + weaponRecord->name + " for the hero " + name);
    if (auto* holder = unit->weaponTemplateHolder.Get()) {
        if (cards) holder->template_ = cards->GetWeaponByName(weaponRecord->name);
        holder->weaponJson = weaponRecord;
    }
    // Maximum health comes from the unit's HP stat at the level of its saved record. Without that
    // stat the unit keeps the maxHP it was made with.
    if (const auto* stats = unit->GetStats(); stats && stats->HasStat(UI::CardUI::SkillType::HP))
        unit->maxHP = stats->GetStatValueAtLevel(UI::CardUI::SkillType::HP, *record);
    else
        Platform::Log::Error("The hero " + name + " has no HP stat");
    unit->level = record->level;
    return unit;
}

void VeskKnightsWaveHandler::PutCratesOnLateLevels() {
    auto save = App::Json::Persistence::Save();
    // Crates appear only on the map with index 1, and there only from level kCratesFromLevel on.
    if (!save || !save->location || save->location->mapIndex != 1 ||
        save->location->GetLevelOnMap(1) < kCratesFromLevel)
        return;
    M3Core* core = M3Core::Instance();
    if (!core) return;
    std::vector<Quorvane::Match3::AbstractToken*> all;
    for (const auto& [p, token] : core->Tokens())
        if (token) all.push_back(token);
    // A board of fewer tokens gets a crate on each.
    const std::size_t wanted = std::min<std::size_t>(kCratesOnLateLevels, all.size());
    std::vector<Quorvane::Match3::AbstractToken*> picked;
    // Draws at random and drops repeats until enough different tokens are picked. This can finish
    // only because wanted is never above the number of tokens: with 2 tokens and a larger
    // constant, wanted is 2.
    while (picked.size() < wanted) {
        Quorvane::Match3::AbstractToken* token = Platform::RandomItem(all);
        if (std::find(picked.begin(), picked.end(), token) == picked.end()) picked.push_back(token);
    }
    for (Quorvane::Match3::AbstractToken* token : picked) token->SetLevel("Crate", 1);
}

// ---- waves --------------------------------------------------------------------------------------------------------

void VeskKnightsWaveHandler::SpawnNextWave() {
    if (waveQueue.empty()) return;
    // Copied because the pop destroys the front entry. The wave leaves the queue before anything
    // spawns, so OnWaveEmpty sees only the waves still to come.
    const std::vector<std::string> wave = waveQueue.front();
    waveQueue.pop_front();
    ShowWaveText();
    for (const std::string& name : wave) {
        // A versus hero is built from the opponent's save. If that fails, the name falls through
        // to SpawnOne, which turns away a template without a VeskInsect part.
        if (isPVPMatch)
            if (VeskKnight* unit = SpawnPvpKnight(name)) {
                enemies.emplace_back(unit);
                continue;
            }
        SpawnOne(name);
    }
    // The wave counts as empty only if nobody lives and nobody is waiting to be set up. New
    // enemies are switched off until AppearLater, so a test for living units alone could miss
    // them.
    if (Living(enemies).empty() && std::none_of(enemies.begin(), enemies.end(),
                                                [](const Platform::Ref<VeskKnight>& e) { return e && !e->IsSetUp(); }))
        OnWaveEmpty();
}

VeskKnight* VeskKnightsWaveHandler::SpawnPvpKnight(const std::string& name) {
    // The opponent's save is read afresh for each name. No file, no such hero or no free place
    // gives null, and the caller then tries the ordinary way.
    auto opponent = App::Utils::FileUtils::LoadAndDeserialize<Json::VeskSaveJson>(App::Json::Persistence::PvpFile);
    if (!opponent || !opponent->knightsMap.contains(name)) return nullptr;
    Board::VeskBoard* grid = board.Get();
    // Rows start at 1, which leaves the bottom row to the player's heroes.
    const std::optional<GridPoint> at = grid ? grid->NextRandomPoint(nullptr, 0, 5, 1, 5) : std::nullopt;
    if (!at) return nullptr;
    return CreateKnight(*at, name, *opponent);
}

void VeskKnightsWaveHandler::OnWaveEmpty() {
    Platform::Log::Error("Wave " + std::to_string(waveNumber()) + " put no enemy on the battlefield");
    // The next wave comes through the delayed routine and not by a direct call, so several empty
    // waves in a row do not nest inside one another.
    if (!waveQueue.empty()) {
        StartRoutine(SpawnNextWaveLater());
        return;
    }
    // The last wave could not be fought: the battle ends as if it had been.
    Victory();
}

// Finds the lowest row an enemy may stand in. A ranged weapon with a range above 3 puts it in row
// 3 or higher, so range 4 gives 3; range 3 or a melee weapon gives 1 in the first wave and 0
// afterwards.
int VeskKnightsWaveHandler::DefineYMin(const Platform::ObjectTemplate& templ) const {
    TemplateProbe unit(templ);
    const VeskKnight* knight = unit.Get<VeskKnight>();
    if (knight && knight->weapon) {
        TemplateProbe weapon(knight->weapon);
        if (const auto* ranged = weapon.Get<Board::Knight::Weapon::HitHandler::RangedHitHandler>();
            ranged && ranged->range > 3)
            return 3;
    }
    return isFirstWaveAndKeepBottomRow ? 1 : 0;
}

VeskKnight* VeskKnightsWaveHandler::SpawnOne(const std::string& enemyName) {
    auto* enemyNode = Board::Knight::Enemy::EnemyNode::Instance();
    // The hero templates are asked only when there is no enemy node at all.
    const Platform::ObjectTemplate templ = enemyNode ? enemyNode->GetEnemyByName(enemyName) : HeroTemplate(enemyName);
    Board::VeskBoard* grid = board.Get();
    Board::Knight::VeskKnightFactory* factory = knightFactory.Get();
    if (!templ) {
        Platform::Log::Error("No enemy template " + enemyName + ": it does not join the wave");
        return nullptr;
    }
    if (!grid || !factory) return nullptr;
    const int yMin = DefineYMin(templ);
    std::optional<GridPoint> at;
    {
        // The probe lives just long enough to check the type and read the size for the place
        // search; it is gone before the factory builds the real unit.
        TemplateProbe probe(templ);
        // A hero's template takes its weapon and health from a save record; without one it could not fight, nor
        // die, and the wave would never end.
        if (!probe.Get<Board::Knight::Enemy::VeskInsect>()) {
            Platform::Log::Error("The hero " + enemyName + " has no record to fight with: it does not join the wave");
            return nullptr;
        }
        at = grid->NextRandomPoint(probe.Get<VeskKnightSize>(), 0, 5, yMin, 5);
    }
    if (!at) {
        Platform::Log::Error("The enemy " + enemyName + " does not join the wave: no free place");
        return nullptr;
    }
    auto* vesk = App::Node::Nodes::GetVesk();
    if (vesk && vesk->smokeCloud) {
        Platform::SceneObject* smoke = Platform::Engine::Instance().Instantiate(
            vesk->smokeCloud, grid->WorldPosition(*at) + Platform::Vec3(0, 0, -10));
        if (auto* particles = smoke->GetComponentInChildren<Platform::ParticleEffect>()) particles->Play();
    }
    VeskKnight* unit = factory->CreateKnight(*at, templ);
    if (!unit) return nullptr;
    // Listed before it is switched off, so the empty-wave test and IsAllClear count the enemy
    // while it is still hidden.
    enemies.emplace_back(unit);
    Platform::Log::Info("set " + enemyName + " to pos: " + at->ToString());
    unit->Object().SetActive(false);
    // The wait runs on this handler and holds a Ref, since the unit may be destroyed before the
    // delay is over.
    StartRoutine(AppearLater(Platform::Ref<VeskKnight>(unit)));
    return unit;
}

Platform::FrameRoutine VeskKnightsWaveHandler::AppearLater(Platform::Ref<VeskKnight> unit) {
    co_await Platform::WaitSeconds(kAppearDelay);
    VeskKnight* u = unit.Get();
    // Empty when the unit was destroyed during the wait, for instance by KillAll or Clear.
    if (!u) co_return;
    u->Object().SetActive(true);
    // Made transparent in the same step that switches it on, so it does not flash up at full
    // strength before the fade.
    Quorvane::Match3::Utils::FadeUtils::FadeTransformNow(u->Object(), 0.0f);
    for (auto* drawer : u->Object().GetComponentsInChildren<Platform::SpriteDrawer>(true)) drawer->SetAlpha(0.0f);
    Quorvane::Match3::Utils::FadeUtils::DOFadeTransform(u->Object(), 1.0f, kFadeInTime);
}

Platform::FrameRoutine VeskKnightsWaveHandler::SpawnNextWaveLater() {
    co_await Platform::WaitSeconds(kNextWaveDelay);
    SpawnNextWave();
}

void VeskKnightsWaveHandler::ShowWaveText() {
    const int number = waveNumber();
    // The wave whose number equals totalWaves, the chest in an ordinary battle, gets no caption.
    // The shown total leaves it out too: number 2 with a totalWaves of 4 reads 2/3.
    if (number == totalWaves) return;
    const std::string caption = App::Utils::VeskTextTab::Windows()["wave"].value_or("wave") + " " +
                                std::to_string(number) + "/" + std::to_string(totalWaves - 1);
    if (Platform::TextLabel* label = waveText.Get()) label->SetText(caption);
    auto save = App::Json::Persistence::Save();
    if (save && save->location && save->location->mapIndex >= 0 && board && board->gridCenter)
        Board::Knight::Texts::ShowFloatingTextAt(caption, board->gridCenter->Position(), 1.0f);
}

void VeskKnightsWaveHandler::OnInsectDied() {
    if (waveQueue.empty()) {
        Platform::Log::Info("no more waves");
        return;
    }
    // Enemies dying together each leave the list in turn: only the last one to leave calls the next wave.
    if (std::none_of(enemies.begin(), enemies.end(), [](const Platform::Ref<VeskKnight>& e) { return e.Get(); }))
        StartRoutine(SpawnNextWaveLater());
}

// True only when no wave is waiting and no listed enemy is alive or still to be set up. Without
// the set-up test, a battle could count as cleared while its last enemies are yet to appear.
bool VeskKnightsWaveHandler::IsAllClear() const {
    if (!waveQueue.empty()) return false;
    for (const auto& e : enemies)
        if (VeskKnight* unit = e.Get(); unit && (unit->IsAlive() || !unit->IsSetUp())) return false;
    return true;
}

// ---- rosters ------------------------------------------------------------------------------------------------------

std::vector<VeskKnight*> VeskKnightsWaveHandler::Living(const std::vector<Platform::Ref<VeskKnight>>& units) {
    // The result is a separate list of plain pointers: changes to the roster do not disturb a loop
    // over it, but it should not be kept past the units' lives.
    std::vector<VeskKnight*> out;
    for (const auto& ref : units)
        if (VeskKnight* unit = ref.Get(); unit && unit->IsAlive()) out.push_back(unit);
    return out;
}

const std::vector<Platform::Ref<VeskKnight>>& VeskKnightsWaveHandler::MyTeam(const VeskKnight& unit) const {
    // A unit not found among the heroes is taken to be on the enemy side, which includes a hero
    // that MarkDead has already removed.
    for (const auto& k : knights)
        if (k.Get() == &unit) return knights;
    return enemies;
}

const std::vector<Platform::Ref<VeskKnight>>& VeskKnightsWaveHandler::MyEnemies(const VeskKnight& unit) const {
    // Compares the addresses of the two lists, which works because MyTeam returns a reference to
    // the member and not a copy.
    return &MyTeam(unit) == &knights ? enemies : knights;
}

bool VeskKnightsWaveHandler::IsFromEnemyTeam(const VeskKnight& unit, const VeskKnight& other) const {
    for (const auto& k : MyTeam(unit))
        if (k.Get() == &other) return false;
    return true;
}

void VeskKnightsWaveHandler::MarkDead(VeskKnight* knight) {
    // Compares the stored pointer without asking whether the object still exists, so a unit
    // already on its way out is still found. The argument itself must not be null, as its name is
    // read next.
    std::erase_if(knights, [knight](const Platform::Ref<VeskKnight>& k) { return k.Unchecked() == knight; });
    deadKnights.push_back(knight->knightName);
}

void VeskKnightsWaveHandler::Revive(float percent) {
    if (VeskPointsDistributor* distributor = pointsDistributor.Get()) distributor->Clear();
    auto save = App::Json::Persistence::Save();
    Board::VeskBoard* grid = board.Get();
    if (!save || !grid) return;
    for (const auto& entry : save->knightsMap) {
        const auto& name = entry.first;
        // Being in the list is what counts as alive here, so Revive relies on MarkDead having
        // removed the fallen heroes.
        const bool alive = std::any_of(knights.begin(), knights.end(), [&name](const Platform::Ref<VeskKnight>& k) {
            return k && k->knightName == name;
        });
        if (alive) continue;
        const std::optional<GridPoint> at = grid->NextRandomPoint(nullptr, 0, 5, 0, 5);
        // A hero without a free place is passed over, and the others still get their chance.
        if (!at) continue;
        VeskKnight* unit = CreateKnight(*at, name, *save);
        if (!unit) continue;
        unit->reviveStatus = ReviveStatus{percent};
        knights.emplace_back(unit);
        if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowResurrectionFx(unit->Object());
    }
    // Reopens the latch in Defeat, so that losing again after a revive opens the window again.
    _defeat = false;
}

void VeskKnightsWaveHandler::ActivateThis(KnightValues& pointsMap, KnightValues& mpMap) {
    PlayerNextTurnDispatcher* player = playerNextTurnDispatcher.Get();
    VeskKnightNextTurnDispatcher* units = knightNextTurnDispatcher.Get();
    // Raised before any unit is queued, because OnNextTurn lowers it again at once when nobody can
    // act.
    if (player) player->SetMoveInProgress(true);
    for (const auto& ref : knights) {
        VeskKnight* knight = ref.Get();
        // With no enemy left alive no hero is queued, and the turn ends without an action.
        if (!knight || !knight->IsAlive() || Living(enemies).empty()) continue;
        auto it = pointsMap.find(knight);
        // The fraction is cut off, so 7.9 points become 7; a hero who earned nothing in this move
        // gets 0, which replaces the points of the last turn.
        knight->SetPoints(it == pointsMap.end() ? 0 : static_cast<int>(it->second));
        if (units) units->Enqueue(knight);
    }
    // The maps belong to the caller. In a turn that did not wait they are the distributor's own,
    // so emptying them here starts the next move from nothing.
    pointsMap.clear();
    mpMap.clear();
    // Enemies are queued after the heroes and therefore act after them, each with the same fixed
    // points.
    for (const auto& ref : enemies) {
        VeskKnight* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || Living(knights).empty()) continue;
        enemy->SetPoints(kEnemyPoints);
        if (units) units->Enqueue(enemy);
    }
    VeskKnight::ClearPlayerSelection();
    // Without a unit dispatcher nothing would ever report the end of the turn, so the marker is
    // lowered here; otherwise the board would stay locked.
    if (units)
        units->OnNextTurn();
    else if (player)
        player->SetMoveInProgress(false);
}

void VeskKnightsWaveHandler::KillAll() {
    auto& engine = Platform::Engine::Instance();
    for (const auto& e : enemies)
        if (VeskKnight* unit = e.Get()) engine.DestroyNow(&unit->Object());
    enemies.clear();
}

void VeskKnightsWaveHandler::MarkAllDeadAndDestroy() {
    // Loops over a copy, since MarkDead erases from knights.
    const std::vector<Platform::Ref<VeskKnight>> all = knights;
    for (const auto& k : all)
        if (VeskKnight* unit = k.Get()) {
            MarkDead(unit);
            Platform::Engine::Instance().Destroy(&unit->Object());
        }
}

Platform::FrameRoutine VeskKnightsWaveHandler::GoDownAll() {
    // A copy again, because the roster can change while the routine waits. Each hero takes damage
    // equal to its current health, and the next one follows only when that routine has finished.
    const std::vector<Platform::Ref<VeskKnight>> all = knights;
    for (const auto& k : all) {
        VeskKnight* unit = k.Get();
        if (!unit) continue;
        Platform::RoutineHandle down = unit->StartRoutine(unit->TakeDamage(unit->hp, nullptr, nullptr));
        co_await down;
    }
}

void VeskKnightsWaveHandler::Clear() {
    auto& engine = Platform::Engine::Instance();
    for (const auto& k : knights)
        if (VeskKnight* unit = k.Get()) engine.DestroyNow(&unit->Object());
    knights.clear();
    deadKnights.clear();
    for (const auto& e : enemies)
        if (VeskKnight* unit = e.Get()) engine.DestroyNow(&unit->Object());
    enemies.clear();
    waveQueue.clear();
    if (Platform::TextLabel* label = waveText.Get()) label->SetText("");
    // Without this reset Victory and Defeat would return at once in the next battle.
    _victory = _defeat = false;
}

// ---- the end ------------------------------------------------------------------------------------------------------

void VeskKnightsWaveHandler::Victory() {
    // Further calls in the same battle stop here; a second pass would move the save on by another
    // level.
    if (_victory) return;
    _victory = true;
    auto save = App::Json::Persistence::Save();
    if (!isPVPMatch && save) {
        save->LogDifficultyEvent();
        if (save->location) save->location->NextLevel();
    }
    // Committed after NextLevel and before the window opens, so the progress is already handed
    // over when the player leaves the board. A versus match commits too, but leaves the level as
    // it is.
    App::Json::Persistence::Commit();
    BattleWindows::OpenVictoryWindow();
    if (isPVPMatch) BattleWindows::EndPVPMatch(false);
}

void VeskKnightsWaveHandler::Defeat() {
    // One defeat opens one window, however many calls follow, until Revive or Clear lowers the
    // flag.
    if (_defeat) return;
    _defeat = true;
    BattleWindows::OpenDefeatWindow();
    if (isPVPMatch) BattleWindows::EndPVPMatch(true);
}

}  // namespace Mirelock::Battlefield
