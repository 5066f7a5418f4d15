// A headless board scene for core tests and benchmarks: engine, "M3/MECHANICS", the core with board, pool,
// gravity, a test control, recording display and audio; loads level documents from text or resources and advances
// time. No test framework here, so benchmarks can use it too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Doubles.h"
#include "engine/control/BoardSceneWiring.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3GravityAdvanced.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/TempFolder.h"

namespace CoreTest {

class BoardScene {
public:
    // With `advancedGravity` the scene runs the staggered gravity variant.
    explicit BoardScene(bool advancedGravity = false) {
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Random::Seed(1234);
        M3Core::SetEditor(false);
        Quorvane::Match3::RegisterCoreComponentTypes();
        Quorvane::Match3::RegisterMechanicTypes();
        Quorvane::Match3::UI::RegisterBoardUI();

        auto& e = *engine;
        m3 = e.CreateObject("M3");
        mechanics = e.CreateObject("MECHANICS", m3);
        coreObject = e.CreateObject("Core", m3);
        core = coreObject->AddComponent<M3Core>();
        pool = coreObject->AddComponent<M3Pool>();
        gravity = advancedGravity ? coreObject->AddComponent<Quorvane::Match3::M3GravityAdvanced>()
                                  : coreObject->AddComponent<Quorvane::Match3::M3Gravity>();
        board = coreObject->AddComponent<Quorvane::Match3::Board>();
        control = coreObject->AddComponent<TestControl>();
        swap = coreObject->AddComponent<Quorvane::Match3::Control::SwapTokensHandler>();
        targetHandler = coreObject->AddComponent<Quorvane::Match3::Control::PuzzleTargetHandler>();
        sound = coreObject->AddComponent<Quorvane::Match3::M3SoundController>();

        Quorvane::Match3::Control::WireBoardScene(
            {core, board, control, swap, nullptr, nullptr, gravity, pool, targetHandler, coreObject});
        core->SetUIController(&display);
        core->SetAudioHandler(&audio);
        core->SetSoundController(sound);
        core->SetLocalizationProvider(std::make_shared<Quorvane::Match3::MockLocalizationProvider>());
        core->SetScanner(std::make_shared<M3Scanner>(core));
        core->Init({});
    }

    ~BoardScene() {
        // The board scene goes first, while the engine's services still run.
        engine->DestroyNow(m3);
        engine.reset();
        M3Core::ClearStaticEvents();
        Quorvane::Match3::M3Gravity::_tokenWeights.clear();
        Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::DividerKeys.clear();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    // Parses and starts a level document; false when the text is not a level document.
    bool LoadText(const std::string& name, std::string_view text) {
        auto document = Quorvane::Match3::NewPuzzleJson::FromText(text, name);
        if (!document) return false;
        core->LoadPuzzle(name, std::make_shared<Quorvane::Match3::NewPuzzleJson>(std::move(*document)));
        return true;
    }

    // Starts a shipped level by name through the level files.
    bool LoadResource(const std::string& name) { return Quorvane::Match3::M3FileUtils::LoadPuzzle(name); }

    void Advance(float seconds) { engine->Advance(seconds); }

    // Runs frames until nothing moves and nothing waits for a match check, at most `maxSeconds`.
    bool Settle(float maxSeconds = 10.0f) {
        return engine->RunUntil(
            [&] {
                return board->movingTokens.Empty() && core->GoingToPopAttempt.Empty() &&
                       core->ReadyToActivateTokens.Empty();
            },
            maxSeconds);
    }

    int TokenCount() const { return static_cast<int>(board->Tokens().size()); }
    int CellCount() const { return board->HasCells() ? static_cast<int>(board->Cells().size()) : 0; }

    PlatformTest::TempFolder temp;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    Platform::SceneObject* m3 = nullptr;
    Platform::SceneObject* mechanics = nullptr;
    Platform::SceneObject* coreObject = nullptr;
    M3Core* core = nullptr;
    M3Pool* pool = nullptr;
    Quorvane::Match3::M3Gravity* gravity = nullptr;
    Quorvane::Match3::Board* board = nullptr;
    TestControl* control = nullptr;
    Quorvane::Match3::Control::SwapTokensHandler* swap = nullptr;
    Quorvane::Match3::Control::PuzzleTargetHandler* targetHandler = nullptr;
    Quorvane::Match3::M3SoundController* sound = nullptr;
    RecordingDisplay display;
    RecordingAudio audio;
};

// A small level document text: width x height, the given move and time limits, no tokens.
inline std::string PlainLevel(int width, int height, int maxSteps = 20, int maxTime = 0, std::string_view extra = {}) {
    std::string text = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
                       ",\"maxRainbowValue\":5,\"colors\":5,\"maxSteps\":" + std::to_string(maxSteps) +
                       ",\"maxTime\":" + std::to_string(maxTime);
    if (!extra.empty()) text += "," + std::string(extra);
    return text + "}";
}

}  // namespace CoreTest
