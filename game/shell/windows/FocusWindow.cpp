/*
 * Cuts lit holes by copying a hidden mask template once per point, then moving and scaling the
 * copy. Awake turns the paths read by Configure into references, so Configure has to run before
 * it. The cell and single-point calls convert their arguments and end in the list version of
 * FocusOn, which also sets the speech text. Lifting an item is separate: TryPutUp stores its
 * position, and ResetPrevItem writes it back, at the latest when the overlay is disabled.
 */
#include "game/shell/windows/FocusWindow.h"

#include <nlohmann/json.hpp>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/camera/ViewCamera.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CameraAnchor.h"

namespace Mirelock::UI {

using Platform::Vec2;
using Platform::Vec3;

std::unique_ptr<Platform::SceneComponent> BoxesHandler::CloneComponent() const {
    return std::make_unique<BoxesHandler>();  // the copy's mask is set by whoever made the copy
}

void FocusWindow::Configure(const Platform::Json& d) {
    static const char* const keys[5] = {"squareMask", "roundedSquareMask", "cloudText", "shadow", "anchor"};
    // The order of the keys is the index Awake uses to read _paths, so both have to change
    // together.
    for (int i = 0; i < 5; ++i) _paths[i] = ReadText(d, keys[i]);
    maskSize = ReadNumber(d, "maskSize", maskSize);
}

void FocusWindow::Awake() {
    if (!squareMask) squareMask = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(roundedSquareMask, Object(), _paths[1]);
    if (!cloudText) cloudText = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
    ResolveRef(shadow, Object(), _paths[3]);
    ResolveRef(anchor, Object(), _paths[4]);
    if (Platform::CameraAnchor* a = anchor.Get()) a->SetAnchorCamera(&Platform::ViewCamera::Main());
}

void FocusWindow::OnDisable() {
    // The lifted item is not one of the overlay's own copies; without this it would stay at the
    // lifted z after the overlay is gone.
    ResetPrevItem();
}

void FocusWindow::HideTemplates() {
    if (Platform::SceneObject* square = squareMask.Get()) square->SetActive(false);
    if (Platform::SpriteClipMask* rounded = roundedSquareMask.Get()) rounded->Object().SetActive(false);
}

void FocusWindow::FocusOn(const std::vector<Vec3>& points, Vec3 indent, Vec2 size, const std::string& text,
                          bool rounded) {
    for (const Vec3& point : points) {
        Platform::SceneObject* templ = nullptr;
        // The width that counts as scale 1. A rounded mask takes 0.8 of its sprite's width, so a
        // sprite 200 wide gives 160; with no sprite the square's 256 stands.
        float baseSize = kSquareMaskSize;
        if (rounded) {
            Platform::SpriteClipMask* mask = roundedSquareMask.Get();
            templ = mask ? &mask->Object() : nullptr;
            if (mask && mask->Sprite()) baseSize = mask->Sprite()->LocalRect().width * 0.8f;
        } else {
            templ = squareMask.Get();
        }
        // A missing template costs only the holes; the text below is still handled.
        if (!templ) continue;
        Platform::SceneObject* hole = Platform::Engine::Instance().InstantiateCopy(*templ, templ->Parent());
        HideTemplates();
        // From the second point on, the template being copied is already hidden, so the copy has
        // to be switched on itself.
        hole->SetActive(true);
        // CloneComponent hands over an empty mask, so the copy is pointed at its own clip mask
        // here, not at the template's.
        if (auto* boxes = hole->GetComponent<BoxesHandler>())
            boxes->mask = Platform::Ref<Platform::SpriteClipMask>(hole->GetComponent<Platform::SpriteClipMask>());
        Platform::SceneNode& node = hole->Node();
        const Vec3 at = node.Position();
        // Only x and y follow the point and the indent; z stays the template's, which keeps the
        // hole at its depth.
        node.SetPosition(Vec3(point.x + indent.x, point.y + indent.y, at.z));
        const Vec3 scale = node.LocalScale();
        // Multiplies the template's own scale: a square hole of size 224x112 gets factors 0.875
        // and 0.4375.
        node.SetLocalScale(Vec3(scale.x * size.x / baseSize, scale.y * size.y / baseSize, scale.z));
        _holes.emplace_back(hole);
    }
    Platform::SceneObject* cloud = cloudText.Get();
    if (!cloud) return;
    if (text.empty()) {
        cloud->SetActive(false);
        return;
    }
    if (auto* label = cloud->GetComponentInChildren<Platform::TextLabel>(true)) label->SetText(text);
}

void FocusWindow::FocusOn(Vec3 point, Vec3 indent, Vec2 size, const std::string& text) {
    FocusOn(std::vector<Vec3>{point}, indent, size, text, false);
}

void FocusWindow::FocusOnGridPoint(Platform::GridPoint point, Vec3 indent, Vec2 size, const std::string& text) {
    // Stays the world origin when there is no core or board, and the hole is then cut there, moved
    // by the indent.
    Vec3 world(0, 0, 0);
    if (auto* core = M3Core::Instance())
        if (auto* board = core->Board()) world = board->Node().TransformPoint(board->GetPosition(point));
    FocusOn(world, indent * kCellUnits, size * kCellUnits, text);
}

void FocusWindow::TryPutUp(Platform::SceneObject* item) {
    // Has to come before the position is stored: lifting the same item twice would otherwise
    // record the lifted z as its resting place.
    ResetPrevItem();
    if (!item) return;
    prevItem = Platform::Ref<Platform::SceneObject>(item);
    prevItemLocalPosition = item->Node().LocalPosition();
    item->Node().SetLocalZ(kLiftedZ);
}

void FocusWindow::SetCloudTextPosition(Vec3 world) {
    if (Platform::SceneObject* cloud = cloudText.Get()) cloud->Node().SetPosition(world);
}

void FocusWindow::ResetPrevItem() {
    // The item stays remembered, so a repeated call writes the same stored position again; a
    // destroyed item is skipped.
    if (Platform::SceneObject* item = prevItem.Get()) item->Node().SetLocalPosition(prevItemLocalPosition);
}

}  // namespace Mirelock::UI
