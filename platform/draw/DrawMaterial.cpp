/*
 * Keeps a material's values in maps keyed by property name, separate from the list of declared
 * names, so storing a value does not declare its property and a declared one may have no value
 * yet. Create picks the declared list from the look name, and HasShine needs both sides: the
 * declarations and a positive stored width.
 */
#include "platform/draw/DrawMaterial.h"

#include <algorithm>

namespace Platform {

DrawMaterial::DrawMaterial(std::string name, std::vector<std::string> properties)
    : _name(std::move(name)), _properties(std::move(properties)) {
    // Added only when absent, so a caller that passes "_Color" itself still ends up with one
    // entry.
    for (const char* always : {"_Color", "_MainTex"})
        if (std::find(_properties.begin(), _properties.end(), always) == _properties.end())
            _properties.emplace_back(always);
}

std::shared_ptr<DrawMaterial> DrawMaterial::Create(std::string_view look) {
    if (look == "TileShine")
        return std::make_shared<DrawMaterial>(
            "TileShine", std::vector<std::string>{"_ShineWidth", "_ShineLocation", "_Width", "_TimeController"});
    if (look == "Plasma")
        return std::make_shared<DrawMaterial>("Plasma", std::vector<std::string>{"_Width", "_TimeController"});
    if (look == "Line") return std::make_shared<DrawMaterial>("Line");
    return std::make_shared<DrawMaterial>(std::string(look.empty() ? "Sprite" : look));
}

bool DrawMaterial::HasProperty(std::string_view property) const {
    return std::find(_properties.begin(), _properties.end(), property) != _properties.end();
}

float DrawMaterial::GetFloat(std::string_view property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

void DrawMaterial::SetFloat(std::string_view property, float value) {
    _floats[std::string(property)] = value;
}

ColorRgba DrawMaterial::GetColor(std::string_view property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? ColorRgba::White : it->second;
}

void DrawMaterial::SetColor(std::string_view property, ColorRgba value) {
    _colors[std::string(property)] = value;
}

bool DrawMaterial::HasShine() const {
    // A Plasma material given _ShineWidth 0.2 still reports no shine, because it declares neither
    // shine property.
    return HasProperty("_ShineLocation") && HasProperty("_ShineWidth") && GetFloat("_ShineWidth") > 0;
}

}  // namespace Platform
