/*
 * Small components that fit an object's position, size or scale to the screen, a camera, a mask or
 * another sprite. Those that take paths store them in Configure and resolve them in Awake, so
 * Configure has to run first. Some then fit once in Start, while the side, corner and collider
 * anchors keep following their target in Update or LateUpdate. The camera anchor works when
 * ForceUpdateTransform is called. Where a needed reference is missing, the fitting step does
 * nothing.
 */
#include "game/shell/ui/LayoutAnchors.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/FocusWindow.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CameraAnchor.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/SpriteCamera.h"

namespace Mirelock::UI {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// A missing, non-array or too short value gives the fallback; elements past the second are
// ignored.
Vec2 ReadPair(const Platform::Json& d, std::string_view key, Vec2 fallback) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array() || it->size() < 2) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

// ---------------------------------------------------------------- camera anchor, vertical only

void CameraAnchorOnlyY::Configure(const Platform::Json& d) {
    anchor = ReadInt(d, "anchor", anchor);
    // A number is turned into text first, so both forms go through ParsePivot. An anchor other
    // than -1 replaces this value at the next AnchorPoint call.
    if (auto it = d.find("anchorPoint"); it != d.end())
        _anchorPoint = Platform::ParsePivot(it->is_number() ? std::to_string(it->get<int>()) : it->get<std::string>());
    anchorToNativeBounds = ReadFlag(d, "anchorToNativeBounds", anchorToNativeBounds);
    offset = ReadPair(d, "offset", offset);
    if (ReadFlag(d, "mainCamera", false)) _camera = &Platform::ViewCamera::Main();
}

// Converts anchor once: 0 to 2 and 6 to 8 change places and 3 to 5 stay, so 1 becomes 7. The -1
// marks it as done, so a later call does not overwrite the point again.
Platform::SpritePivot CameraAnchorOnlyY::AnchorPoint() {
    if (anchor != -1) {
        int value = anchor;
        if (value >= 0 && value <= 2)
            value += 6;
        else if (value >= 6 && value <= 8)
            value -= 6;
        _anchorPoint = static_cast<Platform::SpritePivot>(value);
        anchor = -1;
    }
    return _anchorPoint;
}

// A legacy sprite camera is taken over on first use and its reference dropped, so that it cannot
// override a camera set later.
Platform::ViewCamera* CameraAnchorOnlyY::AnchorCamera() {
    if (Platform::SpriteCamera* legacy = legacySpriteCamera.Get()) {
        SetAnchorCamera(&legacy->Camera());
        legacySpriteCamera.Reset();
    }
    return _camera;
}

void CameraAnchorOnlyY::SetAnchorCamera(Platform::ViewCamera* camera) {
    _camera = camera;
    _cachedSpriteCamera.Reset();
    _cachedCamera = nullptr;
}

// The scenes are searched only when the camera differs from the cached one. A search without a
// match is remembered too, until SetAnchorCamera clears the cache.
Platform::SpriteCamera* CameraAnchorOnlyY::AnchorSpriteCamera() {
    Platform::ViewCamera* camera = AnchorCamera();
    if (camera != _cachedCamera) {
        _cachedCamera = camera;
        _cachedSpriteCamera.Reset();
        Platform::Engine& engine = Platform::Engine::Instance();
        for (Platform::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (Platform::SpriteCamera* sc : scene->FindObjectsOfType<Platform::SpriteCamera>(true))
                if (camera && &sc->Camera() == camera) {
                    _cachedSpriteCamera = Platform::Ref<Platform::SpriteCamera>(sc);
                    break;
                }
    }
    return _cachedSpriteCamera.Get();
}

void CameraAnchorOnlyY::ForceUpdateTransform() {
    Platform::ViewCamera* camera = AnchorCamera();
    if (!camera) return;
    Platform::SceneNode& node = Node();
    Platform::SpriteCamera* sprite = AnchorSpriteCamera();
    Platform::Rect rect;
    float s = 1;
    if (sprite && !sprite->IsPerspective()) {
        rect = anchorToNativeBounds ? sprite->NativeScreenExtents() : sprite->ScreenExtents();
        s = sprite->SizeAtDistance1();
    } else {
        // A perspective sprite camera counts as none, which selects the pixel path at the end,
        // with a scale of 1.
        sprite = nullptr;
        rect =
            Platform::Rect(0, 0, static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
    }
    const int pivot = static_cast<int>(AnchorPoint());
    Vec2 p(0, 0);
    if (Platform::IsValidPivot(pivot)) p = Platform::PivotPoint(static_cast<Platform::SpritePivot>(pivot), rect);
    p.y += s * offset.y;
    if (sprite) {
        // Only the height follows the screen: x and the x offset stay as the designer put them.
        if (std::fabs(node.LocalPosition().y - p.y) > 0.01f) node.SetLocalY(p.y);
        return;
    }
    // The point is in pixels here and is projected to the node's present depth; on this path x
    // follows the screen as well.
    const Vec3 world = camera->ScreenToWorld(Vec2(p.x + s * offset.x, p.y), node.Position().z);
    if (!(node.Position() == world)) node.SetPosition(world);
}

// ---------------------------------------------------------------- side of a focus hole

void SideAnchor::Configure(const Platform::Json& d) {
    if (auto it = d.find("direction"); it != d.end()) {
        if (it->is_number_integer()) {
            // An integer is not range-checked here; Place throws on a bad one. An unknown name
            // leaves the direction as it was.
            direction = static_cast<Direction>(it->get<int>());
        } else if (it->is_string()) {
            static const char* const names[4] = {"left", "right", "top", "bottom"};
            for (int i = 0; i < 4; ++i)
                if (it->get<std::string>() == names[i]) direction = static_cast<Direction>(i);
        }
    }
    _path = ReadText(d, "boxesHandler");
    margin = ReadNumber(d, "margin", margin);
}

void SideAnchor::Awake() {
    ResolveRef(boxesHandler, Object(), _path);
}

void SideAnchor::Place() {
    BoxesHandler* boxes = boxesHandler.Get();
    Platform::SpriteClipMask* mask = boxes ? boxes->mask.Get() : nullptr;
    float sign = 0;
    // Comes before the mask check, so a bad direction is reported even when there is no mask.
    switch (direction) {
        case Direction::left:
        case Direction::bottom:
            sign = -1;
            break;
        case Direction::right:
        case Direction::top:
            sign = 1;
            break;
        default:
            throw std::out_of_range("direction");
    }
    if (!mask) return;
    Node().SetPosition(mask->Node().Position() + mask->Bounds().Extents() * sign);
    Node().SetLocalZ(0);
}

void SideAnchor::Update() {
    try {
        Place();
    } catch (const std::out_of_range& e) {
        Platform::Log::Error(std::string("SideAnchor: ") + e.what());
    }
}

// ---------------------------------------------------------------- corner and size of another sprite

void TopRightSpriteAnchor::Configure(const Platform::Json& d) {
    _path = ReadText(d, "anchor");
    if (auto it = d.find("offset"); it != d.end() && it->is_array() && it->size() >= 3)
        offset = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

void TopRightSpriteAnchor::Awake() {
    ResolveRef(anchor, Object(), _path);
}

void TopRightSpriteAnchor::LateUpdate() {
    Platform::SpriteDrawer* a = anchor.Get();
    if (!a) return;
    // The bounds account for the sprite's size and pivot, which its position alone would not.
    const Vec3 max = a->Bounds().Max();
    const Vec3 now = Node().Position();
    const Vec3 next(max.x + offset.x, max.y + offset.y, now.z + offset.z);
    if (!(next == now)) Node().SetPosition(next);
}

void SlicedSpriteAnchor::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "spriteRenderer");
    _paths[1] = ReadText(d, "anchor");
    margin = ReadNumber(d, "margin", margin);
}

void SlicedSpriteAnchor::Awake() {
    ResolveRef(spriteRenderer, Object(), _paths[0]);
    ResolveRef(anchor, Object(), _paths[1]);
}

// Runs once, so later changes to the anchor's size are not followed. The margin is added to the
// whole width and height: 200 x 80 with a margin of 10 gives 210 x 90.
void SlicedSpriteAnchor::Start() {
    Platform::SpriteDrawer* drawer = spriteRenderer.Get();
    Platform::SpriteDrawer* a = anchor.Get();
    if (drawer && a) drawer->SetSize(a->Size() + Vec2(margin, margin));
}

void Box2DColliderSizeSpriteAnchor::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "boxCollider2D");
    _paths[1] = ReadText(d, "anchor");
}

void Box2DColliderSizeSpriteAnchor::Awake() {
    ResolveRef(boxCollider2D, Object(), _paths[0]);
    ResolveRef(anchor, Object(), _paths[1]);
}

void Box2DColliderSizeSpriteAnchor::LateUpdate() {
    Platform::TouchItem* collider = boxCollider2D.Get();
    Platform::SpriteDrawer* a = anchor.Get();
    if (!collider || !a) return;
    // The sprite's own scale is multiplied in: 100 x 40 at scales 1.5 and 2 gives 150 x 80. Scales
    // of parent nodes are not counted.
    const Vec3 scale = a->Node().LocalScale();
    const Vec2 size = a->Size();
    const Vec2 target(size.x * scale.x, size.y * scale.y);
    const Vec2 now = collider->Shape().size;
    const float dx = target.x - now.x, dy = target.y - now.y;
    // Compares the squared distance, so sizes less than 0.00001 apart count as equal and SetSize
    // is skipped.
    if (dx * dx + dy * dy >= 1e-10f) collider->SetSize(target);
}

// ---------------------------------------------------------------- cameras, lists, backgrounds

void BottomNativeAnchor::Awake() {
    // An anchor assigned beforehand is kept; otherwise one on the same object is looked up.
    if (!cameraAnchor)
        cameraAnchor = Platform::Ref<Platform::CameraAnchor>(Object().GetComponent<Platform::CameraAnchor>());
    if (Platform::CameraAnchor* a = cameraAnchor.Get()) a->SetAnchorCamera(&Platform::ViewCamera::Main());
}

void ScrollableVisibleAreaAdjust::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "scrollableArea");
    _paths[1] = ReadText(d, "bottom");
}

void ScrollableVisibleAreaAdjust::Awake() {
    ResolveRef(scrollableArea, Object(), _paths[0]);
    if (!bottom) bottom = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
}

void ScrollableVisibleAreaAdjust::Start() {
    Platform::ScrollArea* area = scrollableArea.Get();
    Platform::SceneObject* b = bottom.Get();
    // Takes the area's world y minus the bottom's local y, such as 600 - (-300) = 900. This is the
    // true distance only while the bottom's parent sits at world y 0 with a scale of 1.
    if (area && b) area->SetVisibleAreaLength(area->Node().Position().y - b->Node().LocalPosition().y);
}

// Divides 9:16 by the screen's own ratio: 1080 x 2400 gives 0.5625 / 0.45 = 1.25. Without the
// casts, integer division would make the ratio 0 on a portrait screen.
float BackgroundScaleOptimizer::ScaleFactor() {
    const Platform::Input& in = Platform::Input::Current();
    return 0.5625f / (static_cast<float>(in.ScreenWidth()) / static_cast<float>(in.ScreenHeight()));
}

void BackgroundScaleOptimizer::Start() {
    const float k = ScaleFactor();
    // Only screens narrower than 9:16 enlarge the background; 1536 x 2048 gives 0.75 and changes
    // nothing. The factor multiplies the present scale, so applying it twice would compound.
    if (k > 1) Node().SetLocalScale(Node().LocalScale() * k);
}

}  // namespace Mirelock::UI
