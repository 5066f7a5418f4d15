/*
 * Holds a picture as packed 32-bit pixels, top row first, while the pixel methods count y from the
 * bottom. Pixels are allocated at once or, for PaintedOnFirstUse, when the painter runs; the
 * methods that touch pixels call Realize() before doing so. Files are loaded through one installed
 * decoder, with a shared checkerboard standing in on failure, and saving goes through the PNG
 * encoder.
 */
#include "platform/draw/TextureImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/draw/PngEncoder.h"
#include "platform/fs/FileSystem.h"

namespace Platform {
namespace {

// A function-local static is built on first use, so a decoder can be installed even during static
// initialisation.
TextureImage::Decoder& InstalledDecoder() {
    static TextureImage::Decoder decoder;
    return decoder;
}

// Out-of-range channels saturate, and 0.5 scales to 127.5, which becomes 128.
std::uint8_t ToByte(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // lround without the library call: exact in double for these values, and it halves away from zero too.
    if (scaled >= 0.0f) return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
    return static_cast<std::uint8_t>(std::lround(scaled));  // NaN
}

}  // namespace

// Sizes below 1 become 1, so there is at least one pixel for clamped reads to land on. RGB24
// starts opaque black, other formats start fully transparent.
TextureImage::TextureImage(int width, int height, TextureFormat format, bool mipmaps)
    : _width(std::max(1, width)), _height(std::max(1, height)), _format(format), _mipmaps(mipmaps) {
    _pixels.assign(static_cast<std::size_t>(_width) * _height, format == TextureFormat::RGB24 ? 0xFF000000u : 0u);
}

// Leaves _pixels empty, so a painter must be attached before the image is used.
TextureImage::TextureImage(Unallocated, int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _format(TextureFormat::ARGB32), _mipmaps(false) {}

std::shared_ptr<TextureImage> TextureImage::PaintedOnFirstUse(int width, int height, Painter paint) {
    // The blank picture is made when the painter runs, not now.
    std::shared_ptr<TextureImage> image(new TextureImage(Unallocated{}, width, height));
    image->_painter = std::move(paint);
    return image;
}

// The painter is taken out and cleared before it runs: paint() draws through methods that call
// Realize(), and none may be pending by then. The blank pixels must also exist before paint()
// writes to them.
void TextureImage::RunPainter() const {
    Painter paint = std::move(_painter);
    _painter = nullptr;
    auto& self = const_cast<TextureImage&>(*this);
    self._pixels.assign(static_cast<std::size_t>(_width) * _height, _format == TextureFormat::RGB24 ? 0xFF000000u : 0u);
    paint(self);
}

// Packs as 0xAARRGGBB, so opaque red is 0xFFFF0000. Unpack and EncodePng rely on the same byte
// order.
std::uint32_t TextureImage::Pack(ColorRgba c) {
    return (std::uint32_t(ToByte(c.a)) << 24) | (std::uint32_t(ToByte(c.r)) << 16) | (std::uint32_t(ToByte(c.g)) << 8) |
           std::uint32_t(ToByte(c.b));
}

ColorRgba TextureImage::Unpack(std::uint32_t argb) {
    return ColorRgba::FromBytes(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                                int((argb >> 24) & 0xFF));
}

// Reads outside the image return the nearest edge pixel, whereas SetPixel ignores such writes. In
// an image 4 high, y 0 is stored row 3.
ColorRgba TextureImage::GetPixel(int x, int y) const {
    Realize();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return Unpack(RawAt(x, _height - 1 - y));
}

void TextureImage::SetPixel(int x, int y, ColorRgba color) {
    Realize();
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // RGB24 has no alpha to keep, so the stored byte stays at full.
    if (_format == TextureFormat::RGB24) color.a = 1.0f;
    _pixels[static_cast<std::size_t>(_height - 1 - y) * _width + x] = Pack(color);
}

// Returns the bottom row first, the order SetPixels expects.
std::vector<ColorRgba> TextureImage::GetPixels() const {
    Realize();
    std::vector<ColorRgba> out;
    out.reserve(_pixels.size());
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.push_back(Unpack(RawAt(x, _height - 1 - y)));
    return out;
}

bool TextureImage::SetPixels(int x, int y, int w, int h, std::span<const ColorRgba> colors) {
    // Everything is checked before the first write, so a refused call changes nothing. A rectangle
    // that sticks out is rejected, not clipped.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > _width || y + h > _height) return false;
    if (colors.size() != static_cast<std::size_t>(w) * h) return false;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel(x + i, y + j, colors[static_cast<std::size_t>(j) * w + i]);
    return true;
}

void TextureImage::Fill(ColorRgba color) {
    Realize();
    if (_format == TextureFormat::RGB24) color.a = 1.0f;
    std::fill(_pixels.begin(), _pixels.end(), Pack(color));
}

std::vector<std::uint8_t> TextureImage::EncodePng() const {
    Realize();
    const int channels = _format == TextureFormat::RGB24 ? 3 : 4;
    std::vector<std::uint8_t> rows;
    rows.reserve(_pixels.size() * channels);
    // Rows go out in stored order with no flip, as RGB or RGBA bytes.
    for (std::uint32_t p : _pixels) {
        rows.push_back(static_cast<std::uint8_t>(p >> 16));
        rows.push_back(static_cast<std::uint8_t>(p >> 8));
        rows.push_back(static_cast<std::uint8_t>(p));
        if (channels == 4) rows.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    // The qualifier is needed because the member of the same name hides the free function.
    return Platform::EncodePng(_width, _height, channels, rows);
}

bool TextureImage::SavePng(const std::string& path) const {
    const auto bytes = EncodePng();
    if (!FileSystem::WriteBytes(path, bytes)) {
        Log::Error("TextureImage: cannot write " + path);
        return false;
    }
    return true;
}

// Does not return null: each failure logs a warning and yields the placeholder, so callers cannot
// tell from the pointer alone that loading succeeded.
std::shared_ptr<TextureImage> TextureImage::LoadFile(const std::string& path) {
    if (!FileSystem::Exists(path)) {
        Log::WarningOnce("Image file missing: " + path + " (drawn as a placeholder)");
        return Placeholder();
    }
    if (!InstalledDecoder()) {
        Log::WarningOnce("No image decoder for " + path + " (drawn as a placeholder)");
        return Placeholder();
    }
    auto image = InstalledDecoder()(path);
    if (!image) {
        Log::WarningOnce("Image file unreadable: " + path + " (drawn as a placeholder)");
        return Placeholder();
    }
    image->SetName(FileSystem::FileNameWithoutExtension(path));
    return image;
}

void TextureImage::SetDecoder(Decoder decoder) {
    InstalledDecoder() = std::move(decoder);
}
bool TextureImage::HasDecoder() {
    return static_cast<bool>(InstalledDecoder());
}

// Built on the first call and then shared, so drawing into it would show wherever it is used.
// Squares are 8 pixels wide: (0, 0) sums to 0 and is magenta, (8, 0) sums to 1 and is black.
std::shared_ptr<TextureImage> TextureImage::Placeholder() {
    static const std::shared_ptr<TextureImage> checker = [] {
        auto t = std::make_shared<TextureImage>(32, 32);
        t->SetName("Placeholder");
        t->SetFilter(TextureFilter::Point);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? ColorRgba::Black : ColorRgba::Magenta);
        return t;
    }();
    return checker;
}

}  // namespace Platform
