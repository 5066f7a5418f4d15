/*
 * Dims the board behind a dark background while a clip mask marks the chosen cells. Awake resolves
 * both parts from the paths Configure stored, Open and Close fade the background and switch the
 * parts on and off, and SelectVisibleCells gathers cell positions for DrawMask. DrawMask paints
 * them as opaque blocks in a fresh square picture and scales the mask so that a block matches a
 * board cell. Opening and choosing cells are independent: Open does not repaint, so the mask shows
 * whatever was drawn last.
 */
#include "engine/goals_ui/ChooseCellView.h"

#include <nlohmann/json.hpp>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::UI {

void ChooseCellView::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    _maskPath = d.value("spriteMask", std::string());
    _bgPath = d.value("blackBg", std::string());
}

void ChooseCellView::Awake() {
    // A part that is already set wins; the configured path is only a fallback.
    if (!spriteMask && !_maskPath.empty())
        if (auto* o = Object().FindChild(_maskPath))
            spriteMask = Platform::Ref<Platform::SpriteClipMask>(o->GetComponent<Platform::SpriteClipMask>());
    if (!blackBg && !_bgPath.empty())
        if (auto* o = Object().FindChild(_bgPath))
            blackBg = Platform::Ref<Platform::SpriteDrawer>(o->GetComponent<Platform::SpriteDrawer>());
}

void ChooseCellView::Start() {
    if (!board)
        if (M3Core* core = M3Core::Instance()) board = core->board;
}

Quorvane::Match3::Board* ChooseCellView::Board() {
    // Looks the board up again when Start found no core or the reference has since gone empty, so
    // callers must still expect null.
    if (!board)
        if (M3Core* core = M3Core::Instance()) board = core->board;
    return board.Get();
}

void ChooseCellView::SetActive(bool isActive) {
    if (auto* bg = blackBg.Get()) bg->Object().SetActive(isActive);
    if (auto* mask = spriteMask.Get()) mask->Object().SetActive(isActive);
}

void ChooseCellView::Open() {
    Platform::SpriteDrawer* bg = blackBg.Get();
    if (bg) {
        // A Close fade still running carries an OnKill that hides both parts. It has to end before
        // SetActive(true) below, or it would hide the view just opened.
        Platform::Engine::Instance().Tweens().Kill(bg);
        bg->SetAlpha(0);
    }
    SetActive(true);
    if (!bg) return;
    Platform::Ref<Platform::SpriteDrawer> ref(bg);
    Platform::Tweens::To([ref] { return ref ? ref->Alpha() : 0.0f; },
                         [ref](float a) {
                             if (auto* b = ref.Get()) b->SetAlpha(a);
                         },
                         kDimAlpha, kFadeDuration)
        .SetTarget(bg);
}

void ChooseCellView::Close() {
    Platform::SpriteDrawer* bg = blackBg.Get();
    // With no background there is nothing to fade, so the mask goes off at once.
    if (!bg) {
        SetActive(false);
        return;
    }
    Platform::Engine::Instance().Tweens().Kill(bg);
    Platform::Ref<Platform::SpriteDrawer> ref(bg);
    Platform::Ref<ChooseCellView> self(this);
    // The fade starts from the current alpha, so closing halfway through an opening fade continues
    // from there without a jump.
    Platform::Tweens::To([ref] { return ref ? ref->Alpha() : 0.0f; },
                         [ref](float a) {
                             if (auto* b = ref.Get()) b->SetAlpha(a);
                         },
                         0.0f, kFadeDuration)
        .SetTarget(bg)
        .OnKill([self] {
            // The parts stay active until the fade ends, otherwise the dimming would vanish in one
            // frame. The Ref covers a view that is gone by then.
            if (auto* me = self.Get()) me->SetActive(false);
        });
}

void ChooseCellView::SelectVisibleCells() {
    std::vector<Platform::GridPoint> points;
    if (Quorvane::Match3::Board* b = Board())
        for (const auto& [point, token] : b->Tokens()) {
            if (!token) continue;
            CellController* cell = b->GetCell(point);
            if (cell && cell->IsVisible()) points.push_back(point);
        }
    DrawMask(points);
}

// Maps a layout position, measured from the picture's centre, to the corner of a block centred on
// it. With s = 58 and c = 115 the picture is 696 pixels wide: p.x = 0 gives 348 - 29 = 319, and
// p.x = 115 gives 348 + 58 - 29 = 377, exactly one block further.
Platform::GridPoint ChooseCellView::BlockOrigin(Platform::Vec2 p, float c, int s) {
    const float n = static_cast<float>(kCellsAcross * s);
    const float half = static_cast<float>(s) * 0.5f;
    // Truncation toward zero, as the int conversion does.
    return {static_cast<int>(n * 0.5f + p.x / c * static_cast<float>(s) - half),
            static_cast<int>(n * 0.5f + p.y / c * static_cast<float>(s) - half)};
}

void ChooseCellView::DrawMask(const std::vector<Platform::GridPoint>& tokenPoints) {
    const int s = squareSide;
    const int n = kCellsAcross * s;
    auto picture = std::make_shared<Platform::TextureImage>(n, n, Platform::TextureFormat::ARGB32, false);
    picture->Fill(Platform::ColorRgba{0, 0, 0, 0});
    const Platform::ColorRgba opaque{1, 1, 1, 1};
    Quorvane::Match3::Board* b = Board();
    // Without a board the picture stays fully transparent, and this side length only feeds the
    // scale below.
    const float c = b ? static_cast<float>(b->cellSide) : 115.0f;
    if (b)
        for (Platform::GridPoint point : tokenPoints) {
            const Platform::GridPoint origin = BlockOrigin(b->map.GridToWorld(point), c, s);
            // A block reaching past the picture's edge is clipped, not dropped.
            for (int row = 0; row < s; ++row)
                for (int col = 0; col < s; ++col) picture->SetPixel(origin.x + col, origin.y + row, opaque);
        }
    picture->Apply();
    _picture = picture;
    _mySprite = Platform::SpriteImage::Create(picture, {0.5f, 0.5f}, 1.0f);
    if (auto* mask = spriteMask.Get()) {
        mask->SetSprite(_mySprite);
        // Stretches s pixels to one cell side: 115 / 58 is about 1.98, so the 696 pixels span 12
        // cells, or 1380 units.
        const float k = c / static_cast<float>(s);
        mask->Node().SetLocalScale(Platform::Vec3(k, k, k));
    }
}

}  // namespace Quorvane::Match3::UI
