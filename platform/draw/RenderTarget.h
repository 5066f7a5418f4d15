// An off-screen image a camera renders into (the blurred background's source). Plain object owned by whoever
// made it; the backend draws the pixels (headless fills the background colour only).
#pragma once

#include <memory>

#include "platform/draw/TextureImage.h"

namespace Platform {

class ViewCamera;

class RenderTarget {
public:
    RenderTarget(int width, int height, int depthBits = 24);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depth; }
    bool IsCreated() const { return _image != nullptr; }
    // The colour buffer (ARGB32); none after Release.
    const std::shared_ptr<TextureImage>& Image() const { return _image; }

    // Draws the running engine's scenes as `camera` sees them, scaled to this target. False when the backend
    // could not draw pixels or the target was released.
    bool Render(const ViewCamera& camera);
    // A copy of the pixels in `format` (RGB24 drops alpha); none after Release.
    std::shared_ptr<TextureImage> ReadPixels(TextureFormat format = TextureFormat::RGB24, bool mipmaps = false) const;
    void Release() { _image.reset(); }

private:
    int _width;
    int _height;
    int _depth;
    std::shared_ptr<TextureImage> _image;
};

}  // namespace Platform
