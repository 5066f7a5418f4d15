/*
 * Draws engine frames on a surface in memory with SDL's software renderer and copies the pixels
 * into texture images. An OffscreenRenderer is built for one size, then Render draws and CopyTo or
 * Image takes the result. The free functions wrap those steps with a renderer that lives for one
 * call, so code drawing many frames can hold an OffscreenRenderer instead and keep its drawer.
 */
#include "platform/sdl/Screenshot.h"

#include <algorithm>
#include <cstring>

#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextureImage.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/sdl/SdlDrawRenderer.h"
#include "platform/sdl/SdlLibraries.h"

namespace Platform {

using SdlLibraries::Sdl;

// Filled in the order surface, renderer, drawer; whatever follows a failed step stays null.
struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawRenderer> drawer;
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : _impl(std::make_unique<Impl>()) {
    if (!SdlLibraries::LoadCore()) return;
    _impl->surface =
        Sdl().CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_impl->surface) {
        Log::Error(std::string("Offscreen surface failed: ") + Sdl().GetError());
        return;
    }
    _impl->renderer = Sdl().CreateSoftwareRenderer(_impl->surface);
    if (!_impl->renderer) {
        Log::Error(std::string("Software renderer failed: ") + Sdl().GetError());
        return;
    }
    _impl->drawer = std::make_unique<SdlDrawRenderer>(_impl->renderer);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Released in reverse order: the drawer uses the renderer, and the renderer draws on the
    // surface.
    _impl->drawer.reset();
    if (_impl->renderer) Sdl().DestroyRenderer(_impl->renderer);
    if (_impl->surface) Sdl().FreeSurface(_impl->surface);
}

bool OffscreenRenderer::IsValid() const {
    // The drawer is made last, so having it means the surface and renderer exist too.
    return _impl->drawer != nullptr;
}
int OffscreenRenderer::Width() const {
    return _impl->surface ? _impl->surface->w : 0;
}
int OffscreenRenderer::Height() const {
    return _impl->surface ? _impl->surface->h : 0;
}
int OffscreenRenderer::LastItemCount() const {
    return _impl->drawer ? _impl->drawer->LastItemCount() : 0;
}
int OffscreenRenderer::LastBatchCount() const {
    return _impl->drawer ? _impl->drawer->LastBatchCount() : 0;
}

void OffscreenRenderer::Render(Engine& engine, const ViewCamera* camera) {
    if (!IsValid()) return;
    const ViewCamera& c = camera ? *camera : ViewCamera::Main();
    _impl->drawer->Draw(CollectDrawList(engine), ViewMapping::For(c, 0, 0, float(Width()), float(Height())),
                        {0, 0, 0, 255}, &c);
    // SDL may batch draw commands. CopyTo reads the surface's memory directly, so they must have
    // been carried out by then.
    Sdl().RenderFlush(_impl->renderer);
}

void OffscreenRenderer::CopyTo(TextureImage& target) const {
    // Nothing is scaled: on a size mismatch the target is left untouched.
    if (!IsValid() || target.Width() != Width() || target.Height() != Height()) return;
    const SDL_Surface* s = _impl->surface;
    auto& raw = target.MutableRaw();
    // Copied by rows, as the surface's pitch may be larger than its w * 4 bytes of pixels.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(raw.data() + std::size_t(y) * s->w,
                    static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch, std::size_t(s->w) * 4);
    // RGB24 has no alpha, so its pixels are made opaque: 0x00123456 becomes 0xFF123456.
    if (target.Format() == TextureFormat::RGB24)
        for (auto& p : raw) p |= 0xFF000000u;
    target.Apply();
}

std::shared_ptr<TextureImage> OffscreenRenderer::Image() const {
    if (!IsValid()) return nullptr;
    auto image = std::make_shared<TextureImage>(Width(), Height());
    CopyTo(*image);
    return image;
}

bool RenderCameraImage(Engine& engine, const ViewCamera& camera, TextureImage& target) {
    OffscreenRenderer r(target.Width(), target.Height());
    if (!r.IsValid()) return false;
    r.Render(engine, &camera);
    r.CopyTo(target);
    return true;
}

std::shared_ptr<TextureImage> RenderFrameImage(Engine& engine, int width, int height) {
    // One missing dimension replaces both: 300 x 0 gives the input's full screen size, not a width
    // of 300.
    if (width <= 0 || height <= 0) {
        width = engine.GetInput().ScreenWidth();
        height = engine.GetInput().ScreenHeight();
    }
    OffscreenRenderer r(width, height);
    if (!r.IsValid()) return nullptr;
    r.Render(engine);
    return r.Image();
}

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    auto image = RenderFrameImage(engine, width, height);
    // A null image means the renderer could not be set up; no file is written then.
    return image && image->SavePng(path);
}

}  // namespace Platform
