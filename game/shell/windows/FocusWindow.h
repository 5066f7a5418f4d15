// The tutorial focus overlay: a shade over the screen with lit holes cut over chosen places (board cells, units,
// buttons), an optional speech text, and one interface item lifted in front of the shade. Rides on the focus
// template's MessageWindow, which gives it the open and close life; opened by Windows::OpenFocusWindow. While one
// exists the menu's back key does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class CameraAnchor;
class SceneObject;
class SpriteClipMask;
class SpriteDrawer;
}  // namespace Platform

namespace Mirelock::UI {

// On every hole template; the focus window fills in the copy's mask.
class BoxesHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(BoxesHandler, Platform::SceneComponent, "Mirelock.UI.BoxesHandler")

public:
    Platform::Ref<Platform::SpriteClipMask> mask;

    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;
};

class FocusWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(FocusWindow, Platform::SceneComponent, "Mirelock.UI.FocusWindow")

public:
    /// Board cells are this many units wide for FocusOnGridPoint's indent and size.
    static constexpr float kCellUnits = 112.0f;
    /// The square hole's width at scale 1.
    static constexpr float kSquareMaskSize = 256.0f;
    /// The item lifted in front of the shade sits at this local z.
    static constexpr float kLiftedZ = -155.0f;

    Platform::Ref<Platform::SceneObject> squareMask;            // hole template, hidden
    Platform::Ref<Platform::SpriteClipMask> roundedSquareMask;  // rounded hole template, hidden
    Platform::Ref<Platform::SceneObject> cloudText;             // the speech text; a TextLabel below it
    Platform::Ref<Platform::SpriteDrawer> shadow;               // the shade (not read here)
    Platform::Ref<Platform::CameraAnchor> anchor;               // keeps the overlay on screen
    float maskSize = 0;                                         // designer value, not read here
    Platform::Ref<Platform::SceneObject> prevItem;
    Platform::Vec3 prevItemLocalPosition;

    /// One hole per world point, in list order, moved by the indent and scaled to `size` (units); then the speech
    /// text, or its object hidden when the text is empty. Holes stay until the overlay closes.
    void FocusOn(const std::vector<Platform::Vec3>& points, Platform::Vec3 indent, Platform::Vec2 size,
                 const std::string& text, bool rounded);
    void FocusOn(Platform::Vec3 point, Platform::Vec3 indent, Platform::Vec2 size, const std::string& text);
    /// A square hole on a board cell; indent and size in cells (112 units each).
    void FocusOnGridPoint(Platform::GridPoint point, Platform::Vec3 indent, Platform::Vec2 size,
                          const std::string& text);
    /// Puts the item lifted before back, then lifts this one (none: only the putting back) to local z -155.
    void TryPutUp(Platform::SceneObject* item);
    void SetCloudTextPosition(Platform::Vec3 world);
    void ResetPrevItem();
    void HideTemplates();

    /// The holes made so far, in the order they were cut.
    const std::vector<Platform::Ref<Platform::SceneObject>>& Holes() const { return _holes; }

    // Template fields: "squareMask", "roundedSquareMask", "cloudText", "shadow", "anchor" (child paths), "maskSize".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::string _paths[5];
    std::vector<Platform::Ref<Platform::SceneObject>> _holes;
};

}  // namespace Mirelock::UI
