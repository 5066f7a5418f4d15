/*
 * Places a speech bubble against a target node and opens such bubbles from a button. The opener
 * picks the text, has Windows create and open the window, then passes both alignments and the
 * pivot to the view on that window. Each of the view's setters stores its value and recomputes the
 * position, which has no effect until both the corner and the pivot are known. The setters can
 * therefore come in any order, and the last one leaves the bubble in its final place.
 */
#include "game/shell/windows/MessageCloudView.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

void MessageCloudView::Configure(const Platform::Json& d) {
    _cornerPath = ReadText(d, "corner");
    sideStep = ReadNumber(d, "sideStep", sideStep);
    cornerPartHeight = ReadNumber(d, "cornerPartHeight", cornerPartHeight);
    _vertical = static_cast<VerticalAlignment>(ReadInt(d, "verticalAlignment", static_cast<int>(_vertical)));
    _horizontal = static_cast<HorizontalAlignment>(ReadInt(d, "horizontalAlignment", static_cast<int>(_horizontal)));
}

// A corner assigned from code beforehand wins over the template's path.
void MessageCloudView::Awake() {
    if (!corner) corner = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _cornerPath));
}

void MessageCloudView::SetVerticalAlignment(VerticalAlignment alignment) {
    Platform::SceneObject* c = corner.Get();
    switch (alignment) {
        case VerticalAlignment::Up:
            if (c) c->Node().SetLocalRotationZ(180.0f);
            break;
        case VerticalAlignment::Down:
            if (c) c->Node().SetLocalRotationZ(0.0f);
            break;
        default:
            throw std::out_of_range("verticalAlignment");
    }
    _vertical = alignment;
    UpdatePosition();
}

// The switch runs before anything is changed, so a bad value leaves the corner, the stored
// alignment and the position as they were.
void MessageCloudView::SetHorizontalAlignment(HorizontalAlignment alignment) {
    float x = 0;
    switch (alignment) {
        case HorizontalAlignment::Left:
            x = -sideStep;
            break;
        case HorizontalAlignment::Middle:
            x = 0;
            break;
        case HorizontalAlignment::Right:
            x = sideStep;
            break;
        default:
            throw std::out_of_range("horizontalAlignment");
    }
    if (Platform::SceneObject* c = corner.Get()) c->Node().SetLocalX(x);
    _horizontal = alignment;
    UpdatePosition();
}

void MessageCloudView::SetPivot(Platform::SceneObject* node) {
    pivot = Platform::Ref<Platform::SceneObject>(node);
    UpdatePosition();
}

// Works back from the pivot: the bubble's origin is the pivot minus the corner's local offset,
// moved up or down by the corner's height. With a pivot at (500, 400), a corner at local (300,
// -80) and Down, the bubble goes to (200, 613), since 400 + 80 + 133 = 613. The result never
// builds on the bubble's previous position, so repeated calls do not drift. A pivot that moves
// later is not followed until a setter runs again.
void MessageCloudView::UpdatePosition() {
    Platform::SceneObject* p = pivot.Get();
    Platform::SceneObject* c = corner.Get();
    if (!p || !c) return;
    const float lift = _vertical == VerticalAlignment::Down ? cornerPartHeight : -cornerPartHeight;
    Node().SetPosition(p->Node().Position() - c->Node().LocalPosition() + Platform::Vec3(0, 1, 0) * lift);
}

void MessageCloudOpener::Configure(const Platform::Json& d) {
    messageId = ReadText(d, "messageId", messageId);
    verticalAlignment =
        static_cast<VerticalAlignment>(ReadInt(d, "verticalAlignment", static_cast<int>(verticalAlignment)));
    horizontalAlignment =
        static_cast<HorizontalAlignment>(ReadInt(d, "horizontalAlignment", static_cast<int>(horizontalAlignment)));
    _pivotPath = ReadText(d, "pivot", ".");
}

void MessageCloudOpener::Awake() {
    if (!pivot) pivot = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _pivotPath));
}

// A "Story" entry that exists but is empty counts as none, so the id itself is shown. If the
// window has no MessageCloudView it stays open where its template put it.
void MessageCloudOpener::HandleClick() {
    std::string message = App::Utils::VeskTextTab::Story()[messageId].value_or("");
    if (message.empty()) message = messageId;
    MessageWindow* window = Windows::OpenMessageCloud(message);
    if (!window) return;
    auto* cloud = window->Object().GetComponent<MessageCloudView>();
    if (!cloud) return;
    cloud->SetVerticalAlignment(verticalAlignment);
    cloud->SetHorizontalAlignment(horizontalAlignment);
    cloud->SetPivot(pivot.Get());
}

}  // namespace Mirelock::UI
