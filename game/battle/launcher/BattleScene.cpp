/*
 * Builds the whole battle as one graph of scene objects and then serves as the handle for playing
 * it. The base class makes the puzzle board first; the constructor adds the launcher and alignment
 * to it, BuildBattlefield creates the handlers under battleRoot and links them, and ArrangeHud
 * regroups the HUD last. During play CanMove and Result read the shared state held by the touch
 * handler, the core and the waves, and Swap and RunUntilReady rest on those two. RegisterScene
 * builds the same graph when the scene is loaded by name, and Current finds it again through a
 * holder component.
 */
#include "game/battle/launcher/BattleScene.h"

#include <memory>

#include "engine/control/BoardUIItemHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/M3SoundController.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/SmallHelpers.h"
#include "game/battle/VeskM3BoardAlignment.h"
#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterTypes.h"
#include "game/battle/booster/PrayerAction.h"
#include "game/battle/cards/ArrowCard.h"
#include "game/battle/cards/ItemCards.h"
#include "game/battle/effects/Swooshes.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/end/DefeatWindow.h"
#include "game/battle/end/VeskSoulKeeper.h"
#include "game/battle/end/VictoryWindow.h"
#include "game/battle/enemy/EnemyNode.h"
#include "game/battle/enemy/EnemyTypes.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskCell.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/skill/HeroSkills.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/spell/ShotFactory.h"
#include "game/battle/spell/ShotPaths.h"
#include "game/battle/spell/TimedDamageArea.h"
#include "game/battle/status/UnitStatuses.h"
#include "game/battle/trinket/TrinketHandler.h"
#include "game/battle/turn/ColorSphere.h"
#include "game/battle/turn/CratePopHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/turn/VeskPuzzleTargetHandler.h"
#include "game/battle/unit/AStarPathFinder.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/UnitParts.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightFactory.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/versus/VeskAPIService.h"
#include "game/battle/view/ViewTypes.h"
#include "game/battle/weapon/AttackPositionHandlers.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/battle/weapon/OnHitSkills.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/GameNode.h"
#include "game/shell/ShellHooks.h"
#include "platform/audio/SoundClip.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield {

namespace {

// The base class receives these options before the BattleScene's own members are initialised, so
// the two factories capture nothing and work only from the core object passed to them.
Quorvane::Match3::UI::BoardSceneObjectsOptions BoardOptions(const BattleSceneOptions& o) {
    Quorvane::Match3::UI::BoardSceneObjectsOptions board;
    // The constructor later looks for this type behind the base class's control pointer, so a
    // different type here would leave battleControl null.
    board.makeControl = [](Platform::SceneObject& coreObject) -> Quorvane::Match3::Control::ClassicM3Control* {
        return coreObject.AddComponent<VeskSmartM3Control>();
    };
    board.makeTargetHandler = [](Platform::SceneObject& coreObject) -> Quorvane::Match3::Control::PuzzleTargetHandler* {
        return coreObject.AddComponent<VeskPuzzleTargetHandler>();
    };
    board.hud = o.hud;
    // Passed on so that the base class and ~BattleScene follow one ownership rule; the destructor
    // reads it back through Options().
    board.sceneOwnsObjects = o.sceneOwnsObjects;
    return board;
}

// Keeps the scene's handle for as long as the scene lives.
class BattleSceneHolder : public Platform::SceneComponent {
    PLATFORM_TYPE(BattleSceneHolder, Platform::SceneComponent, "Mirelock.Battlefield.BattleSceneHolder")

public:
    // Destroying the component destroys the BattleScene with it. The handle is built with
    // sceneOwnsObjects set, so its destructor then leaves battleRoot to the scene.
    std::unique_ptr<BattleScene> scene;
};

// The position is local to the parent: the soul count at x 90 under a keeper at x 260 ends up at x
// 350 in battleRoot's space. The label belongs to the object made here, so the returned pointer is
// for wiring and must not be deleted.
Platform::TextLabel* MakeLabel(Platform::Engine& engine, const char* name, Platform::SceneObject* parent,
                               Platform::Vec3 position, float fontSize) {
    Platform::SceneObject* obj = engine.CreateObject(name, parent);
    obj->Node().SetLocalPosition(position);
    auto* label = obj->AddComponent<Platform::TextLabel>();
    label->SetFontSize(fontSize);
    return label;
}

}  // namespace

// The order of the steps matters: types before templates, controlHandler before BuildBattlefield,
// and BuildBattlefield before ArrangeHud. The board objects of the base class, such as core, touch
// and root, already exist when the body starts.
BattleScene::BattleScene(Platform::Engine& engine, BattleSceneOptions options)
    : BoardSceneObjects(engine, BoardOptions(options)) {
    // BuildBattlefield looks up templates, and the component types they name have to be known by
    // then. After the first call this returns at once.
    RegisterBattleComponentTypes();
    battleControl = dynamic_cast<VeskSmartM3Control*>(control);

    // The board sits in the lower half, centred on its own node.
    Platform::SceneObject* boardCenter = engine.CreateObject("BoardCenter", root);
    // With the board at y -420 and the battlefield at y 315, the two grid centres lie 735 units
    // apart.
    boardCenter->Node().SetLocalPosition({0.0f, kBoardCenterY, 0.0f});
    alignment = coreObject->AddComponent<VeskM3BoardAlignment>();
    alignment->gridCenter = &boardCenter->Node();

    // BuildBattlefield hands this pointer to the battlefield handler, so creating it any later
    // would pass on null.
    controlHandler = coreObject->AddComponent<VeskControlHandler>();
    controlHandler->veskSmartM3Control = battleControl;
    launcher = coreObject->AddComponent<VeskM3Launcher>();
    launcher->m3Core = core;
    launcher->soundController = sound;
    launcher->M3ClassicRoot = Platform::Ref<Platform::SceneObject>(root);
    // The launcher gets either the HUD controller or the plain display, not both, and passes the
    // pair on when it wires the core.
    if (hud)
        launcher->uiController = Platform::Ref<Quorvane::Match3::UI::M3UIController>(hud);
    else
        launcher->displayOverride = Display();
    launcher->targetsItemsController = GoalsList();

    BuildBattlefield();
    // Has to follow BuildBattlefield, because it fills in editorUI, which is created there.
    ArrangeHud();
}

// Without a HUD there is nothing to regroup, and editorUI keeps the values it was created with.
void BattleScene::ArrangeHud() {
    if (!hud) return;
    Platform::SceneObject& hudRoot = hud->Object();
    // One common parent lets EditorUIHandler hide all the collected parts with a single SetActive.
    // A name that the HUD does not have is skipped.
    Platform::SceneObject* editor = Engine().CreateObject("EditorInterface", &hudRoot);
    // "Up" holds the level document's counters (moves of a limit the battle lifts, rainbow, colours), edited there.
    for (const char* part : {"Time", "Level", "AutoCounter", "Up", "Boards", "WestButtons", "UndoButtons", "Next",
                             "Clipboard", "MechanicTools", "MechanicView", "Toolbar", "Save", "EditorButtons", "Eye"})
        if (Platform::SceneObject* child = hudRoot.FindChild(part)) child->SetParent(editor, true);
    // This only prepares the hiding. The parts stay as they are until the puzzle-loaded event
    // reaches EditorUIHandler, which then switches the root off.
    editorUI->hideEditorUI = true;
    editorUI->interfaceRoot = editor;
    // The two boosters stand 160 units apart, evenly on both sides of the centre. Their y of -880
    // matches the booster bar's height, -960 + 80, and their x keeps them left of the bar at 318.
    for (const auto& [part, x] : {std::pair{"Pickaxe", -80.0f}, std::pair{"Glove", 80.0f}})
        if (Platform::SceneObject* child = hudRoot.FindChild(part)) {
            Platform::Vec3 p = child->Node().LocalPosition();
            // Only x and y change; z is carried over so that the booster keeps its depth in the
            // HUD.
            child->Node().SetLocalPosition({x, -880.0f, p.z});
        }
}

// battleRoot is created without a parent, so it has to be destroyed by itself when a caller owns
// the scene. This runs before the base class's destructor, while Options() and Engine() can still
// be used.
BattleScene::~BattleScene() {
    if (!Options().sceneOwnsObjects && battleRoot) Engine().DestroyNow(battleRoot);
}

// Works in three passes: create the nodes and handlers, link the handlers, then add the texts and
// markers they show. It relies on touch, from the base class, and on battleControl and
// controlHandler, from the constructor.
void BattleScene::BuildBattlefield() {
    Platform::Engine& engine = Engine();
    battleRoot = engine.CreateObject("Battle");
    Platform::SceneObject* gridCenter = engine.CreateObject("GridCenter", battleRoot);
    gridCenter->Node().SetLocalPosition({0.0f, kBattlefieldCenterY, 2.0f});
    Platform::SceneObject* knightsRoot = engine.CreateObject("KnightsRoot", battleRoot);

    field = battleRoot->AddComponent<Board::VeskBoard>();
    field->size = 5;
    field->gridCenter = &gridCenter->Node();
    field->gridRoot = engine.CreateObject("GridRoot", battleRoot);
    // The field gets its template here but no cells are asked for yet; IsBuilt tells when
    // field->cells exists.
    field->cellTemplate = Platform::TemplateRegistry::FindOrLoad("Templates/VeskCell");

    // All handlers are created before any is linked, because they point at each other in circles:
    // waves needs the factory and the distributor, and both need waves. Sitting on the same
    // object, they also share one lifetime.
    waves = battleRoot->AddComponent<VeskKnightsWaveHandler>();
    factory = battleRoot->AddComponent<Board::Knight::VeskKnightFactory>();
    distributor = battleRoot->AddComponent<VeskPointsDistributor>();
    dust = battleRoot->AddComponent<ColorDustHandler>();
    projectiles = battleRoot->AddComponent<ProjectilesHandler>();
    shotFactory = battleRoot->AddComponent<Board::Spell::Projectile::VeskProjectileFactory>();
    crateShots = battleRoot->AddComponent<CratePopHandler>();
    turns = battleRoot->AddComponent<PlayerNextTurnDispatcher>();
    unitTurns = battleRoot->AddComponent<VeskKnightNextTurnDispatcher>();
    references = battleRoot->AddComponent<VeskReferences>();
    indicator = battleRoot->AddComponent<IsBattleOnIndicator>();
    editorUI = battleRoot->AddComponent<EditorUIHandler>();
    battlefield = battleRoot->AddComponent<Board::BattlefieldHandler>();

    // A handler added above has to be linked in this block as well, since AddComponent alone
    // leaves its references unset. Linking before creation would copy a null pointer.
    factory->board = field;
    factory->knightsWaveHandler = waves;
    factory->knightsRoot = knightsRoot;
    waves->board = field;
    waves->pointsDistributor = distributor;
    waves->knightNextTurnDispatcher = unitTurns;
    waves->playerNextTurnDispatcher = turns;
    waves->knightFactory = factory;
    distributor->knightsWaveHandler = waves;
    dust->knightsWaveHandler = waves;
    turns->pointsDistributor = distributor;
    turns->colorDustHandler = dust;
    turns->knightsWaveHandler = waves;
    turns->bombHandler = projectiles;
    // The same touch handler feeds the turn dispatcher, the indicator and CanMove, so they agree
    // on whether the player may touch the board.
    turns->boardUIItemHandler = touch;
    unitTurns->playerNextTurnDispatcher = turns;
    references->veskSmartM3Control = battleControl;
    references->veskKnightsWaveHandler = waves;
    references->veskBoard = field;
    references->veskProjectileFactory = shotFactory;
    shotFactory->knightsWaveHandler = waves;
    shotFactory->bombHandler = projectiles;
    shotFactory->board = field;
    battlefield->board = field;
    battlefield->knightsWaveHandler = waves;
    battlefield->veskControlHandler = controlHandler;
    battlefield->music.push_back(Platform::SoundLibrary::Get("BattleMusic"));
    // The swoosh of the units whose rig carries none.
    engine.CreateObject("SwooshTemplates", battleRoot)->AddComponent<SwooshTemplates>()->DefaultSwooshes =
        Platform::TemplateRegistry::FindOrLoad("Templates/DefaultSwoosh");

    // The texts and markers the handlers show.
    Platform::SceneObject* busy = engine.CreateObject("MoveInProgress", battleRoot);
    busy->Node().SetLocalPosition({0.0f, 890.0f, -20.0f});
    busy->AddComponent<Platform::SpriteDrawer>()->SetSprite("Pointer");
    // Starts hidden; the turn dispatcher receives the object in the next step and holds it from
    // then on.
    busy->SetActive(false);
    turns->moveInProgress = busy;
    turns->queueLengthText = MakeLabel(engine, "QueueLength", battleRoot, {460.0f, 890.0f, -20.0f}, 300);
    Platform::SceneObject* busyMark = engine.CreateObject("Indicator", battleRoot);
    busyMark->Node().SetLocalPosition({-460.0f, 890.0f, -20.0f});
    busyMark->AddComponent<Platform::SpriteDrawer>()->SetSprite("Pointer");
    // Hidden only until the first update: IsBattleOnIndicator sets the marker's state anew each
    // time, showing it while touches are off.
    busyMark->SetActive(false);
    indicator->boardUIItemHandler = touch;
    indicator->indicator = busyMark;
    waves->waveText = MakeLabel(engine, "WaveText", battleRoot, {0.0f, 700.0f, -20.0f}, 420);
    waves->levelText = MakeLabel(engine, "LevelText", battleRoot, {-400.0f, 930.0f, -20.0f}, 240);
    battlefield->levelData = MakeLabel(engine, "LevelData", battleRoot, {-400.0f, 830.0f, -20.0f}, 200);
    battlefield->levelData->Object().SetActive(false);  // developer information, off unless shown
    // Comes after battleRoot is set, as the interface objects are created under it.
    BuildInterface();
}

void BattleScene::BuildInterface() {
    Platform::Engine& engine = Engine();
    Platform::SceneObject* back = engine.CreateObject("BackButton", battleRoot);
    back->Node().SetLocalPosition({-470.0f, 800.0f, -20.0f});
    back->AddComponent<Platform::SpriteDrawer>()->SetSprite("ButtonClose");
    back->AddComponent<Platform::TouchItem>()->SetSize({110.0f, 110.0f});
    backButton = back->AddComponent<Final::BackToMenuButtonHandler>();
    backButton->m3Core = core;
    // The loading view is fetched while the scene is built, so the button already holds its
    // template when it is pressed.
    backButton->loader.loadingView = Platform::TemplateRegistry::FindOrLoad("Templates/LoadingView");

    Platform::SceneObject* souls = engine.CreateObject("SoulKeeper", battleRoot);
    souls->Node().SetLocalPosition({260.0f, 900.0f, -20.0f});
    Platform::SceneObject* icon = engine.CreateObject("SoulIcon", souls);
    // The scale sits on the icon's own node, not on the keeper, so the number beside it keeps its
    // full size.
    icon->Node().SetLocalScale(0.7f);
    icon->AddComponent<Platform::SpriteDrawer>()->SetSprite("SoulsIcon");
    soulKeeper = souls->AddComponent<Final::VeskSoulKeeper>();
    soulKeeper->tweenAnimation = icon;
    soulKeeper->soulsTextMesh = MakeLabel(engine, "Souls", souls, {90.0f, 0.0f, 0.0f}, 300);
    // The label is attached first, so that the starting zero has a text to go to.
    soulKeeper->SetSouls(0);

    // The bottom edge of the screen: the booster bar and, above it, the target picker.
    Platform::SceneObject* bottom = engine.CreateObject(kBottomName, battleRoot);
    bottom->Node().SetLocalPosition({0.0f, kBottomY, -20.0f});
    // The offset is local to the bottom node: y -960 + 80 puts the bar at -880 in battleRoot's
    // space, with x at 318.
    Board::Booster::BoosterWizard::MakeBar(*bottom, {kBoosterBarX, kBoosterBarY, 0.0f});
}

void BattleScene::RegisterScene() {
    // The game's nodes may load before the scene does, and their templates carry battle parts (the shots).
    RegisterBattleComponentTypes();
    // The builder runs when the scene is loaded, not at registration, so it asks for the engine
    // instance at that moment.
    Platform::SceneManager::Register(kSceneName, [](Platform::Scene&) {
        RegisterBattleComponentTypes();
        auto& engine = Platform::Engine::Instance();
        auto* holder = engine.CreateObject("[BattleScene]")->AddComponent<BattleSceneHolder>();
        BattleSceneOptions options;
        // The objects go away with the scene here. With false, ~BattleScene would also destroy
        // battleRoot itself while the scene is removing its objects.
        options.sceneOwnsObjects = true;
        // Until the constructor returns, holder->scene is empty and Current() gives null. The
        // SceneBuilt hook is therefore called after the assignment, and only if one is set.
        holder->scene = std::make_unique<BattleScene>(engine, options);
        if (App::ShellHooks::SceneBuilt) App::ShellHooks::SceneBuilt(kSceneName);
    });
}

// Finds only scenes built through RegisterScene, since those have a holder. A BattleScene that a
// caller constructs directly is not returned. The Exists() test keeps the call usable before an
// engine is created.
BattleScene* BattleScene::Current() {
    if (!Platform::Engine::Exists()) return nullptr;
    auto* holder = Platform::Engine::Instance().ActiveScene().FindObjectOfType<BattleSceneHolder>();
    return holder ? holder->scene.get() : nullptr;
}

// field is set during construction, so once the scene exists the answer depends on the cells.
bool BattleScene::IsBuilt() const {
    return field && field->cells != nullptr;
}

// Any one condition is enough to refuse a move. After the last wave is won, for example, the board
// may be quiet with touches on, yet the answer is false because Result() is Victory.
bool BattleScene::CanMove() const {
    if (!IsBuilt() || !touch || !touch->Enabled() || !touch->IsActiveAndEnabled()) return false;
    if (!core->ReadyToActivateTokens.Empty() || !IsQuiet()) return false;
    return Result() == Outcome::Playing;
}

bool BattleScene::Swap(Platform::GridPoint from, Platform::GridPoint to) {
    if (!CanMove() || !swap) return false;
    // The step counter tells whether the swap counted: from 7 to 8 gives true, still 7 gives
    // false. It is read right after SwapTokens, so only a step counted within that call is seen.
    // The tokens may still be moving on return; RunUntilReady waits for them.
    const int before = core->currentStep;
    swap->SwapTokens(from, to);
    return core->currentStep > before;
}

// The scanner reports a cell and a direction, which become two cells: (3,4) with direction (1,0)
// gives (3,4) and (4,4), ready to pass to Swap. CanMove is not asked here, so Swap can still
// refuse the pair while the board is busy.
std::optional<std::pair<Platform::GridPoint, Platform::GridPoint>> BattleScene::FindMove() const {
    M3Scanner* scanner = core ? core->Scanner() : nullptr;
    if (!scanner) return std::nullopt;
    const auto move = scanner->ScanFor2();
    if (!move) return std::nullopt;
    return std::make_pair(move->one, move->one + move->direction);
}

bool BattleScene::RunUntilReady(float maxSeconds) {
    // The end of the battle has to stop the run too, because CanMove stays false from then on and
    // the whole time would be used up. True can thus mean either case, and a caller checks
    // Result() before moving.
    return Engine().RunUntil([this] { return CanMove() || Result() != Outcome::Playing; }, maxSeconds);
}

// Victory is tested first and wins if both flags are set. Without a wave handler the battle counts
// as still going on.
BattleScene::Outcome BattleScene::Result() const {
    if (waves && waves->Won()) return Outcome::Victory;
    if (waves && waves->Lost()) return Outcome::Defeat;
    return Outcome::Playing;
}

namespace {

// Has no guard against repeated calls; it relies on the one in RegisterBattleComponentTypes, its
// only caller.
void RegisterShotComponentTypes() {
    using Platform::ComponentRegistry;
    namespace P = Board::Spell::Projectile;
    namespace S = P::BubbleCollisionSolver;
    ComponentRegistry::Register<Platform::Collider2D>();
    ComponentRegistry::Register<P::VeskProjectile>();
    ComponentRegistry::Register<P::ExplosiveProjectile>();
    ComponentRegistry::Register<P::GeneticProjectile>();
    ComponentRegistry::Register<P::OnScreenProjectile>();
    ComponentRegistry::Register<P::BehindScreenProjectile>();
    ComponentRegistry::Register<Board::Spell::SimpleRotator>();
    ComponentRegistry::Register<S::NullCollisionSolver>();
    ComponentRegistry::Register<S::DamageBubbleTriggerCollisionSolver>();
    ComponentRegistry::Register<S::HealthBubbleTriggerCollisionSolverImpl>();
    ComponentRegistry::Register<S::DamageAndHealthBubbleTriggerCollisionSolver>();
    ComponentRegistry::Register<S::AddStatusTriggerCollisionSolver>();
    ComponentRegistry::Register<S::ColliderHandler>();
    ComponentRegistry::Register<S::DamageByTime>();
}

}  // namespace

// A component type that a template names must be registered here, or in one of the functions
// called below, before that template loads. Handlers that BuildBattlefield adds from code, such as
// VeskBoard, are not in this list.
void RegisterBattleComponentTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work begins, so a nested call made by one of the registering functions
    // returns instead of starting over.
    registered = true;
    App::Node::RegisterShellComponentTypes();
    using Platform::ComponentRegistry;
    namespace K = Board::Knight;
    ComponentRegistry::Register<Quorvane::Match3::Utils::ProgressBar>();
    ComponentRegistry::Register<Quorvane::Match3::Utils::Autodestroy>();
    ComponentRegistry::Register<Quorvane::Match3::Utils::FloatingText>();
    ComponentRegistry::Register<Board::VeskCell>();
    ComponentRegistry::Register<Board::VeskCellSpriteHandler>();
    ComponentRegistry::Register<K::VeskKnight>();
    ComponentRegistry::Register<K::VeskKnightPlayer>();
    ComponentRegistry::Register<K::VeskKnightSize1>();
    ComponentRegistry::Register<K::VeskKnightSize2>();
    ComponentRegistry::Register<K::VeskKnightLordSize>();
    ComponentRegistry::Register<K::VeskKnightProgressBar>();
    ComponentRegistry::Register<K::VeskKnightColorHandler>();
    ComponentRegistry::Register<K::VeskKnightMaxHp>();
    ComponentRegistry::Register<K::VeskKnightSomeCurve>();
    ComponentRegistry::Register<Player::VeskKnightWeaponHolderBone>();
    ComponentRegistry::Register<AStarPathFinder>();
    ComponentRegistry::Register<AnimController>();
    ComponentRegistry::Register<K::Texts::CombatNumbersAnimation>();
    ComponentRegistry::Register<K::Texts::TextsNode>();
    ComponentRegistry::Register<K::Enemy::VeskInsect>();
    ComponentRegistry::Register<K::Enemy::VeskChest>();
    ComponentRegistry::Register<K::Enemy::EnemyNode>();
    ComponentRegistry::Register<K::Weapon::VeskWeapon>();
    ComponentRegistry::Register<K::Weapon::SpecialSkillHandler>();
    ComponentRegistry::Register<K::Weapon::HitHandler::MeleeHitHandler>();
    ComponentRegistry::Register<K::Weapon::HitHandler::RangedHitHandler>();
    ComponentRegistry::Register<K::Weapon::AttackPosition::VeskBladeAttackPositionHandler>();
    ComponentRegistry::Register<K::Weapon::AttackPosition::AttackPositionRangeHandler>();
    ComponentRegistry::Register<K::Weapon::SpecialSkill::BatSpecialSkill>();
    ComponentRegistry::Register<Versus::PVPMarker>();
    ComponentRegistry::Register<Final::VictoryWindow>();
    ComponentRegistry::Register<Final::DefeatWindow>();
    ComponentRegistry::Register<Final::ReviveGemsButton>();
    ComponentRegistry::Register<Final::BackToMenuButtonHandler>();
    ComponentRegistry::Register<Final::VeskSoulKeeper>();
    // Boosters, enemies, shots, statuses, hero skills, trinkets and unit views keep their own
    // lists; a new type of one of these groups belongs in that group's function.
    Board::Booster::RegisterBoosterComponentTypes();
    K::Enemy::RegisterEnemyComponentTypes();
    RegisterShotComponentTypes();
    Board::Knight::Enemy::UniqueMechanics::RegisterStatusComponents();
    Board::Knight::SpecialSkill::RegisterHeroSkillComponents();
    Board::Spell::RegisterTrinketComponents();
    RegisterUnitViewTypes();
    ComponentRegistry::Register<ColorSphere>();
    ComponentRegistry::Register<CratePopHandler>();
    ComponentRegistry::Register<VeskPuzzleTargetHandler>();
    ComponentRegistry::Register<Cards::ResourceItem>();
    ComponentRegistry::Register<Cards::Food>();
    ComponentRegistry::Register<Cards::SpellCard>();
    ComponentRegistry::Register<Cards::BoosterCard>();
    ComponentRegistry::Register<Cards::VeskArrow>();
    ComponentRegistry::Register<Cards::VeskArrowGlow>();
    ComponentRegistry::Register<Cards::ArrowCompactView>();
}

}  // namespace Mirelock::Battlefield
