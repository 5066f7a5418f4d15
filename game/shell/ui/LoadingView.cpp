/*
 * Child paths stored by Configure become references in Awake, and Start then fills the preview
 * with one weapon scaled to fit. The loader drives such a view from outside: its routine prepares
 * the instance, waits, then copies the load's progress into the bar frame by frame. A missing bar,
 * preview root or view is tolerated, so the scene still loads without them.
 */
#include "game/shell/ui/LoadingView.h"

#include <algorithm>

#include "engine/goals_ui/SmallHelpers.h"
#include "game/shell/Nodes.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

float LoadingView::Progress() const {
    const auto* bar = progressBar.Get();
    return bar ? bar->Value() : 0.0f;
}

void LoadingView::SetProgress(float value) {
    if (auto* bar = progressBar.Get()) bar->SetValue(value);
}

void LoadingView::Configure(const Platform::Json& d) {
    _barPath = ReadText(d, "progressBar");
    _previewPath = ReadText(d, "previewRoot");
}

void LoadingView::Awake() {
    ResolveRef(progressBar, Object(), _barPath);
    // The bar's frame and fill are its children "BG" and "BG/FG".
    if (auto* bar = progressBar.Get()) {
        ResolveRef(bar->_background, bar->Object(), "BG");
        ResolveRef(bar->_foreground, bar->Object(), "BG/FG");
    }
    // An object is wanted here, not a component, so ResolveRef does not apply; a root set in code
    // earlier is kept in the same way.
    if (!previewRoot) previewRoot = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _previewPath));
}

void LoadingView::Start() {
    Platform::SceneObject* root = previewRoot.Get();
    if (!root) return;
    Platform::Engine& engine = Platform::Engine::Instance();
    // The loop walks the live child list, so it relies on Destroy leaving that list alone until
    // later.
    for (const auto& child : root->Children()) engine.Destroy(child.get());
    auto* cards = App::Node::Nodes::Cards();
    // The old children are already on their way out here, so without weapons the preview stays
    // empty.
    if (!cards || cards->weaponsCollection.weapons.empty()) return;
    const auto& weapons = cards->weaponsCollection.weapons;
    const int pick = Platform::Random::Range(0, static_cast<int>(weapons.size()));
    Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(weapons[static_cast<std::size_t>(pick)]);
    if (!templ) return;
    Platform::SceneObject* preview = engine.Instantiate(templ, root);
    // The weapon's sprite, fitted into the preview square.
    if (auto* sprite = preview->GetComponentInChildren<Platform::SpriteView>()) {
        const Platform::Rect rect = sprite->LocalRect();
        const float longest = std::max(rect.width, rect.height);
        if (longest > 0) {
            // The longer side decides, which keeps the proportions: a 520 x 130 sprite gets 260 /
            // 520 = 0.5 and shows as 260 x 65. An empty rect is skipped because it would divide by
            // zero.
            const float scale = kPreviewSize / longest;
            preview->Node().SetLocalScale({scale, scale, 1.0f});
        }
    }
}

void SceneLoaderWithView::InitLoadingView() {
    // A living instance is reused, so repeated loads do not stack up views.
    if (!loadingViewInst && loadingView) {
        Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(loadingView);
        loadingViewInst = Platform::Ref<LoadingView>(copy->GetComponent<LoadingView>());
    }
    if (LoadingView* view = loadingViewInst.Get()) {
        view->Object().SetActive(true);
        view->SetProgress(0.0f);
    }
}

Platform::FrameRoutine SceneLoaderWithView::LoadYourAsyncScene() {
    InitLoadingView();
    co_await Platform::WaitSeconds(kDelayBeforeLoad);
    // Read after the wait, so a name set during the delay still counts; later changes to sceneName
    // do not affect this load.
    const std::string scene = sceneName;
    // An installed hook takes over the whole load, and this routine leaves the bar at 0.
    if (App::ShellHooks::LoadSceneInBackground) {
        App::ShellHooks::LoadSceneInBackground(scene);
        co_return;
    }
    auto load = Platform::Engine::Instance().Scenes().LoadSceneAsync(scene);
    while (!load->IsDone()) {
        // The view is looked up again each frame because it may be destroyed while the load runs.
        if (LoadingView* view = loadingViewInst.Get()) view->SetProgress(load->Progress());
        co_await Platform::WaitNextFrame();
    }
}

}  // namespace Mirelock::UI
