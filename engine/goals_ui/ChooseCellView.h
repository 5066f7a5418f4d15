// Dims the board except for the cells a booster may target: a black background under a painted clip mask.
// Owned by the goals and board UI subsystem; the HUD opens it with the pickaxe and glove overlays.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
class SpriteClipMask;
class SpriteDrawer;
class SpriteImage;
class TextureImage;
}  // namespace Platform

namespace Quorvane::Match3::UI {

class ChooseCellView : public Platform::SceneSingleton<ChooseCellView> {
    PLATFORM_TYPE(ChooseCellView, Platform::SceneComponent, "Quorvane.Match3.UI.ChooseCellView")

public:
    static inline int squareSide = 58;  // mask pixels per cell
    static constexpr int kCellsAcross = 12;
    static constexpr float kDimAlpha = 0.546875f;
    static constexpr float kFadeDuration = 0.5f;

    // The mask node must sit at the origin of the board layout.
    Platform::Ref<Platform::SpriteClipMask> spriteMask;
    Platform::Ref<Platform::SpriteDrawer> blackBg;
    std::shared_ptr<Platform::SpriteImage> _mySprite;
    Platform::Ref<Quorvane::Match3::Board> board;

    void Open();
    void Close();
    void SetActive(bool isActive);

    void SelectVisibleCells();
    // Tokens whose exact kind is T; subclasses do not count.
    template <class T>
    void SelectTokensOfType() {
        std::vector<Platform::GridPoint> points;
        if (Quorvane::Match3::Board* b = Board())
            for (const auto& [point, token] : b->Tokens())
                if (token && typeid(*token) == typeid(T)) points.push_back(point);
        DrawMask(points);
    }
    void DrawMask(const std::vector<Platform::GridPoint>& tokenPoints);

    // The lower-left pixel of a cell's block for a board-layout position `p`, cell side `c`, S pixels per cell.
    static Platform::GridPoint BlockOrigin(Platform::Vec2 p, float c, int s);
    const std::shared_ptr<Platform::TextureImage>& Picture() const { return _picture; }

    // "spriteMask", "blackBg": child paths of the two parts.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Quorvane::Match3::Board* Board();
    std::string _maskPath;
    std::string _bgPath;
    std::shared_ptr<Platform::TextureImage> _picture;
};

}  // namespace Quorvane::Match3::UI
