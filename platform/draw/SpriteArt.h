// Generated sprite art: paints a picture from a small description (shapes, fills, outlines, gradients,
// marks) so the game reads clearly without designer art. Stateless; the sprite catalogue calls it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/JsonFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace Platform {

class TextureImage;

enum class ArtGradient { None, Vertical, Radial, Rainbow };

// One shape painted over the previous ones.
struct ArtLayer {
    // circle, square, roundrect, capsule, ring, diamond, triangle, pentagon, hexagon, octagon, star, plus,
    // cross, arrow, arrowsH, arrowsV, chevron, bolt, check, heart, speaker, drop.
    std::string shape = "square";
    Vec2 center{0.5f, 0.5f};  // normalised in the picture, y up
    Vec2 size{1.0f, 1.0f};    // normalised
    float rotation = 0.0f;    // degrees, counter-clockwise
    ColorRgba fill = ColorRgba::White;
    ColorRgba fill2 = ColorRgba::White;  // the gradient's far colour (bottom, or the rim for radial)
    ArtGradient gradient = ArtGradient::None;
    ColorRgba outline = ColorRgba::Clear;
    float outlineWidth = 0.0f;  // pixels
    float corner = 0.25f;       // roundrect corner radius, fraction of the smaller half side
    float thickness = 0.3f;     // ring width, fraction of the radius
    bool shine = false;         // a soft highlight in the upper left
};

struct ArtDescription {
    int width = 64;
    int height = 64;
    std::vector<ArtLayer> layers;
};

// Reads {"size":[w,h], "pixelsPerUnit":k, "shape":..., "fill":..., "layers":[...], "glyph":..., "glyphColor":...,
// "glyphSize":...}; the pixel size is size x pixelsPerUnit. Unknown shapes paint a square and log once.
ArtDescription ParseArtDescription(const Json& description);
ArtLayer ParseArtLayer(const Json& layer);
// Colour text: "#RRGGBB[AA]", a colour name, or "none" for transparent; anything else is magenta.
ColorRgba ParseArtColor(const Json& value, ColorRgba fallback);

// The picture is painted when its pixels are first read (see TextureImage::PaintedOnFirstUse).
std::shared_ptr<TextureImage> PaintArt(const ArtDescription& description);

// Signed distance in pixels from p to the layer's outline (negative inside), p in picture pixels, y up.
float ArtShapeDistance(const ArtLayer& layer, Vec2 p, int width, int height);

}  // namespace Platform
