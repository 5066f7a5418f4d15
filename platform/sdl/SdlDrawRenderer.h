// Turns a frame's DrawList into pixels on one SDL renderer (window or software surface): picture uploads,
// glyph rasterisation through SDL2_ttf, clips and sprite masks. Internal to the desktop backend; owned by
// whoever owns the SDL_Renderer, and destroyed before it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/draw/ViewMapping.h"

namespace Platform {

class TextureImage;
class ViewCamera;

class SdlDrawRenderer {
public:
    explicit SdlDrawRenderer(SDL_Renderer* renderer);
    ~SdlDrawRenderer();
    SdlDrawRenderer(const SdlDrawRenderer&) = delete;
    SdlDrawRenderer& operator=(const SdlDrawRenderer&) = delete;

    // Clears the target to `bars`, fills the viewport with the list's background, draws the items, then runs
    // the screen passes that follow `camera` (none: the main camera) over the viewport.
    void Draw(const DrawList& list, const ViewMapping& mapping, SDL_Color bars = {0, 0, 0, 255},
              const ViewCamera* camera = nullptr);

    // Counters of the last Draw (benchmarks).
    int LastItemCount() const { return _items; }
    int LastBatchCount() const { return _batches; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::weak_ptr<const TextureImage> owner;
    };
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int left = 0;  // pixels from the pen to the surface's left edge
        int ascent = 0;
    };

    SDL_Texture* TextureFor(const std::shared_ptr<const TextureImage>& image);
    const Glyph* GlyphFor(const std::string& fontPath, char32_t codepoint, int pixelSize);
    TTF_Font* FontFor(const std::string& fontPath, int pixelSize);
    void DrawOne(const DrawItem& item, const ViewMapping& m, const std::vector<SDL_Rect>& clips);
    void DrawTriangles(const DrawItem& item, const ViewMapping& m, SDL_Texture* texture);
    void DrawGlyphs(const DrawItem& item, const ViewMapping& m);
    void DrawPass(const ScreenPass& pass, const SDL_Rect& viewport);
    void Evict();

    SDL_Renderer* _renderer;
    std::map<const TextureImage*, Texture> _textures;
    std::map<std::tuple<std::string, char32_t, int>, Glyph> _glyphs;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::vector<SDL_Vertex> _vertices;
    int _items = 0;
    int _batches = 0;
    int _frames = 0;
};

// TTF_Init / IMG_Init once per process; false (logged once) when SDL2_ttf cannot start.
bool EnsureSdlTextAndImages();

}  // namespace Platform
