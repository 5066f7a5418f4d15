// The speech cloud: a bubble with a pointed corner, placed so that the corner's tip touches a given node, and
// the button that opens one with a text of the "Story" table. The view rides on the cloud template's
// MessageWindow (opened by Windows::OpenMessageCloud); the opener is a button anywhere in a scene.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::UI {

enum class VerticalAlignment : int { Up = 0, Down = 1 };
enum class HorizontalAlignment : int { Left = 0, Middle = 1, Right = 2 };

class MessageCloudView : public Platform::SceneComponent {
    PLATFORM_TYPE(MessageCloudView, Platform::SceneComponent, "Mirelock.UI.MessageCloudView")

public:
    Platform::Ref<Platform::SceneObject> corner;  // the pointed corner
    float sideStep = 300;                         // the corner's sideways offset
    float cornerPartHeight = 133;                 // the height of the corner
    Platform::Ref<Platform::SceneObject> pivot;   // what the corner points at

    VerticalAlignment GetVerticalAlignment() const { return _vertical; }
    /// Up turns the corner to 180 degrees (the bubble hangs below the pivot), Down to 0 (it sits above). A value
    /// outside the enumeration throws std::out_of_range and keeps the previous corner.
    void SetVerticalAlignment(VerticalAlignment alignment);
    HorizontalAlignment GetHorizontalAlignment() const { return _horizontal; }
    /// The corner's local x: -sideStep, 0 or +sideStep; out of range as above.
    void SetHorizontalAlignment(HorizontalAlignment alignment);
    /// Stores the node and moves the cloud so the corner's tip touches it.
    void SetPivot(Platform::SceneObject* node);

    // Template fields: "corner" (child path), "sideStep", "cornerPartHeight", "verticalAlignment",
    // "horizontalAlignment" (numbers).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void UpdatePosition();

    VerticalAlignment _vertical = VerticalAlignment::Down;
    HorizontalAlignment _horizontal = HorizontalAlignment::Middle;
    std::string _cornerPath;
};

// Opens a speech cloud: the "Story" text of `messageId`, or `messageId` itself when the table has none.
class MessageCloudOpener : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(MessageCloudOpener, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.MessageCloudOpener")

public:
    std::string messageId;
    VerticalAlignment verticalAlignment = VerticalAlignment::Down;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Middle;
    Platform::Ref<Platform::SceneObject> pivot;

    void HandleClick() override;

    // Template fields: "messageId", "verticalAlignment", "horizontalAlignment", "pivot" (a path from this object;
    // none: this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _pivotPath;
};

}  // namespace Mirelock::UI
