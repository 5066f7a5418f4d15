/*
 * Turns JSON art descriptions into antialiased pictures. ParseArtDescription builds a list of
 * layers placed in fractions of the picture; Prepare converts each to pixels, Evaluate gives the
 * signed distance from a point to its edge (negative inside), FillAt picks the colour, and Paint
 * blends the layers in list order. Named polygons use coordinates from -1 to 1 with y upwards.
 * PaintArt hands the painting to the texture to run later, so it works from its own copy of the
 * description.
 */
#include "platform/draw/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/draw/TextureImage.h"
#include "platform/json/Json.h"
#include "platform/math/MathUtil.h"

namespace Platform {
namespace {

using Poly = std::vector<Vec2>;

Poly Regular(int n, float startDeg, float radius = 1.0f) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        const float a = (startDeg + 360.0f * i / n) * Deg2Rad;
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

Poly Star() {
    Poly p;
    for (int i = 0; i < 10; ++i) {
        const float a = (90.0f + 36.0f * i) * Deg2Rad;
        const float r = (i % 2) ? 0.45f : 1.0f;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// `t` is half the arm's thickness, so 0.32 gives arms 0.64 wide in a box 2 wide.
Poly Plus(float t) {
    return {{-t, 1}, {t, 1}, {t, t}, {1, t}, {1, -t}, {t, -t}, {t, -1}, {-t, -1}, {-t, -t}, {-1, -t}, {-1, t}, {-t, t}};
}

Poly Rotated(Poly p, float deg) {
    const float c = std::cos(deg * Deg2Rad), s = std::sin(deg * Deg2Rad);
    for (auto& v : p) v = {v.x * c - v.y * s, v.x * s + v.y * c};
    return p;
}

Poly Heart() {
    Poly p;
    for (int i = 0; i < 48; ++i) {
        const float t = 2 * Pi * i / 48;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Scaling brings the curve inside the unit box: x peaks at 16 / 17 = 0.94, and the bottom
        // tip at t = Pi has y = -17, which becomes -14.5 / 15 = -0.97.
        p.push_back({x / 17.0f, (y + 2.5f) / 15.0f});
    }
    return p;
}

Poly Drop() {
    // A round bottom with a point on top.
    Poly p{{0, 1}};
    for (int i = 0; i <= 24; ++i) {
        const float a = (-30.0f - 240.0f * i / 24) * Deg2Rad;
        p.push_back({0.62f * std::cos(a), -0.3f + 0.62f * std::sin(a)});
    }
    return p;
}

const Poly* NamedPolygon(const std::string& shape) {
    static const Poly triangle{{0, 1}, {-1, -0.8f}, {1, -0.8f}};
    static const Poly diamond{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    static const Poly pentagon = Regular(5, 90);
    static const Poly hexagon = Regular(6, 90);
    static const Poly octagon = Regular(8, 22.5f);
    static const Poly star = Star();
    static const Poly plus = Plus(0.32f);
    static const Poly cross = Rotated(Plus(0.24f), 45);
    static const Poly arrow{{0, 1},       {0.75f, 0.2f},  {0.28f, 0.2f}, {0.28f, -1},
                            {-0.28f, -1}, {-0.28f, 0.2f}, {-0.75f, 0.2f}};
    static const Poly arrowsV{{0, 1},  {0.65f, 0.35f},   {0.24f, 0.35f},   {0.24f, -0.35f}, {0.65f, -0.35f},
                              {0, -1}, {-0.65f, -0.35f}, {-0.24f, -0.35f}, {-0.24f, 0.35f}, {-0.65f, 0.35f}};
    static const Poly arrowsH = Rotated(arrowsV, 90);
    static const Poly chevron{{-0.5f, 1}, {0.1f, 1}, {0.7f, 0}, {0.1f, -1}, {-0.5f, -1}, {0.1f, 0}};
    static const Poly bolt{{0.25f, 1}, {-0.65f, -0.1f}, {-0.05f, -0.1f}, {-0.3f, -1}, {0.65f, 0.15f}, {0.05f, 0.15f}};
    static const Poly check{{-1, 0.1f}, {-0.6f, 0.5f}, {-0.25f, 0.15f}, {0.6f, 1}, {1, 0.6f}, {-0.25f, -0.7f}};
    static const Poly heart = Heart();
    static const Poly speaker{{-1, 0.35f},    {-0.4f, 0.35f},  {0.2f, 0.95f},
                              {0.2f, -0.95f}, {-0.4f, -0.35f}, {-1, -0.35f}};
    static const Poly drop = Drop();
    if (shape == "triangle") return &triangle;
    if (shape == "diamond") return &diamond;
    if (shape == "pentagon") return &pentagon;
    if (shape == "hexagon") return &hexagon;
    if (shape == "octagon") return &octagon;
    if (shape == "star") return &star;
    if (shape == "plus") return &plus;
    if (shape == "cross") return &cross;
    if (shape == "arrow") return &arrow;
    if (shape == "arrowsV") return &arrowsV;
    if (shape == "arrowsH") return &arrowsH;
    if (shape == "chevron") return &chevron;
    if (shape == "bolt") return &bolt;
    if (shape == "check") return &check;
    if (shape == "heart") return &heart;
    if (shape == "speaker") return &speaker;
    if (shape == "drop") return &drop;
    return nullptr;
}

// Names listed here skip the polygon lookup. All but the square are matched by name in Evaluate;
// the square has no test there and falls through to the plain box.
bool IsAnalytic(const std::string& s) {
    return s == "circle" || s == "square" || s == "roundrect" || s == "capsule" || s == "ring";
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = Dot(ab, ab);
    // Clamping keeps the nearest point on the segment; two equal corners give length 0 and t = 0,
    // which measures to `a`.
    const float t = len2 > 0 ? Clamp01(Dot(ap, ab) / len2) : 0.0f;
    return Distance(p, a + ab * t);
}

// One layer ready to evaluate: its polygon already in pixel space.
struct Prepared {
    const ArtLayer* layer;
    Vec2 c;
    float hw, hh, cosR, sinR;
    Poly poly;  // pixel space, centred on c, unrotated
};

// Keeps a pointer to `layer`, which must outlive the result. Sizes are halved because shapes are
// measured from the centre: size 0.5 in a picture 64 wide gives hw = 16. An unknown shape leaves
// `poly` empty, which Evaluate treats as a square.
Prepared Prepare(const ArtLayer& layer, int width, int height) {
    Prepared p{&layer,
               {layer.center.x * width, layer.center.y * height},
               layer.size.x * width * 0.5f,
               layer.size.y * height * 0.5f,
               std::cos(layer.rotation * Deg2Rad),
               std::sin(layer.rotation * Deg2Rad),
               {}};
    if (!IsAnalytic(layer.shape)) {
        const Poly* unit = NamedPolygon(layer.shape);
        if (!unit) {
            Log::WarningOnce("Sprite art: unknown shape '" + layer.shape + "' (painted as a square)");
        } else {
            for (Vec2 v : *unit) p.poly.push_back({v.x * p.hw, v.y * p.hh});
        }
    }
    return p;
}

// Signed distance to a box with corner radius r. With hw = hh = 10 and r = 2, the point (13, 0)
// gives dx = 5 and dy = -8, so 5 + 0 - 2 = 3; the centre gives 0 - 8 - 2 = -10.
float BoxDistance(Vec2 q, float hw, float hh, float r) {
    const float dx = std::fabs(q.x) - (hw - r);
    const float dy = std::fabs(q.y) - (hh - r);
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - r;
}

float Evaluate(const Prepared& s, Vec2 p) {
    // Into the layer's own frame.
    const Vec2 d = p - s.c;
    const Vec2 q{d.x * s.cosR + d.y * s.sinR, -d.x * s.sinR + d.y * s.cosR};
    const ArtLayer& l = *s.layer;
    const float minHalf = std::min(s.hw, s.hh);
    if (l.shape == "circle" || l.shape == "ring") {
        float dist;
        // Near-circles use the circle formula; an ellipse gets an approximation that is 0 on the
        // rim and scaled by the shorter half elsewhere.
        if (std::fabs(s.hw - s.hh) < 0.5f)
            dist = q.Length() - s.hw;
        else
            dist = (Vec2(q.x / s.hw, q.y / s.hh).Length() - 1.0f) * minHalf;
        if (l.shape == "ring") {
            // The band reaches inwards from the rim: with minHalf 20 and thickness 0.3, t = 3, so
            // distances 0 and -6 are its edges and -3 is its middle.
            const float t = l.thickness * minHalf * 0.5f;
            dist = std::fabs(dist + t) - t;
        }
        return dist;
    }
    if (l.shape == "roundrect") return BoxDistance(q, s.hw, s.hh, Clamp01(l.corner) * minHalf);
    if (l.shape == "capsule") return BoxDistance(q, s.hw, s.hh, minHalf);
    if (s.poly.empty()) return BoxDistance(q, s.hw, s.hh, 0.0f);

    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = s.poly.size() - 1; i < s.poly.size(); j = i++) {
        const Vec2 a = s.poly[i], b = s.poly[j];
        best = std::min(best, SegmentDistance(q, a, b));
        // Each edge crossed by a ray to the right flips `inside`, so an odd count means inside.
        // The first test holds only when the end heights differ, so the division never meets zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

ColorRgba Hue(float h) {
    // Repeat brings negative angles into range. As an example, h = 0.5 becomes 3, where x = 1 and
    // case 3 gives cyan.
    h = Repeat(h, 1.0f) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    switch (static_cast<int>(h)) {
        case 0:
            return {1, x, 0, 1};
        case 1:
            return {x, 1, 0, 1};
        case 2:
            return {0, 1, x, 1};
        case 3:
            return {0, x, 1, 1};
        case 4:
            return {x, 0, 1, 1};
        default:
            return {1, 0, x, 1};
    }
}

ColorRgba FillAt(const Prepared& s, Vec2 p) {
    const ArtLayer& l = *s.layer;
    const Vec2 d = p - s.c;
    const Vec2 q{d.x * s.cosR + d.y * s.sinR, -d.x * s.sinR + d.y * s.cosR};
    switch (l.gradient) {
        case ArtGradient::None:
            return l.fill;
        case ArtGradient::Vertical:
            // The top of the layer is `fill` and the bottom `fill2`; the floor of 1 pixel avoids
            // dividing by a tiny half-height.
            return Lerp(l.fill2, l.fill, (q.y / std::max(s.hh, 1.0f) + 1.0f) * 0.5f);
        case ArtGradient::Radial:
            return Lerp(l.fill, l.fill2, Vec2(q.x / std::max(s.hw, 1.0f), q.y / std::max(s.hh, 1.0f)).Length());
        case ArtGradient::Rainbow: {
            ColorRgba c = Hue(std::atan2(q.y, q.x) / (2 * Pi));
            c.a = l.fill.a;
            // The blend towards `fill2` starts at three quarters of the radius and reaches half of
            // fill2's alpha at the rim: (1 - 0.75) * 2 = 0.5.
            return Lerp(c, l.fill2, Clamp01(Vec2(q.x / s.hw, q.y / s.hh).Length() - 0.75f) * 2.0f * l.fill2.a);
        }
    }
    return l.fill;
}

// Non-premultiplied "over".
ColorRgba Over(ColorRgba dst, ColorRgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    // With no alpha at all the division below would be by zero. White at 0.5 over black at 0.5
    // gives a = 0.75 and channels of 0.5 / 0.75 = 0.67.
    if (a <= 0) return ColorRgba::Clear;
    auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

ArtGradient ParseGradient(const std::string& g) {
    if (g == "vertical") return ArtGradient::Vertical;
    if (g == "radial") return ArtGradient::Radial;
    if (g == "rainbow") return ArtGradient::Rainbow;
    return ArtGradient::None;
}

Vec2 ReadVec2(const Json& j, Vec2 def) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    if (j.is_number()) return {j.get<float>(), j.get<float>()};
    return def;
}

}  // namespace

ColorRgba ParseArtColor(const Json& value, ColorRgba fallback) {
    if (!value.is_string()) return fallback;
    const auto text = value.get<std::string>();
    if (text == "none" || text.empty()) return ColorRgba::Clear;
    return ColorRgba::FromHex(text, ColorRgba::Magenta);
}

ArtLayer ParseArtLayer(const Json& j) {
    ArtLayer l;
    l.shape = j.value("shape", l.shape);
    l.center = ReadVec2(j.value("center", Json()), l.center);
    // The key is "scale" because a top-level shape shares its JSON object with the picture, where
    // "size" means the picture's size.
    l.size = ReadVec2(j.value("scale", Json()), l.size);
    l.rotation = j.value("rotation", l.rotation);
    l.fill = ParseArtColor(j.value("fill", Json()), l.fill);
    // Falls back to the `fill` just parsed, so without the key both ends of a gradient match.
    l.fill2 = ParseArtColor(j.value("fill2", Json()), l.fill);
    l.gradient = ParseGradient(j.value("gradient", std::string()));
    if (l.gradient == ArtGradient::None && j.contains("fill2")) l.gradient = ArtGradient::Vertical;
    l.outline = ParseArtColor(j.value("outline", Json()), l.outline);
    // A visible outline defaults to 4 pixels, so the colour must be parsed first.
    l.outlineWidth = j.value("outlineWidth", l.outline.a > 0 ? 4.0f : 0.0f);
    l.corner = j.value("corner", l.corner);
    l.thickness = j.value("thickness", l.thickness);
    l.shine = j.value("shine", l.shine);
    return l;
}

ArtDescription ParseArtDescription(const Json& j) {
    ArtDescription d;
    const Vec2 size = ReadVec2(j.value("size", Json()), {64, 64});
    const float ppu = j.value("pixelsPerUnit", 1.0f);
    d.width = std::clamp(static_cast<int>(std::lround(size.x * ppu)), 1, 4096);
    d.height = std::clamp(static_cast<int>(std::lround(size.y * ppu)), 1, 4096);
    // Painting follows this order, so `layers` cover the top-level shape and the glyph lies over
    // both.
    if (j.contains("shape")) d.layers.push_back(ParseArtLayer(j));
    if (auto it = j.find("layers"); it != j.end() && it->is_array())
        for (const auto& l : *it) d.layers.push_back(ParseArtLayer(l));
    if (auto it = j.find("glyph"); it != j.end() && it->is_string()) {
        ArtLayer g;
        g.shape = it->get<std::string>();
        g.size = ReadVec2(j.value("glyphSize", Json()), {0.5f, 0.5f});
        g.center = ReadVec2(j.value("glyphCenter", Json()), {0.5f, 0.5f});
        g.rotation = j.value("glyphRotation", 0.0f);
        g.fill = ParseArtColor(j.value("glyphColor", Json()), ColorRgba::White);
        g.outline = ParseArtColor(j.value("glyphOutline", Json()), ColorRgba::Clear);
        g.outlineWidth = g.outline.a > 0 ? 3.0f : 0.0f;
        d.layers.push_back(g);
    }
    return d;
}

float ArtShapeDistance(const ArtLayer& layer, Vec2 p, int width, int height) {
    return Evaluate(Prepare(layer, width, height), p);
}

namespace {

void Paint(const ArtDescription& d, TextureImage& image) {
    std::vector<ColorRgba> px(static_cast<std::size_t>(d.width) * d.height, ColorRgba::Clear);
    for (const ArtLayer& layer : d.layers) {
        const Prepared s = Prepare(layer, d.width, d.height);
        // Only the layer's rotated box can be touched; bound the loop by its circumscribed square.
        const float reach = std::hypot(s.hw, s.hh) + 2;
        const int x0 = std::max(0, int(s.c.x - reach)), x1 = std::min(d.width - 1, int(s.c.x + reach));
        const int y0 = std::max(0, int(s.c.y - reach)), y1 = std::min(d.height - 1, int(s.c.y + reach));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                const float dist = Evaluate(s, p);
                // Coverage ramps over one pixel around the edge: dist 0.5 gives 0, dist 0 gives
                // 0.5, and dist -0.5 gives 1.
                const float cover = Clamp01(0.5f - dist);
                if (cover <= 0) continue;
                ColorRgba c = FillAt(s, p);
                // The outline lies inside the edge, so it does not enlarge the shape. With width
                // 4, dist -2 gives weight 0 (all outline), -4 gives 0.5, and from -4.5 inwards it
                // is all fill.
                if (layer.outlineWidth > 0 && layer.outline.a > 0)
                    c = Lerp(layer.outline, c, Clamp01(-dist - layer.outlineWidth + 0.5f));
                if (layer.shine) {
                    // Highlight: an ellipse in the upper-left third, fading to its rim.
                    const Vec2 hc{s.c.x - s.hw * 0.3f, s.c.y + s.hh * 0.38f};
                    const float r = Vec2((p.x - hc.x) / (s.hw * 0.45f), (p.y - hc.y) / (s.hh * 0.28f)).Length();
                    const float k = Clamp01(1.0f - r) * 0.55f;
                    c = Over(c, ColorRgba(1, 1, 1, k));
                }
                // Applied after the outline and shine, so both are cut to the shape's edge.
                c.a *= cover;
                auto& dst = px[static_cast<std::size_t>(y) * d.width + x];
                dst = Over(dst, c);
            }
        }
    }
    image.SetPixels(px);
    image.Apply();
}

}  // namespace

std::shared_ptr<TextureImage> PaintArt(const ArtDescription& d) {
    // Unknown shapes are reported now, as painting at once would.
    for (const ArtLayer& layer : d.layers) Prepare(layer, d.width, d.height);
    // The description is captured by value because the callback may run after the caller's own is
    // gone.
    return TextureImage::PaintedOnFirstUse(d.width, d.height, [d](TextureImage& target) { Paint(d, target); });
}

}  // namespace Platform
