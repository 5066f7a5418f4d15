/*
 * Holds a colour image of at least 1 by 1 pixel that the backend draws into and ReadPixels copies
 * out; after Release, Render returns false and ReadPixels null.
 */
#include "platform/draw/RenderTarget.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/loop/Engine.h"

namespace Platform {

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _depth(depthBits),
      _image(std::make_shared<TextureImage>(_width, _height)) {}

bool RenderTarget::Render(const ViewCamera& camera) {
    if (!_image || !Engine::Exists()) return false;
    Engine& engine = Engine::Instance();
    return engine.Backend().RenderToImage(engine, camera, *_image);
}

std::shared_ptr<TextureImage> RenderTarget::ReadPixels(TextureFormat format, bool mipmaps) const {
    if (!_image) return nullptr;
    auto copy = std::make_shared<TextureImage>(_width, _height, format, mipmaps);
    auto& dst = copy->MutableRaw();
    dst = _image->Raw();
    // The raw copy keeps the source's alpha, so RGB24 forces the top byte to opaque: 0x80FF0000
    // becomes 0xFFFF0000.
    if (format == TextureFormat::RGB24)
        for (auto& p : dst) p |= 0xFF000000u;
    copy->Apply();
    return copy;
}

}  // namespace Platform
