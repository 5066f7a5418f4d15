/*
 * Places a node from a pivot on a rectangle plus an offset, writing either its local or its world
 * position depending on the camera setup. Configure and the setters only store values; they take
 * effect at the next ForceUpdateTransform.
 */
#include "platform/ui/CameraAnchor.h"

#include "platform/camera/ViewCamera.h"
#include "platform/draw/JsonFields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/SpriteCamera.h"

namespace Platform {

ViewCamera& CameraAnchor::AnchorCamera() const {
    return _camera ? *_camera : ViewCamera::Main();
}

void CameraAnchor::ForceUpdateTransform() {
    SceneNode& node = Node();
    if (_spriteCamera && !_spriteCamera->IsPerspective()) {
        const Rect r = _native ? _spriteCamera->NativeScreenExtents() : _spriteCamera->ScreenExtents();
        const float s = _spriteCamera->SizeAtDistance1();
        // The offset counts in native pixels, so it is scaled to the camera's units: at scale 0.5
        // an offset of -950 moves the node by -475.
        const Vec2 p = PivotPoint(_point, r) + _offset * s;
        const Vec3 current = node.LocalPosition();
        // Local z is kept, and an unchanged position is not written again.
        if (current.x != p.x || current.y != p.y) node.SetLocalPosition({p.x, p.y, current.z});
        return;
    }
    const ViewCamera& camera = AnchorCamera();
    const Rect screen(0, 0, float(camera.PixelWidth()), float(camera.PixelHeight()));
    const Vec3 world = camera.ScreenToWorld(PivotPoint(_point, screen) + _offset, node.Position().z);
    if (!(node.Position() == world)) node.SetPosition(world);
}

void CameraAnchor::Configure(const Json& d) {
    if (auto it = d.find("anchor"); it != d.end())
        _point = ParsePivot(it->is_number() ? std::to_string(it->get<int>()) : it->get<std::string>());
    _offset = ReadVec2Field(d, "offset", _offset);
    _native = ReadField<bool>(d, "anchorToNativeBounds", _native);
}

}  // namespace Platform
