// The two figures of the how-to tutorials: the instructor with its speech text, and the finger that shows the move.
// Scene components at the roots of InstructorMechanicNode's templates; the running script owns their objects.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3::Tutorials {

/// The board layout's world position of a cell (the instructor, finger and mask have no parent).
Platform::Vec3 CellWorldPosition(Platform::GridPoint point);

class InstructorController : public Platform::SceneComponent {
    PLATFORM_TYPE(InstructorController, Platform::SceneComponent, "Quorvane.Match3.Tutorials.InstructorController")

public:
    Platform::Ref<Platform::TextLabel> TextMesh;
    Platform::Ref<Platform::SpriteView> Sprite;

    /// The core's text for "Learn/" + key; an empty label when the provider has none.
    void SetText(std::string_view key);
    void SetSprite(const std::string& name);
    void SetDefault() { SetSprite("Instructor"); }
    void SetWinking() { SetSprite("InstructorWinking"); }
    void SetWorried() { SetSprite("InstructorWorried"); }
    void SetPenguin() { SetSprite("Penguin"); }
    /// The instructor has no parent: this is its world position.
    void SetPosition(const Platform::Vec3& position);

    /// "TextMesh" and "Sprite": child paths of the label and the character.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _textPath, _spritePath;
};

class FingerController : public Platform::SceneComponent {
    PLATFORM_TYPE(FingerController, Platform::SceneComponent, "Quorvane.Match3.Tutorials.FingerController")

public:
    Platform::Sequence _sequence;

    /// A swipe from one cell to the other, for ever (3.5 s a cycle): wait 0.5 s, move 1.5 s, fade out 0.5 s and
    /// jump back, wait 0.5 s, fade in 0.5 s. Replaces a running loop at once (killed, not completed).
    void Move(Platform::GridPoint start, Platform::GridPoint end);
    /// A double tap on one cell, for ever (1.5 s a cycle), from 35 units below it.
    void OnePoint(Platform::GridPoint point);
    /// Stops the loop without completing it.
    void Kill();

protected:
    void OnDisable() override { Kill(); }
    void OnDestroy() override { Kill(); }

private:
    Platform::SpriteView* Picture() const;
    Platform::Sequence NewLoop();
};

}  // namespace Quorvane::Match3::Tutorials
