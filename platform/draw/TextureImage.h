// A pixel picture in memory: generated sprite art, painted masks, read-back render targets.
// Shared by the sprites that show it (shared_ptr); renderers upload it again after each Apply().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace Platform {

enum class TextureFormat { ARGB32, RGB24 };
enum class TextureFilter { Point, Bilinear, Trilinear };

class TextureImage {
public:
    // Pixels start transparent black (opaque black for RGB24). Sizes below 1 become 1.
    TextureImage(int width, int height, TextureFormat format = TextureFormat::ARGB32, bool mipmaps = false);

    // For generated art nobody may ever look at (headless runs): `paint` fills the fresh picture on the first
    // access to its pixels or version, so readers see exactly what painting at once would have given.
    using Painter = std::function<void(TextureImage&)>;
    static std::shared_ptr<TextureImage> PaintedOnFirstUse(int width, int height, Painter paint);

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    bool HasMipmaps() const { return _mipmaps; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Pixel (0, 0) is the bottom-left corner. Reads outside the picture clamp to the edge; writes outside are dropped.
    ColorRgba GetPixel(int x, int y) const;
    void SetPixel(int x, int y, ColorRgba color);
    // Whole picture, row by row from the bottom.
    std::vector<ColorRgba> GetPixels() const;
    // A block of w x h pixels whose lower-left corner is (x, y), row by row from the bottom; false when the
    // block leaves the picture or the colour count is not w x h.
    bool SetPixels(int x, int y, int w, int h, std::span<const ColorRgba> colors);
    bool SetPixels(std::span<const ColorRgba> colors) { return SetPixels(0, 0, _width, _height, colors); }
    void Fill(ColorRgba color);

    // Makes the pixel writes since the last Apply visible to renderers.
    void Apply() {
        Realize();
        ++_version;
    }
    std::uint64_t Version() const {
        Realize();
        return _version;
    }

    // Packed 0xAARRGGBB storage, rows from the top (the order screens and PNG files use).
    const std::vector<std::uint32_t>& Raw() const {
        Realize();
        return _pixels;
    }
    std::vector<std::uint32_t>& MutableRaw() {
        Realize();
        return _pixels;
    }
    std::uint32_t RawAt(int x, int rowFromTop) const {
        Realize();
        return _pixels[static_cast<std::size_t>(rowFromTop) * _width + x];
    }

    static std::uint32_t Pack(ColorRgba c);
    static ColorRgba Unpack(std::uint32_t argb);

    // PNG bytes (RGBA, or RGB for RGB24). Saving logs and returns false when the file cannot be written.
    std::vector<std::uint8_t> EncodePng() const;
    bool SavePng(const std::string& path) const;

    // Decodes an image file through the installed decoder (the desktop backend installs one). A missing or
    // unreadable file, or no decoder, is logged and gives the placeholder picture.
    using Decoder = std::function<std::shared_ptr<TextureImage>(const std::string& path)>;
    static std::shared_ptr<TextureImage> LoadFile(const std::string& path);
    static void SetDecoder(Decoder decoder);
    static bool HasDecoder();

    // The picture drawn for anything missing: a magenta and black checker, 32 x 32, shared.
    static std::shared_ptr<TextureImage> Placeholder();

private:
    // Runs a pending painter; cheap once there is none.
    void Realize() const {
        if (_painter) RunPainter();
    }
    void RunPainter() const;
    struct Unallocated {};
    TextureImage(Unallocated, int width, int height);

    int _width;
    int _height;
    TextureFormat _format;
    bool _mipmaps;
    TextureFilter _filter = TextureFilter::Bilinear;
    std::string _name;
    // The picture is logically constant while a painter waits; painting it late is not a change.
    mutable std::uint64_t _version = 1;
    mutable std::vector<std::uint32_t> _pixels;
    mutable Painter _painter;
};

}  // namespace Platform
