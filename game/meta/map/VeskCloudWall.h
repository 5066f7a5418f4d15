// The cloud wall over the map: two cloud halves that slide apart to uncover the map and together to cover it, with a
// background that blocks the map's touches while the wall is shut. A scene component of the map page; the intro
// boss scenario opens it.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Mirelock::UI::Map {

class VeskCloudWall : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskCloudWall, Platform::SceneComponent, "Mirelock.UI.Map.VeskCloudWall")

public:
    Platform::Ref<Platform::SceneObject> right, left, invisibleBg;
    float duration = 1.5f;
    float endPosition = 1200.0f;

    /// Halves apart (opened) or both at the middle, at once.
    void Init(bool isOpened);
    /// Slides the halves apart; then the blocking background goes and "wall opened" is logged.
    void Open();
    /// Shows the blocking background and slides the halves together; then "wall closed" is logged.
    void Close();
    bool IsRunning() const { return _seq.IsActive() && !_seq.IsComplete(); }

    // Template fields: "right", "left", "invisibleBg" (paths from this object), "duration", "endPosition".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Run(float rightX, float leftX, bool opening);
    std::string _paths[3];
    Platform::Sequence _seq;
};

}  // namespace Mirelock::UI::Map
