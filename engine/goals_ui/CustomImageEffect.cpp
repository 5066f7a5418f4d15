/*
 * Configures a full-screen pass with a material read from JSON. Configure hands the
 * "effectMaterial" field to ReadMaterial, which builds a material from a bare look name or from an
 * object of parameters, and CloneComponent passes the same material on to a copy.
 */
#include "engine/goals_ui/CustomImageEffect.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"

namespace Quorvane::Match3::Utils {
namespace {

// Returns null for a field that is neither a string nor an object, which Configure reports. A
// single bad parameter inside an object is only logged and skipped, so the rest of the material
// still applies.
std::shared_ptr<Platform::DrawMaterial> ReadMaterial(const Platform::Json& field) {
    if (field.is_string()) return Platform::DrawMaterial::Create(field.get<std::string>());
    if (!field.is_object()) return nullptr;
    auto material = Platform::DrawMaterial::Create(Platform::ReadField<std::string>(field, "name", "Sprite"));
    for (const auto& [key, value] : field.items()) {
        if (key == "name") continue;
        if (value.is_number()) {
            material->SetFloat(key, value.get<float>());
        } else if (value.is_string() ||
                   (value.is_array() && value.size() >= 3 && value.size() <= 4 &&
                    std::all_of(value.begin(), value.end(), [](const Platform::Json& v) { return v.is_number(); }))) {
            // An unreadable colour keeps the material's current one rather than turning black.
            material->SetColor(key, Platform::ReadColorField(field, key.c_str(), material->GetColor(key)));
        } else {
            Platform::Log::Warning("CustomImageEffect: material parameter \"" + key + "\" is not a number or colour");
        }
    }
    return material;
}

}  // namespace

void CustomImageEffect::Configure(const Platform::Json& description) {
    Platform::ScreenEffect::Configure(description);
    const auto it = description.find("effectMaterial");
    // A missing key leaves the current material alone, while an explicit null clears it without a
    // warning. A value of the wrong kind, such as a number, also clears it but is logged.
    if (it == description.end()) return;
    effectMaterial = it->is_null() ? nullptr : ReadMaterial(*it);
    if (!it->is_null() && !effectMaterial)
        Platform::Log::Warning("CustomImageEffect: \"effectMaterial\" must be a look name or an object");
}

std::unique_ptr<Platform::SceneComponent> CustomImageEffect::CloneComponent() const {
    // The copy shares the material, as drawers share theirs.
    auto copy = std::make_unique<CustomImageEffect>();
    // Only the pointer is copied, so a parameter changed on this material later shows in both
    // effects.
    copy->effectMaterial = effectMaterial;
    copy->SetCamera(Camera());
    return copy;
}

}  // namespace Quorvane::Match3::Utils
