/*
 * Slides two cloud halves along their local x axis and switches a touch-blocking background around
 * that motion. Configure only stores paths and numbers; Awake turns the paths into references
 * where none is set yet. Open and Close both go through Run, which replaces the sequence in _seq.
 * The background comes on before a closing slide starts and goes off only when an opening slide
 * has completed, so the map stays covered against touches during the motion.
 */
#include "game/meta/map/VeskCloudWall.h"

#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::UI::Map {

void VeskCloudWall::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "right");
    _paths[1] = ReadText(d, "left");
    _paths[2] = ReadText(d, "invisibleBg");
    duration = ReadNumber(d, "duration", duration);
    endPosition = ReadNumber(d, "endPosition", endPosition);
}

void VeskCloudWall::Awake() {
    if (!right) right = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    if (!left) left = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
    if (!invisibleBg) invisibleBg = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
}

void VeskCloudWall::Start() {
    if (Platform::SceneObject* bg = invisibleBg.Get()) bg->SetActive(true);
}

// Places the halves only; the background and any slide in progress are left as they are. With
// endPosition 1200, opened puts the right half at x 1200 and the left at -1200.
void VeskCloudWall::Init(bool isOpened) {
    if (Platform::SceneObject* r = right.Get())
        r->Node().SetLocalPosition(isOpened ? Platform::Vec3{endPosition, 0, 0} : Platform::Vec3{});
    if (Platform::SceneObject* l = left.Get())
        l->Node().SetLocalPosition(isOpened ? Platform::Vec3{-endPosition, 0, 0} : Platform::Vec3{});
}

void VeskCloudWall::Open() {
    Run(endPosition, -endPosition, true);
}

void VeskCloudWall::Close() {
    if (Platform::SceneObject* bg = invisibleBg.Get()) bg->SetActive(true);
    Run(0.0f, 0.0f, false);
}

void VeskCloudWall::Run(float rightX, float leftX, bool opening) {
    // The earlier slide is ended first, or two sequences would pull the same halves in different
    // directions.
    _seq.Kill();
    _seq = Platform::Tweens::NewSequence();
    if (Platform::SceneObject* r = right.Get()) _seq.Join(Platform::DOLocalMoveX(r->Node(), rightX, duration));
    if (Platform::SceneObject* l = left.Get()) _seq.Join(Platform::DOLocalMoveX(l->Node(), leftX, duration));
    _seq.SetEase(Platform::EaseKind::InOutQuad);
    // The callback runs after the slide, when the wall may be gone, so it goes through a Ref that
    // it checks.
    const Platform::Ref<VeskCloudWall> self(this);
    _seq.OnComplete([self, opening] {
        VeskCloudWall* wall = self.Get();
        if (!wall) return;
        if (opening) {
            if (Platform::SceneObject* bg = wall->invisibleBg.Get()) bg->SetActive(false);
            Platform::Log::Info("wall opened");
        } else {
            Platform::Log::Info("wall closed");
        }
    });
}

}  // namespace Mirelock::UI::Map
