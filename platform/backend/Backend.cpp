/*
 * Supplies the audio and image fallbacks a backend inherits when it has none of its own, and a
 * headless backend that counts frames and keeps a draw list only on request.
 */
#include "platform/backend/Backend.h"

#include "platform/audio/AudioOutput.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/TextureImage.h"

namespace Platform {

IAudioOutput& IBackend::Audio() {
    static RecordingAudioOutput silent;
    return silent;
}

namespace {
IBackend::ImageRenderer& InstalledImageRenderer() {
    static IBackend::ImageRenderer renderer;
    return renderer;
}
}  // namespace

void IBackend::SetImageRenderer(ImageRenderer renderer) {
    InstalledImageRenderer() = std::move(renderer);
}

bool IBackend::RenderToImage(Engine& engine, const ViewCamera& camera, TextureImage& target) {
    if (InstalledImageRenderer()) return InstalledImageRenderer()(engine, camera, target);
    // A default draw list supplies the background colour.
    target.Fill(DrawList().background);
    target.Apply();
    return false;
}

HeadlessBackend::HeadlessBackend()
    : _last(std::make_unique<DrawList>()), _audio(std::make_unique<RecordingAudioOutput>()) {}

// Defined here because the header only forward-declares the types held by unique_ptr, which must
// be complete to be deleted.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Render(Engine& engine) {
    ++_framesRendered;
    if (_recordDrawing) *_last = CollectDrawList(engine);
}

IAudioOutput& HeadlessBackend::Audio() {
    return *_audio;
}

}  // namespace Platform
