// Minimal PNG writer (stored deflate blocks, no compression): screenshots and saved pictures.
// Stateless; used by TextureImage and the screenshot tools.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

// `rows` holds height rows from the top, each width * channels bytes; channels is 3 (RGB) or 4 (RGBA).
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, std::span<const std::uint8_t> rows);

}  // namespace Platform
