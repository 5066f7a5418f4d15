// The box blur of the menu's blurred background: horizontal and vertical passes over a small picture, each pass
// spread over a few frames (it waits for the next frame after every slice of rows or columns), all on the main
// thread. A plain object owned by the running blur; its running average is its own.
#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/math/Color.h"

namespace Platform {
class TextureImage;
}

namespace Mirelock::UI {

class AsyncBlur {
public:
    AsyncBlur() = default;
    explicit AsyncBlur(int frames) : taskFrames(frames) {}

    /// The number of slices of one pass.
    int taskFrames = 10;
    float avgR = 0, avgG = 0, avgB = 0;
    float blurPixelCount = 0;

    void SetFrames(int frames) { taskFrames = frames; }

    /// Per iteration a horizontal then a vertical pass of `radius`, each on the previous output; zero iterations
    /// give the input itself.
    Platform::Task<std::shared_ptr<Platform::TextureImage>> FastBlur(std::shared_ptr<Platform::TextureImage> image,
                                                                     int radius, int iterations);
    /// One pass into a new four-channel picture. Output pixel x averages the input pixels x .. x+s-1 (inside the
    /// picture) and x .. x-s+1 (down to x 1: column 0 never enters the left side, and x counts twice for x > 0);
    /// alpha becomes 1. Waits for the next frame after every row (column) that is a multiple of the height
    /// (width) over taskFrames, after the first only when that slice size is 0.
    Platform::Task<std::shared_ptr<Platform::TextureImage>> BlurImage(std::shared_ptr<Platform::TextureImage> image,
                                                                      int blurSize, bool horizontal);

    void ResetPixel();
    void AddPixel(Platform::ColorRgba color);
    /// The average so far, opaque.
    Platform::ColorRgba CalcPixel() const;
};

}  // namespace Mirelock::UI
