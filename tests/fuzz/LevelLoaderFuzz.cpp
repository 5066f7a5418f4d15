// libFuzzer target: a level document as the level player takes it from a file. The text is read and checked;
// a document that passes is loaded into a headless standalone scene, and the bot plays a few moves on it.
// A crash, a sanitizer report, a load that never returns or a board that never settles is a finding; a refused
// document or a load that stops with an error (the app's exit 2) is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "tools/standalone/LevelPlayer.h"
#include "tools/standalone/LevelSource.h"
#include "tools/standalone/StandaloneScene.h"

namespace {

using namespace Mirelock::Tools;

// One move reaches what a load left behind (the first fill, the pieces' first turn); further moves slow every input
// down and find little the storm tests do not. A board still busy after kSettleSeconds never settles: the app's own
// bound. A board packed with active pieces can cascade for half a minute (a won level's last bombs going off one
// after another), so a tighter bound would report boards that do settle.
constexpr int kMoves = 1;
constexpr float kSettleSeconds = 60.0f;
constexpr float kSimulatedSeconds = kSettleSeconds + 10.0f;

// One engine for the whole run; the scene is built again only when the next document wants the other control.
class Scenes {
public:
    Scenes() { Platform::Log::SetConsoleLevel(Platform::LogLevel::Error); }

    StandaloneScene& For(BoardMode mode) {
        if (!_scene || _scene->Mode() != mode) {
            _scene.reset();
            StandaloneSceneOptions options;
            options.mode = mode;
            _scene = std::make_unique<StandaloneScene>(_engine, options);
        }
        return *_scene;
    }

private:
    Platform::Engine _engine;
    std::unique_ptr<StandaloneScene> _scene;
};

void Play(StandaloneScene& scene, const std::shared_ptr<Quorvane::Match3::NewPuzzleJson>& document) {
    try {
        scene.OpenDocument("fuzz-1", document);
    } catch (const std::exception&) {
        return;  // the app reports "cannot be loaded" and exits 2
    }
    LevelPlayerOptions options;
    options.maxSeconds = kSimulatedSeconds;
    options.settleSeconds = kSettleSeconds;
    LevelPlayer player(scene, options);
    int moves = 0;
    player.onMove = [&moves](const MoveReport&) { ++moves; };
    Platform::Engine& engine = scene.Engine();
    while (player.Outcome() == LevelOutcome::Playing && moves < kMoves) engine.RunFrame(engine.FrameDelta());
    if (player.Outcome() == LevelOutcome::Hang && player.Problem().find("did not settle") != std::string::npos)
        std::abort();  // a document the player accepted whose board never settles
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the platform's own statics go first at exit, and the scene would reach into them.
    static Scenes& scenes = *new Scenes;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::LogCapture quiet;
    std::string error;
    const auto document = CheckLevelText(text, "fuzz-1", error);
    if (!document) return 0;
    Platform::Random::Seed(7);
    // The length picks the control, so both modes see every kind of document.
    const BoardMode mode = size % 2 ? BoardMode::Smart : BoardMode::Classic;
    if (!ModeProblem(*document, mode).empty()) return 0;  // the player refuses it in this mode
    Play(scenes.For(mode), document);
    return 0;
}
