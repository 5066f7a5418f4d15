/*
 * Drives the two tutorial figures: an instructor that shows a localized line and a chosen sprite,
 * and a finger that loops over board cells. Configure only stores child paths, and Awake turns
 * them into references, so the setters have an effect only once those are bound. Both finger
 * gestures take cell positions from CellWorldPosition, get an empty sequence from NewLoop, fill it
 * and store it in _sequence, where Kill can stop it.
 */
#include "engine/goals_ui/TutorialFigures.h"

#include <nlohmann/json.hpp>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Tutorials {

using Platform::Vec3;

// Uses the position of the cell's node when the board has a cell there, otherwise the point's
// place on the core's map. Depth is flattened to 0 in both cases, and without a core or board the
// result is the zero vector.
Vec3 CellWorldPosition(Platform::GridPoint point) {
    M3Core* core = M3Core::Instance();
    const Board* board = core ? core->Board() : nullptr;
    if (!board) return {};
    if (const CellController* cell = board->GetCell(point)) {
        const Vec3 at = cell->Node().Position();
        return {at.x, at.y, 0.0f};
    }
    const Platform::Vec2 at = core->map()[point];
    return {at.x, at.y, 0.0f};
}

// ---- instructor ------------------------------------------------------------------------------------------------

void InstructorController::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    // The JSON library's value() throws on anything but an object, so other descriptions leave
    // both paths empty.
    if (!d.is_object()) return;
    _textPath = d.value("TextMesh", std::string());
    _spritePath = d.value("Sprite", std::string());
}

void InstructorController::Awake() {
    // A reference that is already set wins over the path; a path that finds no child leaves the
    // label unset.
    if (!TextMesh && !_textPath.empty())
        if (Platform::SceneObject* o = Object().FindChild(_textPath))
            TextMesh = Platform::Ref<Platform::TextLabel>(o->GetComponent<Platform::TextLabel>());
    if (!Sprite && !_spritePath.empty())
        if (Platform::SceneObject* o = Object().FindChild(_spritePath))
            Sprite = Platform::Ref<Platform::SpriteView>(o->GetComponent<Platform::SpriteView>());
}

void InstructorController::SetText(std::string_view key) {
    Platform::TextLabel* label = TextMesh.Get();
    if (!label) return;
    // Cleared before the lookup, so a missing core, provider or text never leaves the previous
    // line showing.
    label->SetText("");
    M3Core* core = M3Core::Instance();
    const ILocalizationProvider* texts = core ? core->LocalizationProvider() : nullptr;
    if (!texts) return;
    if (auto text = texts->Get("Learn/" + std::string(key))) label->SetText(*text);
}

void InstructorController::SetSprite(const std::string& name) {
    if (Platform::SpriteView* view = Sprite.Get()) view->SetSprite(name);
}

void InstructorController::SetPosition(const Vec3& position) {
    Node().SetLocalPosition(position);
}

// ---- finger ----------------------------------------------------------------------------------------------------

Platform::SpriteView* FingerController::Picture() const {
    return Object().GetComponentInChildren<Platform::SpriteView>(true);
}

void FingerController::Kill() {
    if (_sequence) _sequence.Kill(false);
}

// A fresh endless loop whose kill handler forgets it.
Platform::Sequence FingerController::NewLoop() {
    // The old loop goes first because its kill handler resets _sequence; run after the caller has
    // stored the new loop, it would drop the new handle.
    Kill();
    Platform::Sequence loop = Platform::Tweens::NewSequence();
    loop.SetLink(this).OnKill([self = Platform::Ref<FingerController>(this)] {
        if (FingerController* finger = self.Get()) finger->_sequence.Reset();
    });
    return loop;
}

void FingerController::Move(Platform::GridPoint start, Platform::GridPoint end) {
    const Vec3 p0 = CellWorldPosition(start);
    const Vec3 p1 = CellWorldPosition(end);
    Platform::Sequence loop = NewLoop();
    Node().SetLocalPosition(p0);
    loop.AppendInterval(0.5f);
    loop.Append(Platform::DOLocalMove(Node(), p1, 1.5f).SetEase(Platform::EaseKind::Linear));
    // Without a picture there is nothing to fade, so the cycle is just the wait and the move, 0.5
    // + 1.5 = 2 s, and the restart itself brings the finger back.
    if (Platform::SpriteView* picture = Picture()) {
        loop.Append(Platform::DOFade(*picture, 0.0f, 0.5f));
        // The jump back to the start comes while alpha is 0, so it isn't seen.
        loop.AppendCallback([self = Platform::Ref<FingerController>(this), p0] {
            if (FingerController* finger = self.Get()) finger->Node().SetLocalPosition(p0);
        });
        loop.AppendInterval(0.5f);
        loop.Append(Platform::DOFade(*picture, 1.0f, 0.5f));
    }
    loop.SetLoops(-1, Platform::LoopType::Restart);
    _sequence = loop;
}

void FingerController::OnePoint(Platform::GridPoint point) {
    // A Move loop killed halfway through a fade leaves the picture partly transparent, so full
    // alpha is restored here.
    if (Platform::SpriteView* picture = Picture()) picture->SetAlpha(1.0f);
    const Vec3 p = CellWorldPosition(point);
    Platform::Sequence loop = NewLoop();
    const Vec3 q(p.x, p.y - 35.0f, p.z);
    Node().SetLocalPosition(q);
    // Starting at q, the finger goes up, down, up and down. With p.y = 100 it runs between 65 and
    // 100, taking 4 x 0.25 s plus the 0.5 s pause. It ends at q, so the restart shows no jump.
    for (const Vec3& to : {p, q, p, q})
        loop.Append(Platform::DOLocalMove(Node(), to, 0.25f).SetEase(Platform::EaseKind::Linear));
    loop.AppendInterval(0.5f);
    loop.SetLoops(-1, Platform::LoopType::Restart);
    _sequence = loop;
}

}  // namespace Quorvane::Match3::Tutorials
