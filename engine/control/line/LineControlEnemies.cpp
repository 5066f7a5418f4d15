// The line control's goals, heroes and enemy queue: the switch between a Points goal and an Enemies goal, the
// queue made from a points budget, the five heroes of a level, and the damage that passes down the queue.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/GameBalance.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineControl.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/control/line/LineViews.h"
#include "engine/control/line/M3LineUIController.h"
#include "engine/core/IGoalsPanel.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

namespace {

// LoadHeroes fills one slot per colour and turns slot i into colour i + 1, so slots 0 to 4 hold
// colours 1 to 5.
constexpr int kHeroColors = 5;
// Sizes the queue of a level without a goal: 20 moves give a budget of 20 * 1000 = 20000 points.
constexpr int kPointsPerMove = 1000;
// Inclusive: level 11 still filters boxers out, and level 12 is the first that may draw them.
constexpr int kLastLevelWithoutBoxers = 11;

// A null template gives false, as dynamic_cast of a null pointer yields null. Classes derived from
// either type pass too.
bool IsRegularOrLarge(LineControl::EnemyTemplate enemy) {
    return dynamic_cast<const RegularEnemy*>(enemy) || dynamic_cast<const LargeEnemy*>(enemy);
}

// Boxers are recognised by exclusion: whatever is not regular, large or colour-weak counts as one.
// A new enemy type therefore stays out of the early levels until it is named here.
bool IsNotBoxer(LineControl::EnemyTemplate enemy) {
    return IsRegularOrLarge(enemy) || dynamic_cast<const ColorWeakEnemy*>(enemy);
}

// Returns the first goal of the type in list order. The pointer is borrowed from the core's target
// list, so it must not be used once that goal has been taken out, unless a shared pointer keeps it
// alive.
PuzzleTargetInst* FindTarget(const M3Core* core, PuzzleTargetType type) {
    if (!core) return nullptr;
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == type) return goal.get();
    return nullptr;
}

// Removes the goal from the core's list, refreshes the goals panel if there is one, and hands back
// the owning pointer. The goal is matched by address; one that is not in the list gives a null
// result.
std::shared_ptr<PuzzleTargetInst> TakeTarget(M3Core& core, const PuzzleTargetInst* goal) {
    std::shared_ptr<PuzzleTargetInst> taken;
    // Copied before the erase, since the list may hold the last owner and the goal would be
    // destroyed with its entry.
    for (const auto& t : core.targets)
        if (t.get() == goal) taken = t;
    std::erase_if(core.targets, [goal](const std::shared_ptr<PuzzleTargetInst>& t) { return t.get() == goal; });
    if (auto* panel = core.UITargets()) panel->UpdateItems(core.targets);
    return taken;
}

}  // namespace

int LineControl::Level() const {
    const M3Core* core = m3Core.Get();
    // Callers that can run without a core check for it first; the generator and the hero loading
    // have no level to work with otherwise.
    if (!core) throw std::logic_error("the line control has no core");
    return core->GetLevelNumber();
}

PuzzleTargetInst* LineControl::FindPointsTarget() const {
    return FindTarget(m3Core.Get(), PuzzleTargetType::Points);
}

PuzzleTargetInst* LineControl::FindEnemiesTarget() const {
    return FindTarget(m3Core.Get(), PuzzleTargetType::Enemies);
}

// ---- loading ---------------------------------------------------------------------------------------------------

void LineControl::OnPuzzleLoaded() {
    M3Core* core = m3Core.Get();
    if (!core) return;
    LineMechanicNode::Instance();
    core->AddJsonMechanic("Points", std::make_shared<JsonMechanic>(JsonIntMap{{"amount", 0}}));
    // With the switch at 0 a stored Enemies goal stays as it is and a level with neither goal gets
    // a queue without one. A Points goal with an amount still becomes an Enemies goal, because
    // that branch does not look at the switch.
    ToggleEnemies_Points(std::map<std::string, int>{{"allowConvertEnemies", 0}});
    LoadHeroes();
    // A stored queue that names enemies the mode doesn't have would leave a goal no kill can reach.
    if (PuzzleTargetInst* goal = FindEnemiesTarget(); goal && goal->amount > EnemyCount()) {
        // With at least one enemy the goal can be lowered to fit, say from 5 kills to 3 for a
        // queue of three. With none there is no winnable amount to fall back on, so loading fails.
        if (_enemies.empty())
            throw std::runtime_error("the Enemies goal of " + core->puzzleName + " has no enemy to fight");
        Platform::Log::Warning("Enemies goal: " + std::to_string(goal->amount) + " kills asked, " +
                               std::to_string(EnemyCount()) + " enemies in the queue; the goal asks for those");
        goal->amount = EnemyCount();
        core->UpdateTargetsView();
    }
}

// ---- the goal switch -------------------------------------------------------------------------------------------

void LineControl::ToggleEnemies_Points(const std::optional<std::map<std::string, int>>& args) {
    const std::map<std::string, int> switches = args.value_or(std::map<std::string, int>{});
    const auto allow = switches.find("allowConvertEnemies");
    // A missing switch means yes; a stored value of 0 or less means no.
    const bool allowConvert = allow == switches.end() || allow->second > 0;
    // A Points goal with amount 0 has no budget to spend and is treated below as if it were
    // absent.
    if (PuzzleTargetInst* points = FindPointsTarget(); points && points->amount != 0) {
        SwitchPointsToEnemies(*points, switches);
        return;
    }
    PuzzleTargetInst* enemies = FindEnemiesTarget();
    // Only a call that allows switching back turns Enemies into Points. If such a call finds no
    // Enemies goal either, nothing changes.
    if (allowConvert) {
        if (enemies) SwitchEnemiesToPoints(*enemies);
        return;
    }
    if (enemies) return;
    M3Core* core = m3Core.Get();
    if (!core) return;
    // The old queue goes first because LoadEnemies with templates appends to what is there.
    ClearEnemies();
    EnemyGeneratorSettings settings;
    settings.noTarget = true;
    LoadEnemies(CreateEnemyTemplateList(core->maxSteps * kPointsPerMove, Level(), settings));
    UpdateEnemyView();
}

void LineControl::SwitchPointsToEnemies(PuzzleTargetInst& points, const std::map<std::string, int>& args) {
    M3Core* core = m3Core.Get();
    if (!core) return;
    const int level = Level();
    // Copied now because the goal may be destroyed once TakeTarget's result is dropped, while the
    // amount is still needed for the first enemy at the end.
    const int amount = points.amount;
    std::vector<EnemyTemplate> list;
    // Records kept from an earlier switch rebuild that set of enemies; only a goal without them
    // asks the generator. The list is made before anything is cleared, so giving up on an empty
    // one leaves goal and queue untouched.
    if (points.argsList.empty()) {
        EnemyGeneratorSettings settings;
        settings.args = args;
        list = CreateEnemyTemplateList(amount, level, settings);
        // No enemy fits the budget: the level stays a Points level rather than an Enemies goal of nothing.
        if (list.empty()) {
            Platform::Log::Warning("Points goal " + std::to_string(amount) + ": no enemy fits; the goal stays");
            return;
        }
    }
    ClearEnemies();
    std::shared_ptr<PuzzleTargetInst> goal = PuzzleTargetInst::NewByType(PuzzleTargetType::Enemies);
    if (points.argsList.empty()) {
        goal->amount = static_cast<int>(list.size());
        LoadEnemies(list);
        UpdateEnemyView();
    } else {
        PuzzleTarget record;
        record.type = PuzzleTargetType::Enemies;
        // One kill is asked per kept record, so three records make an amount of 3.
        record.amount = static_cast<int>(points.argsList.size());
        record.argsList = points.argsList;
        goal->LoadArgs(record);
        Platform::Log::Info("HERE");
    }
    // The reference `points` must not be read after this call.
    TakeTarget(*core, &points);
    core->targets.push_back(goal);
    core->UpdateTargetsView();
    // The first enemy carries the original budget, which SwitchEnemiesToPoints reads back to
    // restore the same amount.
    if (EnemyController* first = CurrentEnemy()) first->SetPoints(amount);
    M3Core::MarkEditorDirty();
}

void LineControl::SwitchEnemiesToPoints(PuzzleTargetInst& enemies) {
    M3Core* core = m3Core.Get();
    if (!core) return;
    // Held until the end of the method, as the removed goal still has to supply its records for
    // the new one.
    const std::shared_ptr<PuzzleTargetInst> taken = TakeTarget(*core, &enemies);
    const EnemyController* first = CurrentEnemy();
    // An empty queue leaves no stored budget, and the new Points goal then has amount 0.
    const int points = first ? first->Points() : 0;
    std::shared_ptr<PuzzleTargetInst> goal = PuzzleTargetInst::NewByType(PuzzleTargetType::Points, points);
    // The records travel with the Points goal so that the next switch can bring the enemies back.
    // They are read before ClearEnemies empties the queue.
    if (taken) goal->argsList = taken->GetArgsList();
    core->targets.push_back(goal);
    // Indexing creates an empty entry when the mechanic is missing, which the next line fills
    // before it is used.
    auto& setting = core->Mechanics["Points"];
    if (!setting) setting = std::make_shared<JsonMechanic>();
    setting->Values["amount"] = points;
    M3Core::OnMechanicListChanged();
    ClearEnemies();
    core->UpdateTargetsView();
    UpdateEnemyView();
    M3Core::MarkEditorDirty();
}

// ---- the enemy generator ---------------------------------------------------------------------------------------

std::vector<LineControl::EnemyTemplate> LineControl::CreateEnemyTemplateList(
    int points, int level, const std::optional<EnemyGeneratorSettings>& settings) {
    const LineMechanicNode* node = LineMechanicNode::Instance();
    if (!node) return {};
    return CreateEnemyTemplateList(node->EnemyPrototypes(), points, level, settings.value_or(EnemyGeneratorSettings{}));
}

std::vector<LineControl::EnemyTemplate> LineControl::CreateEnemyTemplateList(const std::vector<EnemyTemplate>& all,
                                                                             int points, int level,
                                                                             const EnemyGeneratorSettings& settings) {
    std::vector<EnemyTemplate> candidates;
    for (EnemyTemplate enemy : all) {
        if (!enemy) continue;
        if (level <= kLastLevelWithoutBoxers && !IsNotBoxer(enemy)) continue;
        // Level 1 is exempt from this narrower choice, so colour-weak enemies may appear there
        // even without a goal.
        if (settings.noTarget && level > 1 && !IsRegularOrLarge(enemy)) continue;
        candidates.push_back(enemy);
    }
    // Only the presence of the key counts; its value is not read.
    if (settings.args.contains("WOFx")) {
        Platform::Log::Info("WOFX");
        std::erase_if(candidates, [](EnemyTemplate enemy) { return !IsNotBoxer(enemy); });
    }
    // Passes only end when something is worth a whole point.
    const bool anyWorthAPoint = std::any_of(candidates.begin(), candidates.end(), [level](EnemyTemplate enemy) {
        return enemy->GetEstimatedPointsValue(level) >= 1.0f;
    });
    std::vector<EnemyTemplate> queue;
    if (!anyWorthAPoint) {
        if (points > 0) Platform::Log::Warning("enemy queue: no enemy template is worth a point at this level");
        return queue;
    }
    // The first enemy too dear for the rest of the budget restarts the pass from the first
    // candidate, and the second ends the queue. With values 300 and 500 and a budget of 1500, the
    // picks are 300, 500, 300; 500 exceeds the remaining 400, so the pass restarts and adds 300;
    // 500 then exceeds 100 and the loop stops. The queue is 300, 500, 300, 300.
    int stop = 0;
    while (points > 0) {
        for (EnemyTemplate enemy : candidates) {
            const float value = enemy->GetEstimatedPointsValue(level);
            if (value > static_cast<float>(points)) {
                if (stop == 1)
                    points = 0;
                else
                    stop = 1;
                break;
            }
            queue.push_back(enemy);
            // The fraction is dropped, so an enemy worth 250.7 costs 250, and one worth less than
            // a point joins for free.
            points -= static_cast<int>(std::trunc(value));
        }
    }
    if (queue.empty()) return queue;
    // The strongest (the first of equals) fights last; the others come in random order.
    auto strongest = queue.begin();
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if ((*it)->GetEstimatedPointsValue(level) > (*strongest)->GetEstimatedPointsValue(level)) strongest = it;
    // Copied out first, since the erase invalidates the iterator.
    const EnemyTemplate last = *strongest;
    queue.erase(strongest);
    auto& random = Platform::EngineRandom::Global();
    // Shuffles from the back, swapping each place with a random one at or before it. This relies
    // on Range leaving out its upper bound, as i + 1 equals the queue's size on the first step.
    for (int i = static_cast<int>(queue.size()) - 1; i > 0; --i)
        std::swap(queue[static_cast<std::size_t>(i)], queue[static_cast<std::size_t>(random.Range(0, i + 1))]);
    queue.push_back(last);
    return queue;
}

// ---- heroes ----------------------------------------------------------------------------------------------------

void LineControl::LoadHeroes() {
    for (HeroController* hero : _heroes) DestroyUnit(hero);
    _heroes.clear();
    // Matched heroes are struck from this local list as they are placed, so what remains after the
    // loop is surplus.
    std::vector<HeroController*> roster = GameBalance::GetHeroesByLevel(Level());
    const LineMechanicNode* node = LineMechanicNode::Instance();
    for (int i = 0; i < kHeroColors; ++i) {
        const auto color = static_cast<TokenColor>(i + 1);
        const auto it = std::find_if(roster.begin(), roster.end(),
                                     [color](const HeroController* hero) { return hero->Color == color; });
        if (it != roster.end()) {
            _heroes.push_back(*it);
            roster.erase(it);
            continue;
        }
        HeroController* empty = nullptr;
        if (node && node->EmptyHero() && Platform::Engine::Exists())
            if (Platform::SceneObject* object = Platform::Engine::Instance().Instantiate(node->EmptyHeroController))
                empty = object->GetComponent<HeroController>();
        // Pushed even when no empty hero could be made, so the list keeps five entries and the
        // index colour - 1 stays valid. Readers must expect null in a slot.
        _heroes.push_back(empty);
    }
    // A second hero of a colour has no place in the five.
    for (HeroController* extra : roster) DestroyUnit(extra);
    if (heroItems) {
        heroItems->Clear();
        heroItems->UpdateHeroes(_heroes);
    }
}

void LineControl::UpdateHeroes() {
    if (heroItems) heroItems->UpdateHeroes(_heroes);
}

// ---- the enemy queue -------------------------------------------------------------------------------------------

void LineControl::LoadEnemies(const std::vector<EnemyTemplate>& templates) {
    // A template that cannot be built is skipped, so the queue may end up shorter than the list.
    // OnPuzzleLoaded compares the goal with the real count for that reason.
    for (EnemyTemplate templ : templates) AddEnemy(templ);
}

EnemyController* LineControl::AddEnemy(EnemyTemplate templ) {
    const LineMechanicNode* node = LineMechanicNode::Instance();
    const Platform::ObjectTemplate built = node ? node->TemplateOf(templ) : Platform::ObjectTemplate();
    // Without a node, a built template or a running engine nothing is queued, and the caller gets
    // null.
    if (!built || !Platform::Engine::Exists()) return nullptr;
    Platform::SceneObject* object = Platform::Engine::Instance().Instantiate(built);
    auto* enemy = object ? object->GetComponent<EnemyController>() : nullptr;
    if (!enemy) return nullptr;
    enemy->Init(Level());
    enemy->Clear();
    _enemies.push_back(enemy);
    return enemy;
}

// The pointer is not removed from any list here; callers drop it from `_heroes` or `_enemies`
// themselves.
void LineControl::DestroyUnit(Platform::SceneComponent* unit) const {
    if (!unit || !Platform::Engine::Exists()) return;
    // Hidden at once, so a boxer stops counting moves before the object goes at the end of the frame.
    unit->Object().SetActive(false);
    Platform::Engine::Instance().Destroy(&unit->Object());
}

void LineControl::ClearEnemies() {
    // The view is not refreshed here, so callers that change the queue on screen follow up with
    // UpdateEnemyView.
    for (EnemyController* enemy : _enemies) DestroyUnit(enemy);
    _enemies.clear();
}

void LineControl::UpdateEnemyView() {
    // A plain refresh passes no damage on. The editor's list is updated only on this path, not
    // when a kill moves the queue up.
    UpdateEnemyView(0);
    if (MockUI) MockUI->UpdateEnemiesDetailsView(_enemies);
}

void LineControl::UpdateEnemyView(int leftDmg) {
    // An assigned spot wins over the scene's line UI; with neither, the first enemy is still put
    // forward, without a spot.
    if (ILineEnemySpot* spot = enemySpot ? enemySpot : M3LineUIController::Instance())
        spot->UpdateEnemyView(_enemies, leftDmg);
    else
        EnemyController::PutFirstOnSpot(_enemies, leftDmg, nullptr);
}

void LineControl::DamageEnemy(int dmg) {
    if (_enemies.empty()) return;
    _enemies.front()->Damage(dmg);
}

void LineControl::KillEnemy(EnemyController* enemy, int leftDmg) {
    const auto it = std::find(_enemies.begin(), _enemies.end(), enemy);
    // An enemy no longer in the queue is ignored, so a repeated call for the same one neither
    // passes damage on nor counts a second kill.
    if (it == _enemies.end()) return;
    // Erased before the view update, so the front of the queue is already the successor when the
    // left-over damage is handed on.
    _enemies.erase(it);
    DestroyUnit(enemy);
    UpdateEnemyView(leftDmg);
    if (M3Core* core = m3Core.Get(); core && core->PuzzleValues())
        core->PuzzleValues()->IncTarget(PuzzleTargetType::Enemies, TokenColor::All, 1);
}

float LineControl::GetColorMultiplier(TokenColor color) const {
    const EnemyController* enemy = CurrentEnemy();
    return enemy ? enemy->GetColorMultiplier(color) : 1.0f;
}

// ---- the Enemies goal's records --------------------------------------------------------------------------------

JsonTargetArgs LineControl::EnemyArgs(int index) const {
    if (index < 0 || index >= EnemyCount()) return {};
    return _enemies[static_cast<std::size_t>(index)]->GetArgs();
}

bool LineControl::HasEnemyTemplate(const std::string& typeName) const {
    const LineMechanicNode* node = LineMechanicNode::Instance();
    return node && node->GetEnemyTemplateByName(typeName);
}

void LineControl::LoadEnemies(const std::vector<std::string>& typeNames) {
    // Replaces the whole queue, and does so before the node check, so without a node the queue
    // ends up empty.
    ClearEnemies();
    const LineMechanicNode* node = LineMechanicNode::Instance();
    if (!node) return;
    // Unknown names are skipped and later enemies move up: of A, X, B with X unknown, B lands at
    // index 1.
    for (const std::string& name : typeNames)
        if (EnemyTemplate templ = node->GetEnemyTemplateByName(name)) AddEnemy(templ);
}

void LineControl::LoadEnemyArgs(int index, const JsonTargetArgs& args) {
    // An index past the end is ignored rather than an error, since a queue with skipped names can
    // hold fewer enemies than there are records.
    if (index < 0 || index >= EnemyCount()) return;
    _enemies[static_cast<std::size_t>(index)]->LoadArgs(args);
}

}  // namespace Quorvane::Match3::Control
