/*
 * Blurs a picture by averaging neighbouring pixels along one axis at a time, giving control back
 * to the frame loop between lines. FastBlur chains BlurImage passes; BlurImage restarts the shared
 * running sums for each output pixel, feeds them and reads their mean. No frame wait falls between
 * that restart and that read.
 */
#include "game/shell/windows/AsyncBlur.h"

#include "platform/draw/TextureImage.h"

namespace Mirelock::UI {

void AsyncBlur::ResetPixel() {
    avgR = avgG = avgB = 0;
    blurPixelCount = 0;
}

void AsyncBlur::AddPixel(Platform::ColorRgba color) {
    avgR += color.r;
    avgG += color.g;
    avgB += color.b;
    blurPixelCount += 1;
}

Platform::ColorRgba AsyncBlur::CalcPixel() const {
    if (blurPixelCount <= 0) return {0, 0, 0, 1};
    return {avgR / blurPixelCount, avgG / blurPixelCount, avgB / blurPixelCount, 1.0f};
}

Platform::Task<std::shared_ptr<Platform::TextureImage>> AsyncBlur::FastBlur(
    std::shared_ptr<Platform::TextureImage> image, int radius, int iterations) {
    for (int i = 0; i < iterations; ++i) {
        // A pass reads a finished picture and writes a new one, so its averages never mix in
        // pixels blurred by the same pass.
        image = co_await BlurImage(image, radius, true);
        image = co_await BlurImage(image, radius, false);
    }
    co_return image;
}

Platform::Task<std::shared_ptr<Platform::TextureImage>> AsyncBlur::BlurImage(
    std::shared_ptr<Platform::TextureImage> image, int blurSize, bool horizontal) {
    const int w = image->Width(), h = image->Height();
    auto out = std::make_shared<Platform::TextureImage>(w, h);
    // Lines are rows for a horizontal pass and columns for a vertical one; `along` runs inside a line.
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int slice = lines / taskFrames;
    auto at = [horizontal](int line, int along) {
        return horizontal ? std::pair{along, line} : std::pair{line, along};
    };
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            ResetPixel();
            for (int k = 0; k < blurSize && i + k < length; ++k) {
                auto [x, y] = at(line, i + k);
                AddPixel(image->GetPixel(x, y));
            }
            // With blurSize 2, place 5 adds 5 and 6 above, then 5 and 4 here, so it makes up half
            // of its own mean.
            for (int k = 0; k < blurSize && i - k > 0; ++k) {
                auto [x, y] = at(line, i - k);
                AddPixel(image->GetPixel(x, y));
            }
            const Platform::ColorRgba c = CalcPixel();
            // Later pixels overwrite these, so each output pixel ends with the average taken at its own place.
            for (int k = 0; k < blurSize && i + k < length; ++k) {
                auto [x, y] = at(line, i + k);
                out->SetPixel(x, y, c);
            }
        }
        if (slice > 0 ? line % slice == 0 : line == 0) co_await Platform::NextFrame();
    }
    out->Apply();
    co_return out;
}

}  // namespace Mirelock::UI
