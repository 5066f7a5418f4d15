/*
 * Renders the camera's view into a tiny picture, blurs it across frames and puts it on a sprite
 * enlarged by the node's scale. Awake settles the capture size that a run reads, so it has to come
 * first. ApplyBlurToBackground starts the coroutine in BlurRun, which hides the sprite, captures,
 * waits for AsyncBlur and shows the sprite again. ShowBlurBgWhenOpen drives this from a details
 * view: its Awake starts a run, and the view's close event empties the sprite.
 */
#include "game/shell/windows/BackgroundBlur.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AsyncBlur.h"
#include "game/shell/windows/IClosableView.h"
#include "platform/app/AppHost.h"
#include "platform/async/Task.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/RenderTarget.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

namespace {

// Two iterations make four passes. At a capture of 16x30, two task frames give two waits per pass,
// so the picture appears about eight frames after the capture.
constexpr int kBlurRadius = 2;
constexpr int kBlurIterations = 2;
constexpr int kBlurTaskFrames = 2;

}  // namespace

// One capture and blur, kept alive by its task.
struct BlurRun {
    static Platform::Task<> Run(Platform::Ref<BackgroundBlurHandler> handler) {
        BackgroundBlurHandler* h = handler.Get();
        if (!h) co_return;
        // Hidden before the capture so that an earlier blurred picture is not rendered into the
        // new one. It stays hidden on every early return below.
        if (Platform::SpriteDrawer* sprite = h->spriteRenderer.Get()) sprite->SetEnabled(false);
        // A copy of the camera one unit further along its view renders once into a tiny target.
        Platform::ViewCamera copy = h->camera ? *h->camera : Platform::ViewCamera::Main();
        Platform::Vec3 at = copy.Position();
        at.z += 1.0f;
        copy.SetPosition(at);
        Platform::RenderTarget target(h->res.width, h->res.height, 24);
        target.Render(copy);
        std::shared_ptr<Platform::TextureImage> picture =
            target.ReadPixels(Platform::TextureFormat::RGB24, /*mipmaps=*/false);
        // The pixels are already in the picture, so the target need not be held through the frames
        // the blur takes.
        target.Release();
        // The next capture copies the main camera again.
        h->camera = nullptr;
        if (!picture) co_return;
        // Saved ahead of the blur, so the file holds the sharp capture.
        if (h->saveToFile) BackgroundBlurHandler::SaveToFile(*picture);
        picture->SetFilter(Platform::TextureFilter::Trilinear);
        picture->Apply();

        AsyncBlur blur(kBlurTaskFrames);
        std::shared_ptr<Platform::TextureImage> blurred = co_await blur.FastBlur(picture, kBlurRadius, kBlurIterations);
        // Frames have passed since the first lookup and the handler may be destroyed by now, so
        // the raw pointer is fetched again, and the sprite's after it.
        h = handler.Get();
        if (!h || !blurred) co_return;
        Platform::SpriteDrawer* sprite = h->spriteRenderer.Get();
        if (!sprite) co_return;
        sprite->SetSprite(Platform::SpriteImage::Create(blurred, {0.5f, 0.5f}, 1.0f));
        sprite->SetEnabled(true);
        ++h->_completed;
    }
};

void BackgroundBlurHandler::Configure(const Platform::Json& d) {
    _spritePath = ReadText(d, "spriteRenderer", _spritePath);
    factor = ReadInt(d, "factor", factor);
    // Anything but a two-entry array keeps the current size; two entries that are not numbers make
    // get<int> throw.
    if (auto it = d.find("res"); it != d.end() && it->is_array() && it->size() == 2)
        res = Size{(*it)[0].get<int>(), (*it)[1].get<int>()};
    saveToFile = ReadFlag(d, "saveToFile", saveToFile);
}

void BackgroundBlurHandler::Awake() {
    ResolveRef(spriteRenderer, Object(), _spritePath);
    const Platform::Input& in = Platform::Input::Current();
    const float sw = static_cast<float>(in.ScreenWidth()), sh = static_cast<float>(in.ScreenHeight());
    // Only ever enlarges, keeping the proportions: a screen 2160 wide doubles 1080x1920 to
    // 2160x3840.
    const float a = sw / static_cast<float>(res.width);
    if (a > 1) res = Size{static_cast<int>(res.width * a), static_cast<int>(res.height * a)};
    // 0.5625 is 1080 / 1920. A narrower screen enlarges the size once more: 1080x2160 has ratio
    // 0.5, so b is 1.125 and 1080x1920 becomes 1215x2160.
    const float b = 0.5625f / (sw / sh);
    if (b > 1) res = Size{static_cast<int>(res.width * b), static_cast<int>(res.height * b)};
    Platform::Log::Info("blur: b " + std::to_string(b) + ", size " + std::to_string(res.width) + "x" +
                        std::to_string(res.height));
    // Fractions are dropped: 1215x2160 over 64 is 18x33. A factor of 0 or less skips the division.
    if (factor > 0) res = Size{res.width / factor, res.height / factor};
    Node().SetLocalScale(static_cast<float>(factor) * 1.05f);
}

void BackgroundBlurHandler::ApplyBlurToBackground() {
    // Each call starts a run of its own, and the sprite ends up with the picture of whichever run
    // finishes last.
    Platform::Async::Start(BlurRun::Run(Platform::Ref<BackgroundBlurHandler>(this)), "background blur");
}

void BackgroundBlurHandler::Clear() {
    if (Platform::SpriteDrawer* sprite = spriteRenderer.Get())
        sprite->SetSprite(std::shared_ptr<Platform::SpriteImage>());
}

void BackgroundBlurHandler::SaveToFile(const Platform::TextureImage& picture) {
    const std::string path = Platform::FileSystem::Resolve(kTestFile);
    if (picture.SavePng(path)) Platform::Log::Info("Took screenshot to: " + path);
}

void BackgroundBlurHandler::Update() {
    if (!Platform::AppHost::IsEditor() || !Platform::Input::Current().GetKeyDown(Platform::KeyCode::K)) return;
    const auto start = std::chrono::steady_clock::now();
    ApplyBlurToBackground();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    Platform::Log::Info(std::to_string(ms) + "ms");
}

// ---------------------------------------------------------------- on a details view

namespace {

// Looked up on each use, not cached; null when the scene has no handler, and the callers then do
// nothing.
BackgroundBlurHandler* SceneBlur() {
    return Platform::Engine::Instance().FindObjectOfType<BackgroundBlurHandler>();
}

}  // namespace

void ShowBlurBgWhenOpen::Awake() {
    // A view set beforehand wins over the search. OnEnable subscribes to whatever is settled here.
    if (!uiDetailsView)
        for (const auto& c : Object().Components())
            if (dynamic_cast<IClosableView*>(c.get())) {
                uiDetailsView = Platform::Ref<Platform::SceneComponent>(c.get());
                break;
            }
    if (BackgroundBlurHandler* blur = SceneBlur()) blur->ApplyBlurToBackground();
}

void ShowBlurBgWhenOpen::OnEnable() {
    auto* view = dynamic_cast<IClosableView*>(uiDetailsView.Get());
    if (!view) return;
    // The handler captures nothing and finds the blur when the view closes, so it holds no pointer
    // that could outlive its object.
    _closeToken = view->ViewCloseEvent().Subscribe([] {
        if (BackgroundBlurHandler* blur = SceneBlur()) blur->Clear();
    });
    // Remembers which view the token belongs to, so OnDisable unsubscribes from that one even if
    // uiDetailsView is changed meanwhile.
    _subscribed = uiDetailsView;
}

void ShowBlurBgWhenOpen::OnDisable() {
    if (auto* view = dynamic_cast<IClosableView*>(_subscribed.Get())) view->ViewCloseEvent().Unsubscribe(_closeToken);
    _subscribed.Reset();
    _closeToken = 0;
}

}  // namespace Mirelock::UI
