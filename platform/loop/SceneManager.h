// Scenes by name: a registry of scene builders, loading at once or in the background with progress.
// The swap happens at the end of the frame; survivors (DontDestroyOnLoad) live on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Scene;
class Engine;

// Progress of a background load: Progress() climbs to 0.9 while loading and reaches 1 when done.
class SceneLoadOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    int _framesLeft = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    explicit SceneManager(Engine& engine) : _engine(engine) {}

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Swaps to the named scene at the end of this frame. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // Loads over a few frames, then swaps; the operation reports progress.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, int frames = 3);
    void ReloadActiveScene();
    const std::string& ActiveSceneName() const;

    // Engine internals: called once per frame at the very end.
    void EndOfFrame();

private:
    Engine& _engine;
    std::string _pending;
    std::shared_ptr<SceneLoadOperation> _pendingOp;
};

}  // namespace Platform
