// After its camera has drawn the frame, copies the image to the screen through `effectMaterial` (a full-screen
// pass). Owned by the goals and board UI subsystem.
#pragma once

#include <memory>

#include "platform/draw/ScreenEffect.h"

namespace Quorvane::Match3::Utils {

class CustomImageEffect : public Platform::ScreenEffect {
    PLATFORM_TYPE(CustomImageEffect, Platform::ScreenEffect, "CustomImageEffect")

public:
    // None: the image is copied unchanged.
    std::shared_ptr<Platform::DrawMaterial> effectMaterial;

    std::shared_ptr<const Platform::DrawMaterial> PassMaterial() const override { return effectMaterial; }
    // "effectMaterial": a material look name ("Sprite", "TileShine", ...) or an object with "name" and the
    // material's parameters: numbers are floats, "#RRGGBB[AA]" strings and [r, g, b(, a)] arrays are colours.
    void Configure(const Platform::Json& description) override;
    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;
};

}  // namespace Quorvane::Match3::Utils
