// A drawing material: named float and colour parameters, a main texture with offset and scale. SDL has no
// custom shaders, so renderers approximate the looks (tint, scrolling, shine band) from these values, and
// tests read them back. Shared between drawers through shared_ptr.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace Platform {

class TextureImage;

class DrawMaterial {
public:
    // `properties` are the names the material declares (HasProperty); "_Color" and "_MainTex" always are.
    explicit DrawMaterial(std::string name = "Sprite", std::vector<std::string> properties = {});
    // A material of a known look: "Sprite", "TileShine" (_ShineWidth, _ShineLocation, _Width, _TimeController),
    // "Plasma" (_Width, _TimeController), "Line". Other names get the plain sprite properties.
    static std::shared_ptr<DrawMaterial> Create(std::string_view look);

    const std::string& Name() const { return _name; }
    bool HasProperty(std::string_view property) const;

    // Unset floats read 0; unset colours read white. Setting an undeclared name stores it without declaring it.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    ColorRgba GetColor(std::string_view property) const;
    void SetColor(std::string_view property, ColorRgba value);
    ColorRgba Color() const { return GetColor("_Color"); }
    void SetColor(ColorRgba value) { SetColor("_Color", value); }

    Vec2 MainTextureOffset() const { return _offset; }
    void SetMainTextureOffset(Vec2 offset) { _offset = offset; }
    Vec2 MainTextureScale() const { return _scale; }
    void SetMainTextureScale(Vec2 scale) { _scale = scale; }
    const std::shared_ptr<TextureImage>& MainTexture() const { return _texture; }
    void SetMainTexture(std::shared_ptr<TextureImage> texture) { _texture = std::move(texture); }

    // The shine band the renderers add over a sprite: location and width as fractions of its width; width 0 is
    // no band. Read from _ShineLocation/_ShineWidth when declared.
    bool HasShine() const;

private:
    std::string _name;
    std::vector<std::string> _properties;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, ColorRgba, std::less<>> _colors;
    Vec2 _offset{0, 0};
    Vec2 _scale{1, 1};
    std::shared_ptr<TextureImage> _texture;
};

}  // namespace Platform
