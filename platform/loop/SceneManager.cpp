/*
 * Requests and swaps are kept apart: the load calls only store a name in _pending, and EndOfFrame
 * later tears down the active scene and builds the new one. A later request replaces an earlier
 * one that has not run yet. The builders sit in one process-wide table, and a name must be
 * registered there before it can be loaded.
 */
#include "platform/loop/SceneManager.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    // Created on first use, so Register also works during static initialisation.
    static std::map<std::string, SceneManager::Builder, std::less<>> b;
    return b;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return Builders().find(name) != Builders().end();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return;
    }
    _pending = std::string(name);
    // With no operation, the next EndOfFrame swaps instead of counting down.
    _pendingOp.reset();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, int frames) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        // Handed back finished, so a caller waiting on IsDone is released.
        op->_done = true;
        op->_progress = 1;
        return op;
    }
    op->_framesLeft = frames < 1 ? 1 : frames;
    _pending = std::string(name);
    _pendingOp = op;
    return op;
}

void SceneManager::ReloadActiveScene() {
    LoadScene(ActiveSceneName());
}

const std::string& SceneManager::ActiveSceneName() const {
    return _engine.ActiveScene().Name();
}

void SceneManager::EndOfFrame() {
    if (_pending.empty()) return;
    if (_pendingOp) {
        auto& op = *_pendingOp;
        if (--op._framesLeft > 0) {
            // With frames = 3, progress reads 0.3, then 0.75, and the third call swaps.
            op._progress = std::min(0.9f, op._progress + 0.9f / static_cast<float>(op._framesLeft + 1));
            return;
        }
    }
    // Emptied before scene code runs, so a load requested by a builder survives for the next call.
    const std::string name = std::move(_pending);
    _pending.clear();
    auto op = std::move(_pendingOp);
    _pendingOp.reset();

    _engine._active->DestroyAllNow();
    Lifecycle::ReleaseGraveyard();
    // Replaced before the builder runs, so ActiveScene() there is already the new scene.
    _engine._active = std::make_unique<Scene>(name);
    auto it = Builders().find(name);
    if (it != Builders().end()) it->second(*_engine._active);
    if (op) {
        op->_progress = 1;
        op->_done = true;
    }
}

}  // namespace Platform
