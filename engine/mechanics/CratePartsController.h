// The view component of a crate template: the box and its front boards, recoloured for a coloured crate and put
// back for a plain one. Owned by the crate part it sits on.
#pragma once

#include <array>
#include <string>

#include "engine/core/TokenColor.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteCollection;
class SpriteView;
}  // namespace Platform

namespace Quorvane::Match3 {

class CratePartsController : public Platform::SceneComponent {
    PLATFORM_TYPE(CratePartsController, Platform::SceneComponent, "Quorvane.Match3.Mechanic.Token.CratePartsController")

public:
    Platform::SpriteView* Box = nullptr;                  // may be absent
    Platform::SpriteView* Board1 = nullptr;               // may be absent
    Platform::SpriteView* Board2 = nullptr;               // may be absent
    Platform::SpriteCollection* _plainBoxData = nullptr;  // saved the first time the crate is coloured
    std::array<Platform::Vec3, 3> _boardsPositions{};     // [2]: Board2's plain local position

    /// All: the plain sprites; a colour: the coloured box sprites of that colour.
    void SetColor(TokenColor color);

    /// Reads "Box", "Board1" and "Board2" as paths of children holding the sprites.
    void Configure(const Platform::Json& description) override;
    std::unique_ptr<Platform::SceneComponent> CloneComponent() const override;

protected:
    void Awake() override;

private:
    std::string _boxPath, _board1Path, _board2Path;
};

}  // namespace Quorvane::Match3
