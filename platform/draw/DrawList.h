// What one frame shows: the drawing components' output in draw order, in world units. The headless backend
// keeps the last list so tests can assert what is on screen; the desktop backend turns it into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

class TextureImage;
class DrawComponent;
class DrawMaterial;
class ViewCamera;

enum class BlendMode { Alpha, Additive };
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct DrawVertex {
    Vec2 position;  // world
    Vec2 uv;        // texture coordinates, v down from the picture's top row
    ColorRgba color;
};

// One character: the pen on the baseline plus the world vectors of one em to the right and one em up, so
// renderers rasterise the glyph at the size it covers on screen.
struct DrawGlyph {
    char32_t codepoint = 0;
    Vec2 origin;
    Vec2 emRight;
    Vec2 emUp;
    ColorRgba colorTop;
    ColorRgba colorBottom;
    float advance = 0;  // em units, for placeholder boxes
};

struct DrawItem {
    std::string_view kind;  // component type name: "SpriteView", "TextLabel", ... (static text)
    std::string objectName;
    float z = 0;  // world z; more negative is nearer and drawn later
    int sortingOrder = 0;
    std::uint64_t serial = 0;                     // creation order of the component
    std::shared_ptr<const TextureImage> texture;  // none: flat colour
    std::string spriteName;                       // "" when no picture
    std::vector<DrawVertex> triangles;            // three vertices per triangle
    std::vector<DrawGlyph> glyphs;
    std::string fontPath;                // glyph source; "" for the builtin boxes
    std::string text;                    // labels: the text the player reads (tags removed)
    ColorRgba color = ColorRgba::White;  // the component's tint, alpha included
    Rect worldRect;                      // the area covered
    std::optional<Rect> clip;            // from MaskRect ancestors, world
    MaskInteraction mask = MaskInteraction::None;
    BlendMode blend = BlendMode::Alpha;
    const DrawComponent* source = nullptr;  // valid only while the frame is drawn
};

// A full-screen step after a camera has drawn the items: its image is copied back through `material`.
// Renderers approximate it without shaders: the material's "_Color" multiplies the image, its alpha says how
// much; other parameters are kept for readers only.
struct ScreenPass {
    std::string kind;  // component type name
    std::string objectName;
    std::shared_ptr<const DrawMaterial> material;  // none: a plain copy
    const ViewCamera* camera = nullptr;            // the camera it follows; none: the main camera
    bool Follows(const ViewCamera& view) const;
    // The multiplier the approximation applies per channel (white leaves the image as it is).
    ColorRgba Multiplier() const;
};

struct DrawList {
    std::vector<DrawItem> items;     // in draw order, back to front
    std::vector<ScreenPass> passes;  // after all items, in the order their components were enabled
    std::vector<Rect> maskAreas;     // opaque areas of the enabled SpriteClipMasks, world
    ColorRgba background = ColorRgba::FromBytes(24, 40, 48);
    long long frame = 0;

    // First item showing the sprite / the text (tags removed) / of a component kind; none when absent.
    const DrawItem* FindSprite(std::string_view spriteName) const;
    const DrawItem* FindText(std::string_view text) const;
    const DrawItem* FindKind(std::string_view kind) const;
    // Draw position of the first item with the sprite name, -1 when absent.
    int IndexOfSprite(std::string_view spriteName) const;
    std::size_t CountKind(std::string_view kind) const;
    // The passes to run after drawing through `view`, in order.
    std::vector<const ScreenPass*> PassesFor(const ViewCamera& view) const;
};

}  // namespace Platform
