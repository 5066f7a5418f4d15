// The current frame as a picture without any display: the engine's scenes drawn by SDL's software renderer
// on a memory surface, as the main camera sees them. For `--screenshot`, tests, benchmarks and reviews.
// SDL-free header.
#pragma once

#include <memory>
#include <string>

namespace Platform {

class Engine;
class TextureImage;
class ViewCamera;

// A software renderer on a memory surface that keeps its uploaded pictures and glyphs between frames.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool IsValid() const;
    int Width() const;
    int Height() const;
    // Collects the engine's draw list and draws it as `camera` (main camera: none) sees it.
    void Render(Engine& engine, const ViewCamera* camera = nullptr);
    // Copies the last frame into `target` (same size) or a new image.
    void CopyTo(TextureImage& target) const;
    std::shared_ptr<TextureImage> Image() const;
    // Items and draw calls of the last frame.
    int LastItemCount() const;
    int LastBatchCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// width/height 0: the input's screen size (720 x 1280 unless a backend set it).
std::shared_ptr<TextureImage> RenderFrameImage(Engine& engine, int width = 0, int height = 0);
// The same through a given camera (the image's size is the target's size).
bool RenderCameraImage(Engine& engine, const ViewCamera& camera, TextureImage& target);
// Renders and writes a PNG; false (logged) when the file cannot be written.
bool SaveScreenshot(Engine& engine, const std::string& path, int width = 0, int height = 0);

}  // namespace Platform
