/*
 * Draw takes the list in order, turns each item's clip and mask into pixel rectangles, and hands
 * both to DrawOne, which repeats the item's triangles and glyphs once per rectangle. Textures,
 * glyph images and fonts are made when first needed and kept in maps, so later frames reuse them.
 * Blend modes and clips are state of the SDL renderer or of a cached texture; whoever changes one
 * puts it back, since the next item relies on plain alpha blending. Text whose font or glyph image
 * is not available falls back to boxes.
 */
#include "platform/sdl/SdlDrawRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/TextureImage.h"
#include "platform/sdl/SdlLibraries.h"

namespace Platform {

using SdlLibraries::Sdl;
using SdlLibraries::SdlImage;
using SdlLibraries::SdlTtf;

namespace {

constexpr int kMaxGlyphs = 4096;  // past this many cached glyph images the cache starts over

// Clamps first, because a float outside 0 to 1 would wrap when narrowed to a byte. 0.5 becomes
// 127.5 and rounds to 128; 1.2 becomes 255.
SDL_Color ToSdl(ColorRgba c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// One quad (bl, br, tr, bl, tr, tl) turned a quarter: its bottom edge runs up or down the pixel grid.
bool IsQuarterTurnedQuad(const std::vector<SDL_Vertex>& v) {
    // Vertices 3 and 4 repeat bl and tr, so the four corners are read from 0, 1, 2 and 5.
    if (v.size() != 6) return false;
    const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    const SDL_FPoint bl = v[0].position, br = v[1].position, tr = v[2].position, tl = v[5].position;
    // bl (10,50), br (10,20), tr (40,20), tl (40,50) passes. An upright quad fails at once because
    // bl.x and br.x differ, and the last test rejects a bottom edge of no length.
    return near(bl.x, br.x) && near(tl.x, tr.x) && near(bl.y, tl.y) && near(br.y, tr.y) && !near(bl.y, br.y);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!Sdl().IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

// Rounds outwards, so a pixel that is only partly covered still belongs to the rectangle: 10.2 to
// 20.1 gives x 10 and width 11.
SDL_Rect PixelRect(const Rect& world, const ViewMapping& m) {
    const Rect p = m.ToPixelRect(world);
    const int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y));
    const int x1 = int(std::ceil(p.xMax())), y1 = int(std::ceil(p.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The parts of `area` outside every rectangle of `holes`, as disjoint rectangles.
std::vector<SDL_Rect> Complement(const SDL_Rect& area, const std::vector<SDL_Rect>& holes) {
    // The edges of the holes cut the area into a grid. No edge runs through a cell, so a cell lies
    // wholly inside or wholly outside each hole and testing one point decides it. Area 0..100
    // square with a hole at x 20..40, y 30..60 gives xs 0, 20, 40, 100 and ys 0, 30, 60, 100, and
    // in the end four rectangles: a full row above, two pieces beside the hole, a full row below.
    std::vector<int> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
    for (const auto& h : holes) {
        const SDL_Rect c = Intersect(area, h);
        if (c.w <= 0 || c.h <= 0) continue;
        xs.insert(xs.end(), {c.x, c.x + c.w});
        ys.insert(ys.end(), {c.y, c.y + c.h});
    }
    // std::unique only drops neighbours that are equal, so the sort has to come first. Without
    // duplicates no cell has zero width or height.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<SDL_Rect> out;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        int runStart = -1;
        // Runs one step past the last column. There `free` stays false, which closes a run that
        // reaches the right edge.
        for (std::size_t i = 0; i + 1 <= xs.size(); ++i) {
            bool free = false;
            if (i + 1 < xs.size()) {
                const SDL_Point c{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
                free = std::none_of(holes.begin(), holes.end(),
                                    [&](const SDL_Rect& h) { return SDL_PointInRect(&c, &h); });
            }
            if (free && runStart < 0) runStart = int(i);
            if (!free && runStart >= 0) {
                out.push_back({xs[runStart], ys[j], xs[i] - xs[runStart], ys[j + 1] - ys[j]});
                runStart = -1;
            }
        }
    }
    return out;
}

}  // namespace

// The static initialiser runs once, so a failure is remembered and not tried again. LoadTtf must
// come first: the function pointers in the table are null until it has succeeded.
bool EnsureSdlTextAndImages() {
    static const bool ok = [] {
        if (!SdlLibraries::LoadTtf()) return false;
        if (SdlTtf().WasInit() == 0 && SdlTtf().Init() != 0) {
            Log::Error(std::string("SDL2_ttf failed to start: ") + Sdl().GetError() + " (text drawn as boxes)");
            return false;
        }
        // Missing PNG support only warns and the result stays true, because drawing text does not
        // depend on it.
        if (!SdlLibraries::LoadImage() || (SdlImage().Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning(std::string("SDL2_image PNG support missing: ") + Sdl().GetError());
        return true;
    }();
    return ok;
}

SdlDrawRenderer::SdlDrawRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    // The result can be ignored here, since FontFor asks again and gets the remembered answer.
    EnsureSdlTextAndImages();
}

SdlDrawRenderer::~SdlDrawRenderer() {
    for (auto& [k, t] : _textures) Sdl().DestroyTexture(t.texture);
    for (auto& [k, g] : _glyphs) Sdl().DestroyTexture(g.texture);
    // A font was only opened once SDL2_ttf was loaded.
    for (auto& [k, f] : _fonts)
        if (f && SdlTtf().WasInit()) SdlTtf().CloseFont(f);
}

// The map is keyed by the image's address, which a new image may reuse after the old one is gone.
// The weak owner tells the two apart: once it has expired, the cached texture is not trusted even
// if the version number matches.
SDL_Texture* SdlDrawRenderer::TextureFor(const std::shared_ptr<const TextureImage>& image) {
    if (!image) return nullptr;
    Texture& t = _textures[image.get()];
    if (t.texture && t.version == image->Version() && !t.owner.expired()) return t.texture;
    // A texture of a dead image may have another size or filter, so it is made anew. When only the
    // version changed, the texture is kept and just its pixels are uploaded again below.
    if (t.texture && (t.owner.expired() || t.owner.lock() != image)) {
        Sdl().DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        t.texture = Sdl().CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image->Width(),
                                        image->Height());
        if (!t.texture) {
            Log::WarningOnce(std::string("SDL texture creation failed: ") + Sdl().GetError());
            // Dropping the entry lets the next draw try again. It also ends the life of `t`, so
            // nothing may use it after this line.
            _textures.erase(image.get());
            return nullptr;
        }
        Sdl().SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        Sdl().SetTextureScaleMode(t.texture,
                                  image->Filter() == TextureFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // The last argument is the length of a row in bytes, four per ARGB8888 pixel: a 64 pixel wide
    // image has rows of 256.
    Sdl().UpdateTexture(t.texture, nullptr, image->Raw().data(), image->Width() * 4);
    t.version = image->Version();
    t.owner = image;
    return t.texture;
}

// One font is opened per path and pixel size and stays open until the destructor. A failed open is
// stored as null, so a missing file is not opened again for every character.
TTF_Font* SdlDrawRenderer::FontFor(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = EnsureSdlTextAndImages() ? SdlTtf().OpenFont(path.c_str(), size) : nullptr;
    if (!font) {
        Log::WarningOnce("Font " + path + " cannot be opened by SDL2_ttf (text drawn as boxes)");
    } else {
        // Layout measured the unkerned advances; drawing must agree.
        SdlTtf().SetFontKerning(font, 0);
        SdlTtf().SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    _fonts[key] = font;
    return font;
}

// The returned pointer leads into the map and holds only until the next call, which may empty the
// cache. A glyph that could not be rendered is stored without a texture, so it is not tried again
// while the entry lasts.
const SdlDrawRenderer::Glyph* SdlDrawRenderer::GlyphFor(const std::string& path, char32_t cp, int size) {
    auto key = std::make_tuple(path, cp, size);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second.texture ? &it->second : nullptr;
    // Emptied before the new glyph goes in, so the pointer returned below stays valid.
    if (_glyphs.size() > kMaxGlyphs) {
        for (auto& [k, g] : _glyphs) Sdl().DestroyTexture(g.texture);
        _glyphs.clear();
    }
    Glyph g;
    TTF_Font* font = FontFor(path, size);
    if (font) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        SdlTtf().GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance);
        // Rendered in white because the vertex colours are multiplied in when drawing; one image
        // then serves text of every colour.
        if (SDL_Surface* s = SdlTtf().RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255})) {
            g.texture = Sdl().CreateTextureFromSurface(_renderer, s);
            g.width = s->w;
            g.height = s->h;
            // A glyph that starts right of the pen keeps its blank columns in the image, so minx 3
            // gives 0, while minx -2 gives -2.
            g.left = std::min(0, minx);
            g.ascent = SdlTtf().FontAscent(font);
            Sdl().FreeSurface(s);
            if (g.texture) Sdl().SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        }
    }
    auto& stored = _glyphs[key] = g;
    return stored.texture ? &stored : nullptr;
}

// Nothing reports the end of an image, so its texture would stay until the destructor without this
// sweep. erase returns the next entry, which is why the loop header does not advance.
void SdlDrawRenderer::Evict() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            Sdl().DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawRenderer::Draw(const DrawList& list, const ViewMapping& m, SDL_Color bars, const ViewCamera* camera) {
    if (++_frames % 120 == 0) Evict();
    _items = 0;
    _batches = 0;
    // A clip left on the renderer would cut the viewport fill below.
    Sdl().RenderSetClipRect(_renderer, nullptr);
    // Blending is off so that a background with alpha below 1 replaces the bar colour instead of
    // mixing with it.
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    Sdl().SetRenderDrawColor(_renderer, bars.r, bars.g, bars.b, bars.a);
    Sdl().RenderClear(_renderer);
    const SDL_Rect viewport{int(m.viewportX), int(m.viewportY), int(m.viewportWidth), int(m.viewportHeight)};
    const SDL_Color bg = ToSdl(list.background);
    Sdl().SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
    Sdl().RenderFillRect(_renderer, &viewport);
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Rect> holes;
    for (const Rect& r : list.maskAreas) holes.push_back(PixelRect(r, m));
    std::vector<SDL_Rect> outside;
    // The area outside the masks is worked out for the first item that needs it and shared by the
    // rest. It covers the whole viewport, not one item's clip, which is what makes it reusable.
    bool outsideReady = false;

    for (const DrawItem& item : list.items) {
        SDL_Rect base = viewport;
        if (item.clip) base = Intersect(base, PixelRect(*item.clip, m));
        if (base.w <= 0 || base.h <= 0) continue;
        std::vector<SDL_Rect> clips;
        switch (item.mask) {
            case MaskInteraction::None:
                clips.push_back(base);
                break;
            // Without any mask rectangle the clip list stays empty, and the item is not drawn.
            case MaskInteraction::VisibleInsideMask:
                for (const auto& h : holes)
                    if (SDL_Rect c = Intersect(base, h); c.w > 0 && c.h > 0) clips.push_back(c);
                break;
            // These rectangles do not overlap, so no pixel of a translucent item is blended twice.
            // Without masks they come down to the whole viewport.
            case MaskInteraction::VisibleOutsideMask:
                if (!outsideReady) {
                    outside = Complement(viewport, holes);
                    outsideReady = true;
                }
                for (const auto& o : outside)
                    if (SDL_Rect c = Intersect(base, o); c.w > 0 && c.h > 0) clips.push_back(c);
                break;
        }
        if (clips.empty()) continue;
        // Counted once per item, however many clips it is drawn through; _batches grows with each
        // clip.
        ++_items;
        DrawOne(item, m, clips);
    }
    Sdl().RenderSetClipRect(_renderer, nullptr);
    if (!list.passes.empty())
        for (const ScreenPass* pass : list.PassesFor(camera ? *camera : ViewCamera::Main())) DrawPass(*pass, viewport);
}

void SdlDrawRenderer::DrawPass(const ScreenPass& pass, const SDL_Rect& viewport) {
    // Without shaders the copy through the material is a multiply over the camera's viewport.
    const SDL_Color k = ToSdl(pass.Multiplier());
    // Multiplying by white changes nothing, so the fill is skipped.
    if (k.r == 255 && k.g == 255 && k.b == 255) return;
    Sdl().RenderSetClipRect(_renderer, &viewport);
    // MOD multiplies what is already drawn by the fill colour: 200 under a factor of 128 becomes
    // about 100.
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_MOD);
    Sdl().SetRenderDrawColor(_renderer, k.r, k.g, k.b, 255);
    Sdl().RenderFillRect(_renderer, &viewport);
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Sdl().RenderSetClipRect(_renderer, nullptr);
}

// SDL takes the blend mode from the texture when there is one and from the renderer otherwise,
// hence the two branches. The texture is cached and may serve other items, so its mode has to be
// restored as well.
void SdlDrawRenderer::DrawOne(const Platform::DrawItem& item, const ViewMapping& m,
                              const std::vector<SDL_Rect>& clips) {
    SDL_Texture* texture = item.texture ? TextureFor(item.texture) : nullptr;
    const bool additive = item.blend == BlendMode::Additive;
    if (texture && additive) Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    if (!texture && additive) Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_ADD);
    for (const SDL_Rect& clip : clips) {
        Sdl().RenderSetClipRect(_renderer, &clip);
        if (!item.triangles.empty()) DrawTriangles(item, m, texture);
        if (!item.glyphs.empty()) DrawGlyphs(item, m);
    }
    if (texture && additive) Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (!texture && additive) Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlDrawRenderer::DrawTriangles(const Platform::DrawItem& item, const ViewMapping& m, SDL_Texture* texture) {
    const auto& tri = item.triangles;
    // One unrotated quad of one colour: a plain copy is much cheaper than triangles in the software renderer.
    if (texture && tri.size() == 6 && tri[0].color == tri[1].color && tri[0].color == tri[2].color &&
        tri[0].color == tri[5].color) {
        const Vec2 bl = m.ToPixel(tri[0].position), br = m.ToPixel(tri[1].position);
        const Vec2 tr = m.ToPixel(tri[2].position), tl = m.ToPixel(tri[5].position);
        const bool aligned = std::fabs(bl.y - br.y) < 0.01f && std::fabs(tl.y - tr.y) < 0.01f &&
                             std::fabs(bl.x - tl.x) < 0.01f && std::fabs(br.x - tr.x) < 0.01f;
        int tw = 0, th = 0;
        Sdl().QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Converts to texels, because the source rectangle of a copy has whole numbers only. In a
        // 64 wide texture u 0.25 is texel 16 and can be copied; 0.26 is 16.64 and goes through the
        // triangles.
        const float u0 = std::min(tri[0].uv.x, tri[1].uv.x) * tw, u1 = std::max(tri[0].uv.x, tri[1].uv.x) * tw;
        const float v0 = std::min(tri[2].uv.y, tri[0].uv.y) * th, v1 = std::max(tri[2].uv.y, tri[0].uv.y) * th;
        const bool whole = std::fabs(u0 - std::round(u0)) < 0.01f && std::fabs(u1 - std::round(u1)) < 0.01f &&
                           std::fabs(v0 - std::round(v0)) < 0.01f && std::fabs(v1 - std::round(v1)) < 0.01f;
        if (aligned && whole) {
            const SDL_Color c = ToSdl(tri[0].color);
            Sdl().SetTextureColorMod(texture, c.r, c.g, c.b);
            Sdl().SetTextureAlphaMod(texture, c.a);
            const SDL_Rect src{int(std::round(u0)), int(std::round(v0)), int(std::round(u1 - u0)),
                               int(std::round(v1 - v0))};
            // Pixel y grows downwards, so an upright quad has bl.y greater than tl.y. The size
            // must be positive, so a mirrored quad is expressed by the flip flags: bl.x 50 and
            // br.x 20 give x 20, width 30 and a horizontal flip.
            const SDL_FRect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::fabs(br.x - bl.x),
                                std::fabs(bl.y - tl.y)};
            int flip = SDL_FLIP_NONE;
            if (bl.x > br.x) flip |= SDL_FLIP_HORIZONTAL;
            if (bl.y < tl.y) flip |= SDL_FLIP_VERTICAL;
            Sdl().RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            Sdl().SetTextureColorMod(texture, 255, 255, 255);
            Sdl().SetTextureAlphaMod(texture, 255);
            ++_batches;
            return;
        }
    }
    // A member rather than a local, so its memory is reused from call to call.
    _vertices.clear();
    _vertices.reserve(tri.size());
    for (const DrawVertex& v : tri) {
        const Vec2 p = m.ToPixel(v.position);
        _vertices.push_back({{p.x, p.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    if (texture && IsQuarterTurnedQuad(_vertices)) {
        // SDL's software renderer copies a pair of triangles that covers a grid-aligned rectangle as an unturned
        // picture; one triangle at a time keeps the turn.
        Sdl().RenderGeometry(_renderer, texture, _vertices.data(), 3, nullptr, 0);
        Sdl().RenderGeometry(_renderer, texture, _vertices.data() + 3, 3, nullptr, 0);
    } else {
        Sdl().RenderGeometry(_renderer, texture, _vertices.data(), int(_vertices.size()), nullptr, 0);
    }
    // One batch, even if a quarter turn split it into two calls.
    ++_batches;
}

void SdlDrawRenderer::DrawGlyphs(const Platform::DrawItem& item, const ViewMapping& m) {
    for (const DrawGlyph& g : item.glyphs) {
        const float emPixels = g.emUp.Length() * m.pixelsPerUnit;
        if (emPixels < 1.0f) continue;
        // The size only picks the resolution of the glyph image. Positions are in ems, so at 700
        // pixels the 512 image is simply stretched.
        const int size = std::clamp(int(std::lround(emPixels)), 2, 512);
        const Glyph* glyph = item.fontPath.empty() ? nullptr : GlyphFor(item.fontPath, g.codepoint, size);
        // u runs along the line and v upwards, both in ems from the glyph's origin, so turned or
        // slanted text needs no special case.
        auto world = [&](float u, float v) { return m.ToPixel(g.origin + g.emRight * u + g.emUp * v); };
        float left, right, top, bottom;
        if (glyph) {
            // From pixels to ems: with size 32, ascent 24 and height 40, top is 0.75 and bottom is
            // -0.5, below the baseline.
            const float k = 1.0f / float(size);
            left = glyph->left * k;
            right = (glyph->left + glyph->width) * k;
            top = glyph->ascent * k;
            bottom = (glyph->ascent - glyph->height) * k;
        } else {
            // No font: a box per character, so text still shows where it is.
            left = 0.08f;
            // An advance of 0.6 ends the box at 0.52; a very narrow character still gets a right
            // edge at 0.2.
            right = std::max(0.2f, g.advance - 0.08f);
            top = 0.72f;
            bottom = 0.0f;
        }
        const Vec2 pbl = world(left, bottom), pbr = world(right, bottom), ptr = world(right, top),
                   ptl = world(left, top);
        const SDL_Color ct = ToSdl(g.colorTop),
                        cb = ToSdl(glyph ? g.colorBottom : g.colorBottom.WithAlpha(g.colorBottom.a * 0.6f));
        // Two triangles, bl br tr and bl tr tl. Texture v is 0 at the top row of the image, so the
        // upper corners take 0 and the top colour.
        const SDL_Vertex v[6] = {{{pbl.x, pbl.y}, cb, {0, 1}}, {{pbr.x, pbr.y}, cb, {1, 1}},
                                 {{ptr.x, ptr.y}, ct, {1, 0}}, {{pbl.x, pbl.y}, cb, {0, 1}},
                                 {{ptr.x, ptr.y}, ct, {1, 0}}, {{ptl.x, ptl.y}, ct, {0, 0}}};
        Sdl().RenderGeometry(_renderer, glyph ? glyph->texture : nullptr, v, 6, nullptr, 0);
        ++_batches;
    }
}

}  // namespace Platform
