/*
 * Clears lines of the board and shows small rockets flying along them. The orientation flag picks
 * row or column, and the charges or the combo partner set before the pop widen the area. Removal
 * by a pop calls Boom, which hands the area to SmartM3Utils::Blast and then lets
 * RocketBombAnimator send pooled pictures outward. Blast does the clearing, so the result on the
 * board does not depend on the pictures.
 */
#include "engine/control/smart/RocketBomb.h"

#include <string>

#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "platform/app/AppHost.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TrailView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

// The static point helper and the animator have no token to ask for its board, so they go through
// the core; null when there is no core.
Board* CoreBoard() {
    M3Core* core = M3Core::Instance();
    return core ? core->Board() : nullptr;
}

// Small rockets fly in front of the tokens.
constexpr float kTowardViewer = 2.0f;
// How far past the board edge a small rocket flies, in cells.
constexpr int kOffBoardCells = 14;

}  // namespace

// ---- rocket bomb -----------------------------------------------------------------------------------------------

void RocketBomb::Awake() {
    AbstractSmartM3Bomb::Awake();
    if (!sprite1)
        if (Platform::SceneObject* second = Object().FindDescendant("Sprite1"))
            sprite1 = second->GetComponent<Platform::SpriteView>();
}

void RocketBomb::SetIsHorizontal(bool value) {
    _isHorizontal = value;
    if (!sprite1) return;
    if (Platform::SceneObject* turner = sprite1->Object().Parent())
        turner->Node().SetLocalRotationZ(value ? 90.0f : 0.0f);
}

bool RocketBomb::Rotate() {
    SetIsHorizontal(!_isHorizontal);
    return true;
}

void RocketBomb::Clear() {
    AbstractSmartM3Bomb::Clear();
    // Picked afresh on every Clear, so a caller that wants a fixed orientation must set it
    // afterwards.
    SetIsHorizontal(Platform::Random::Value() > 0.5f);
}

JsonArgs RocketBomb::GetArgs() const {
    JsonArgs args = AbstractSmartM3Bomb::GetArgs();
    args.ints.insert_or_assign("isHorizontal", _isHorizontal ? 1 : 0);
    return args;
}

void RocketBomb::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    // Only 1 means horizontal, as GetArgs writes it; a missing key keeps the current orientation.
    if (auto it = args.ints.find("isHorizontal"); it != args.ints.end()) SetIsHorizontal(it->second == 1);
}

void RocketBomb::UpdateSpriteColor() {
    const std::string name = SmartM3Utils::RocketSpriteName(_color);
    if (sprite) sprite->SetSprite(name);
    if (sprite1) sprite1->SetSprite(name);
}

void RocketBomb::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                  std::shared_ptr<PuzzleTargetInst> collectableTarget) {
    AbstractSmartM3Bomb::RemoveByPopTween(isCreatesBomb, tr, baseDuration, std::move(collectableTarget));
    Boom();
}

void RocketBomb::GetPointsByDirection(GridPoint point, bool isHorizontal, PointSet& bombPoints) {
    Board* board = CoreBoard();
    if (!board) return;
    if (isHorizontal)
        for (int x = 0; x < board->Width(); ++x) bombPoints.Add(GridPoint(x, point.y));
    else
        for (int y = 0; y < board->Height(); ++y) bombPoints.Add(GridPoint(point.x, y));
}

RocketBomb::PointSet RocketBomb::GetTargetPoints() {
    PointSet points;
    // Tested before the charges, because a mixed combo leaves the leader's charges at 1, which
    // would give just one line.
    if (_comboBomb == "BoomBomb") {
        SmartM3Utils::BombAndRocketPoints(Point, points);
        return points;
    }
    // Charges 2 adds the crossing line too: at (3, 4) on a 9 by 9 board a horizontal rocket takes
    // row 4 and then column 3, 17 different cells. Charges 0, given to the passive partner, adds
    // nothing and leaves the clearing to the leader.
    if (_charges >= 1) GetPointsByDirection(Point, _isHorizontal, points);
    if (_charges >= 2) GetPointsByDirection(Point, !_isHorizontal, points);
    return points;
}

void RocketBomb::Boom() {
    SmartM3Utils::SmartBlast blast;
    blast.host = this;
    blast.area = GetTargetPoints();
    blast.lockMessage = "RocketBomb";
    // The animator takes the same delay, so blast and pictures wait alike when a rainbow launch
    // took the bomb.
    blast.delay = RainbowLaunchDelay();
    blast.hasCarpet = IsOnCarpet();
    SmartM3Utils::Blast(blast);
    // The animator copies the bomb's values here, so the flights do not need the bomb afterwards.
    // A combo with a boom bomb clears its three lines without small rockets.
    if (_comboBomb != "BoomBomb") RocketBombAnimator(*this).LaunchSmallRocketsAnimation();
}

// ---- small rockets ---------------------------------------------------------------------------------------------

RocketBomb::RocketBombAnimator::RocketBombAnimator(const RocketBomb& bomb)
    : _isHorizontal(bomb._isHorizontal),
      _charges(bomb._charges),
      _delay(bomb.RainbowLaunchDelay()),
      _point(bomb.Point),
      _color(bomb.Color()) {}

RocketBomb::RocketBombAnimator::RocketBombAnimator(GridPoint point, bool isHorizontal, TokenColor color)
    : _isHorizontal(isHorizontal), _charges(1), _delay(0.0f), _point(point), _color(color) {}

std::vector<RocketBomb::RocketBombAnimator::Flight> RocketBomb::RocketBombAnimator::Flights() const {
    std::vector<Flight> flights;
    Board* board = CoreBoard();
    if (!board) return flights;
    const int right = board->Width() - 1;
    const int top = board->Height() - 1;
    // Charges 1 gives the two flights of one line and 2 gives all four; a passive partner with 0
    // launches nothing.
    const bool horizontal = (_charges == 1 && _isHorizontal) || _charges == 2;
    const bool vertical = (_charges == 1 && !_isHorizontal) || _charges == 2;
    if (horizontal) {
        // The picture points up at angle 0, hence -90 to the right and 90 to the left.
        flights.push_back({GridPoint(right, _point.y), -90.0f});
        flights.push_back({GridPoint(0, _point.y), 90.0f});
    }
    if (vertical) {
        flights.push_back({GridPoint(_point.x, top), 0.0f});
        flights.push_back({GridPoint(_point.x, 0), 180.0f});
    }
    return flights;
}

void RocketBomb::RocketBombAnimator::LaunchSmallRocketsAnimation() {
    // The blast does the popping; the rockets are only a picture of it.
    if (Platform::AppHost::NothingDrawn()) return;
    for (const Flight& flight : Flights()) LaunchOne(flight);
}

void RocketBomb::RocketBombAnimator::LaunchOne(const Flight& flight) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    SmartM3MechanicNode* node = SmartM3MechanicNode::Instance();
    if (!board || !pool || !node || !node->SmallRocket.IsValid()) return;
    Platform::SceneObject* rocket = pool->Spawn(node->SmallRocket);
    if (!rocket) return;

    Platform::SceneNode& tr = rocket->Node();
    Vec3 start = SmartM3Utils::CellWorldPosition(*board, _point);
    start.z -= kTowardViewer;
    tr.SetPosition(start);
    // A pooled rocket may come back narrowed to 0.75 by its last flight.
    tr.SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    tr.SetRotationZ(flight.angle);
    Platform::SpriteView* picture = rocket->GetComponentInChildren<Platform::SpriteView>(true);
    if (picture) {
        picture->SetSprite(SmartM3Utils::RocketSpriteName(_color));
        // Hidden until the sequence starts, so nothing shows during the launch delay.
        picture->SetAlpha(0.0f);
    }

    GridPoint end = flight.target;
    const int distance = Platform::ManhattanDistance(flight.target, _point);
    if (distance > 0) {
        // Target and start share a row or a column, so one difference is 0 and the other is plus
        // or minus the distance; the division is exact. From x 3 to the edge at x 8 the distance
        // is 5 and the step 1, so the end is 8 + 14 = 22 and the flight of 19 cells takes 1.9 s.
        const GridPoint step((flight.target.x - _point.x) / distance, (flight.target.y - _point.y) / distance);
        end = flight.target + step * kOffBoardCells;
    }
    Vec3 to = SmartM3Utils::CellWorldPosition(*board, end);
    to.z -= kTowardViewer;
    const float duration = 0.1f * static_cast<float>(Platform::ManhattanDistance(end, _point));

    Platform::SceneObject* trail = rocket->FindChild("Trail");
    Platform::Sequence trailSeq = Platform::Tweens::NewSequence();
    if (trail) {
        trail->Node().SetLocalX(17.0f);
        trailSeq.Append(Platform::DOLocalMoveX(trail->Node(), -17.0f, 0.2f).SetEase(Platform::EaseKind::Linear));
        trailSeq.Append(Platform::DOLocalMoveX(trail->Node(), 17.0f, 0.2f).SetEase(Platform::EaseKind::Linear));
        trailSeq.SetLoops(4);
    }

    Platform::Ref<Platform::SpriteView> pictureRef =
        picture ? Platform::Ref<Platform::SpriteView>(picture->Platform::Anchored::Anchor(), picture)
                : Platform::Ref<Platform::SpriteView>();
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // A bomb already on the target edge has no cells to cross, so that rocket stays invisible and
    // just goes back to the pool.
    if (distance > 0)
        sequence.AppendCallback([pictureRef] {
            if (pictureRef) pictureRef->SetAlpha(1.0f);
        });
    sequence.Append(Platform::DOMove(tr, to, duration).SetEase(Platform::EaseKind::Linear));
    sequence.Join(Platform::DOScaleX(tr, 0.75f, 0.2f));
    sequence.Join(trailSeq);
    sequence.SetDelay(_delay);
    Platform::Ref<Platform::SceneObject> rocketRef(rocket);
    sequence.OnKill([rocketRef] {
        Platform::SceneObject* obj = rocketRef.Get();
        if (!obj) return;
        // The trail is emptied before pooling, or the next flight could start with a streak left
        // from this one.
        if (Platform::SceneObject* t = obj->FindChild("Trail"))
            if (auto* view = t->GetComponent<Platform::TrailView>()) view->Clear();
        M3Core* c = M3Core::Instance();
        if (M3Pool* p = c ? c->Pool.Get() : nullptr) p->Despawn(obj);
    });
}

}  // namespace Quorvane::Match3::Control
