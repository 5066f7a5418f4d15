#include "engine/goals_ui/BoardSceneObjects.h"

#include <cmath>

#include "engine/control/AutoPlayUtils.h"
#include "engine/control/BoardSceneWiring.h"
#include "engine/control/BoardUIItemHandler.h"
#include "engine/control/ClassicM3Control.h"
#include "engine/control/PipelineRegistry.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/TutorialHandler.h"
#include "engine/core/Board.h"
#include "engine/core/IAudioHandler.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3GravityAdvanced.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/PiggyBankController.h"
#include "engine/goals_ui/ChooseCellView.h"
#include "engine/goals_ui/DummyM3UIController.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/goals_ui/WrappedItems.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/audio/SoundSource.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

namespace M3 = Quorvane::Match3;
namespace Ctl = Quorvane::Match3::Control;

namespace {

// The display of a scene without the HUD: it shows nothing, and the board still plays, so the booster and piggy
// flows that wait for the display's animation go on at once.
class SilentDisplay : public DummyM3UIController {
public:
    void PopByPickaxe(Platform::GridPoint, std::function<void()> callback) override {
        // Runs before this method returns, so the caller must be ready for its continuation within
        // the call itself.
        if (callback) callback();
    }
    void PiggyIncrement(M3::PiggyBankController*, Platform::Vec3, int, std::function<void()> finalCallback) override {
        if (finalCallback) finalCallback();
    }
    void AnimateGloveSwap(M3::AbstractToken*, M3::AbstractToken*, std::function<void()> callback) override {
        if (callback) callback();
    }
};

// Sounds of a scene without the HUD go straight to the board's sound source.
class SourceAudio : public M3::IAudioHandler {
public:
    explicit SourceAudio(Platform::SoundSource* source) : _source(source) {}
    void PlayOneShot(const Platform::SoundClip* clip, float volume, float) override {
        // A missing clip or source means silence. The last parameter is ignored, so only the
        // volume shapes the sound.
        if (clip && _source) _source->PlayOneShot(*clip, volume);
    }

private:
    Platform::SoundSource* _source;
};

}  // namespace

BoardSceneObjects::BoardSceneObjects(Platform::Engine& engine, BoardSceneObjectsOptions options)
    : _engine(engine), _options(std::move(options)) {
    M3::RegisterEngineTypes();
    // Static state, reset here as well as in the destructor, so a new scene does not start with
    // what was left from before.
    Ctl::AutoPlayUtils::Reset();
    // The token factory merges the control's own token kinds once; this scene's control may differ.
    M3Templates::Instance().ResetMergedMakers();

    root = engine.CreateObject("M3");
    mechanics = engine.CreateObject("MECHANICS", root);
    coreObject = engine.CreateObject("Core", root);
    core = coreObject->AddComponent<M3Core>();
    pool = coreObject->AddComponent<M3Pool>();
    // Either variant is held through the same base pointer, so the rest of the scene need not know
    // which one runs.
    gravity = _options.advancedGravity ? coreObject->AddComponent<M3::M3GravityAdvanced>()
                                       : coreObject->AddComponent<M3::M3Gravity>();
    board = coreObject->AddComponent<M3::Board>();
    control = _options.makeControl ? _options.makeControl(*coreObject) : nullptr;
    // Covers both a missing factory and one that returns null; the scene ends up with a control
    // either way. The target handler below follows the same rule.
    if (!control) control = coreObject->AddComponent<Ctl::ClassicM3Control>();
    swap = coreObject->AddComponent<Ctl::SwapTokensHandler>();
    pop = coreObject->AddComponent<Ctl::PopTokensHandler>();
    shuffle = coreObject->AddComponent<Ctl::ShuffleHandler>();
    targetHandler = _options.makeTargetHandler ? _options.makeTargetHandler(*coreObject) : nullptr;
    if (!targetHandler) targetHandler = coreObject->AddComponent<Ctl::PuzzleTargetHandler>();
    tutorialHandler = coreObject->AddComponent<Ctl::TutorialHandler>();
    tutorialHandler->m3Core = Platform::Ref<M3Core>(core);
    soundSource = coreObject->AddComponent<Platform::SoundSource>();
    sound = coreObject->AddComponent<M3::M3SoundController>();
    sound->Source = soundSource;

    // Everything the pieces of a puzzle reach each other through; the launcher adds the services.
    Ctl::WireBoardScene({core, board, control, swap, pop, shuffle, gravity, pool, targetHandler, coreObject});

    // Presses and releases on the board reach the control through its touch area.
    Platform::SceneObject* touchObject = engine.CreateObject("BoardTouch", coreObject);
    touchItem = touchObject->AddComponent<Platform::TouchItem>();
    touch = touchObject->AddComponent<Ctl::BoardUIItemHandler>();
    touch->m3Core = core;
    touch->uiItem = touchItem;
    // The handler captures this object, so the token is kept for the destructor to unsubscribe
    // with.
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { FitTouchArea(); });

    if (_options.hud) {
        hud = CreateM3UI(nullptr);
        // A weak reference beside the raw pointer, because the HUD may be destroyed before this
        // object is and the destructor has to notice.
        _hudRef = hud;
    } else {
        // Display and audio are decided separately: a caller may supply one and get the silent
        // version of the other.
        if (!_options.display) _silentDisplay = std::make_unique<SilentDisplay>();
        if (!_options.audio) _silentAudio = std::make_unique<SourceAudio>(soundSource);
    }

    // The moves left after a win become hints in the piggy bank; the HUD announces the win when it is full.
    Platform::SceneObject* piggyObject = engine.CreateObject("PiggyBank", coreObject);
    piggy = piggyObject->AddComponent<M3::PiggyBankController>();
    // Starts asleep; the core gets its pointer all the same and can reach the controller while it
    // is inactive.
    piggyObject->SetActive(false);
    core->PiggyBankController = piggy;

    // The booster views dim the board around the cells they may target.
    Platform::SceneObject* chooserObject = engine.CreateObject("ChooseCellView", coreObject);
    chooser = chooserObject->AddComponent<ChooseCellView>();
    auto* dim = engine.CreateObject("Bg", chooserObject)->AddComponent<Platform::SpriteDrawer>();
    dim->SetSprite("Dimmer");
    dim->SetSize({2000.0f, 3000.0f});
    // FitTouchArea puts the mask at z -31, one unit from this, so the two depths should be changed
    // together.
    dim->Node().SetLocalPosition({0.0f, 0.0f, -30.0f});
    chooser->blackBg = dim;
    chooser->spriteMask = engine.CreateObject("Mask", chooserObject)->AddComponent<Platform::SpriteClipMask>();
    chooser->board = board;
    chooser->SetActive(false);
}

BoardSceneObjects::~BoardSceneObjects() {
    // The event is static and would otherwise keep a handler that points to a destroyed object.
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    Ctl::AutoPlayUtils::Reset();
    // When the engine's scene owns the objects, they are left alone and only the static state is
    // cleared.
    if (!_options.sceneOwnsObjects) {
        // The board goes first, while the services it returns its objects to still run.
        if (core) core->SetUITargets(nullptr);
        // The HUD is destroyed separately from the root, after the core has let go of its UI
        // targets.
        if (auto* liveHud = _hudRef.Get()) _engine.DestroyNow(&liveHud->Object());
        // The silent display and audio are members, which are destroyed only after this body ends,
        // so they are still there while the board goes down.
        _engine.DestroyNow(root);
    }
    // From here on the cleared data is static, not per scene. It goes even when the objects stay,
    // and any other board alive at that moment loses it too.
    M3Core::ClearStaticEvents();
    M3::M3Gravity::_tokenWeights.clear();
    M3::Mechanic::Cell::CellDividersMechanicNode::DividerKeys.clear();
    M3Templates::Instance().ResetMergedMakers();
}

IM3UIController* BoardSceneObjects::Display() const {
    // The HUD wins over a display given in the options. Without a HUD, the silent one exists
    // exactly when none was given, so the result is not null.
    if (hud) return hud;
    return _options.display ? _options.display : _silentDisplay.get();
}

IAudioHandler* BoardSceneObjects::Audio() const {
    if (hud) return hud;
    return _options.audio ? _options.audio : _silentAudio.get();
}

UI2018::LibWrapped::ValueItemIconsController* BoardSceneObjects::GoalsList() const {
    return hud ? hud->GoalsList() : nullptr;
}

bool BoardSceneObjects::IsQuiet() const {
    // All three must be empty: tokens in motion, pop attempts that are due and tokens waiting for
    // activation. Checking movement alone would report quiet between a landing and the pop it
    // causes.
    return board->movingTokens.Empty() && core->GoingToPopAttempt.Empty() && core->ReadyToActivateTokens.Empty();
}

bool BoardSceneObjects::Settle(float maxSeconds) {
    return _engine.RunUntil([this] { return IsQuiet(); }, maxSeconds);
}

void BoardSceneObjects::FitTouchArea() {
    // A board without cells keeps the previous touch area.
    if (!touchItem || !board || board->Width() <= 0 || board->Height() <= 0) return;
    const Platform::Vec3 first = board->GetPosition({0, 0});
    const Platform::Vec3 last = board->GetPosition({board->Width() - 1, board->Height() - 1});
    // Positions are cell centres, so the span between the first and last cell lacks half a cell at
    // each end. With a side of 100 and centres from -350 to 350, the middle is 0 and the size is
    // 700 + 100 = 800.
    const float side = static_cast<float>(board->cellSide);
    touchItem->Object().Node().SetLocalPosition({(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f, 0.0f});
    // The absolute value keeps the size positive whichever way columns and rows run.
    touchItem->SetSize({std::abs(last.x - first.x) + side, std::abs(last.y - first.y) + side});
    // The chooser's mask starts at the lower-left corner of cell (0, 0).
    if (chooser && chooser->spriteMask)
        chooser->spriteMask->Object().Node().SetLocalPosition({first.x - side * 0.5f, first.y - side * 0.5f, -31.0f});
}

}  // namespace Quorvane::Match3::UI
