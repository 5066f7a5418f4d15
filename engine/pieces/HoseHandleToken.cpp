/*
 * Keeps a hose as separate board tokens linked only by a shared host and consecutive indices; no
 * piece stores a pointer to another, so each lookup searches the four neighbouring cells. Hits on
 * any piece are passed to the highest reachable index, which is popped through its own request,
 * and the piece before it is then redrawn as the new head. The _takenBy mark travels down with
 * that role, so one request shortens the hose by one piece. Drawing has two steps: UpdateView for
 * the place in the chain, then SetHead for the head, which must come last.
 */
#include "engine/pieces/HoseHandleToken.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/PopContext.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

constexpr const char* kIndexKey = "index";
constexpr const char* kHostXKey = "hostX";
constexpr const char* kHostYKey = "hostY";

float F(int v) {
    return static_cast<float>(v);
}

HoseHandleToken* HoseAt(GridPoint p) {
    Board* board = PieceUtils::CoreBoard();
    return board ? As<HoseHandleToken>(board->GetToken(p)) : nullptr;
}

}  // namespace

// The order matters twice: it decides which neighbour a lookup finds first, and it is the fallback
// order when the editor joins a new piece to a hose.
const std::array<GridPoint, 4> HoseHandleToken::MainDirections{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};

void HoseHandleToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* hose = Object().FindChild("Scaler/Hose"))
        hoseImage = hose->GetComponent<Platform::SpriteView>();
    if (Platform::SceneObject* hole = Object().FindChild("Scaler/Hole"))
        holeImage = hole->GetComponent<Platform::SpriteView>();
}

void HoseHandleToken::OnEnable() {
    AbstractToken::OnEnable();
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { OnPuzzleLoaded(); });
}

void HoseHandleToken::OnDisable() {
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _loadedToken = 0;
    AbstractToken::OnDisable();
}

// Pieces load one by one, so a neighbour may have been absent when a piece was first drawn. Each
// piece redraws itself and then its head, which leaves the head's picture right whatever order the
// pieces are called in.
void HoseHandleToken::OnPuzzleLoaded() {
    UpdateView();
    if (HoseHandleToken* head = GetLastToken(this)) head->SetHead();
}

void HoseHandleToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Hose, true, true, false);
}

void HoseHandleToken::SetIndex(int value) {
    _index = value;
    UpdateView();
}

std::string HoseHandleToken::GetHostId() const {
    return std::to_string(_hostX) + "," + std::to_string(_hostY);
}

bool HoseHandleToken::HasSameHost(const HoseHandleToken& other) const {
    return _hostX == other._hostX && _hostY == other._hostY;
}

HoseHandleToken* HoseHandleToken::FindTokenAroundWithIndex(int index) const {
    for (const GridPoint& d : MainDirections) {
        HoseHandleToken* other = HoseAt(Point + d);
        // The host check keeps two hoses lying side by side apart, even where their indices happen
        // to follow on.
        if (other && other != this && HasSameHost(*other) && other->_index == index) return other;
    }
    return nullptr;
}

// From index 1 of a hose 0 to 4 the walk finds 2, 3 and 4, finds no 5 and returns 4. A gap in the
// indices ends the walk at the piece before it, and a null start gives null.
HoseHandleToken* HoseHandleToken::GetLastToken(HoseHandleToken* start) {
    HoseHandleToken* last = start;
    // A chain of distinct indices cannot loop; the bound only guards a board that breaks that.
    for (int guard = 0; last && guard < 10000; ++guard) {
        HoseHandleToken* next = last->FindTokenAroundWithIndex(last->_index + 1);
        if (!next) break;
        last = next;
    }
    return last;
}

void HoseHandleToken::TurnToward(const HoseHandleToken* other) {
    if (!other || !hoseImage) return;
    const GridPoint d = Point - other->Point;
    // The offset d runs from the other piece to this one: d.x of 1 gives -90 degrees and -1 gives
    // 90, while d.y of 1 gives 0 and -1 gives -180.
    hoseImage->Node().SetLocalRotationZ(d.x != 0 ? -90.0f * F(d.x) : F(d.y - 1) * 90.0f);
}

void HoseHandleToken::UpdateView() {
    if (holeImage) holeImage->Object().SetActive(false);
    if (!hoseImage) return;
    Platform::SceneNode& hose = hoseImage->Node();
    // The transform is reset first, because an earlier call or SetHead may have left an offset, a
    // mirrored scale or a rotation.
    hose.SetLocalPosition(Vec3(0, 0, -0.1f));
    hose.SetLocalScale(Vec3(1, 1, 1));
    hose.SetLocalRotationZ(0.0f);
    const HoseHandleToken* next = FindTokenAroundWithIndex(_index + 1);
    if (_index == 0) {
        PieceUtils::ShowSprite(hoseImage, "SnakeEnd");
        if (next) {
            const GridPoint d = Point - next->Point;
            // Shifts the end piece relative to its neighbour: with next one column lower, d is (1,
            // 0) and the position becomes (-1, 2).
            hose.SetLocalPosition(Vec3(F(-2 * d.y - d.x), F(2 * d.x - d.y), -0.1f));
            TurnToward(next);
        }
        if (holeImage) holeImage->Object().SetActive(true);
        return;
    }
    const HoseHandleToken* prev = FindTokenAroundWithIndex(_index - 1);
    // Pieces before and after that share a row or column make a straight run: (2,3) and (4,3)
    // around (3,3) do, (2,3) and (3,4) do not. A piece with no next is also drawn straight until
    // SetHead replaces the picture.
    if (!next || (prev && (next->Point.x == prev->Point.x || next->Point.y == prev->Point.y))) {
        PieceUtils::ShowSprite(hoseImage, "SnakeStraight");
        TurnToward(prev);
        return;
    }
    PieceUtils::ShowSprite(hoseImage, "SnakeTurn");
    if (!prev) return;
    const GridPoint a = Point - prev->Point;
    const GridPoint b = next->Point - Point;
    // A corner is mirrored, not rotated. Coming from (2,3) through (3,3) to (3,4), a is (1,0) and
    // b is (0,1), so the scale becomes (-1, 1) and the position (-6, 6).
    Vec3 scale(1, 1, 1);
    if (a.x == 0) {
        scale.y = F(-a.y);
        if (b.y == 0) {
            scale.x = F(b.x);
            hose.SetLocalPosition(Vec3(F(6 * b.x), F(-6 * a.y), 0));
        }
    }
    if (a.y == 0) {
        scale.x = F(-a.x);
        if (b.x == 0) {
            scale.y = F(b.y);
            hose.SetLocalPosition(Vec3(F(-6 * a.x), F(6 * b.y), 0));
        }
    }
    hose.SetLocalScale(scale);
}

void HoseHandleToken::SetHead() {
    if (!hoseImage) return;
    Platform::SceneNode& hose = hoseImage->Node();
    PieceUtils::ShowSprite(hoseImage, _index == 0 ? "SnakeHeadInHole" : "SnakeHead");
    hose.SetLocalScale(Vec3(1, 1, 1));
    if (_index == 0 && holeImage) holeImage->Object().SetActive(true);
    hose.SetLocalPosition(Vec3(0, 0, -0.1f));
    const HoseHandleToken* prev = FindTokenAroundWithIndex(_index - 1);
    // The piece at the hole has none before it, so it stays centred and keeps the rotation it
    // already had.
    TurnToward(prev);
    if (prev) {
        const GridPoint a = Point - prev->Point;
        // Pushes the head 10 units onward in the direction of travel and 0.7 sideways: a of (1, 0)
        // gives (10, -0.7).
        hose.SetLocalPosition(Vec3(0.7f * F(a.y) + 10.0f * F(a.x), 10.0f * F(a.y) - 0.7f * F(a.x), -0.1f));
    }
}

JsonArgs HoseHandleToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kIndexKey, _index);
    args.ints.insert_or_assign(kHostXKey, _hostX);
    args.ints.insert_or_assign(kHostYKey, _hostY);
    return args;
}

void HoseHandleToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    const int* index = args.ints.get(kIndexKey);
    // SetIndex draws at once, before the host is read, so this picture is provisional and
    // OnPuzzleLoaded draws the final one.
    SetIndex(index ? PieceUtils::ClampLoaded(*index, 0, std::numeric_limits<int>::max(), TypeName(), kIndexKey) : 0);
    const int* x = args.ints.get(kHostXKey);
    const int* y = args.ints.get(kHostYKey);
    _hostX = x ? *x : 0;
    _hostY = y ? *y : 0;
}

void HoseHandleToken::Clear() {
    AbstractToken::Clear();
    _isPopped = false;
    _didShowDebris = false;
    _takenBy.reset();
    // A piece from the pool starts a fresh hose, not the one of its last use.
    _index = 0;
    _hostX = 0;
    _hostY = 0;
    UpdateView();
}

void HoseHandleToken::RunOnEditorInsert() {
    AbstractToken::RunOnEditorInsert();
    SetIndex(0);
    const GridPoint dir = prevInsertPoint - Point;
    Platform::Log::Info("DO THIS FOR PREV: " + prevInsertPoint.ToString() + " DIR: " + dir.ToString());
    std::vector<GridPoint> order(MainDirections.begin(), MainDirections.end());
    // Moves the direction of the previous insertion to the front and keeps the rest in order, so S
    // gives S, N, E, W. The hose being laid is thus preferred over another one it passes. If the
    // previous point is not adjacent, the order is unchanged.
    if (const auto it = std::find(order.begin(), order.end(), dir); it != order.end())
        std::rotate(order.begin(), it, it + 1);
    prevInsertPoint = Point;
    for (const GridPoint& d : order) {
        HoseHandleToken* other = HoseAt(Point + d);
        // Only a head can be extended; joining at a middle piece would put two pieces with the
        // same index in one hose.
        if (!other || other == this || GetLastToken(other) != other || other->_index < 0) continue;
        _hostX = other->_hostX;
        _hostY = other->_hostY;
        // The host is copied before this call so that the redraw can find the old head. The old
        // head is redrawn once the new index is in place, and SetHead follows because UpdateView
        // alone would show a straight piece.
        SetIndex(other->_index + 1);
        other->UpdateView();
        SetHead();
        return;
    }
    // A hose of its own: named after its hole's cell, so that it shares its host with no other hose.
    _hostX = Point.x;
    _hostY = Point.y;
}

bool HoseHandleToken::CanBeRemovedByThisPop() const {
    // The cast only meets the signature of GetLastToken; the walk changes no piece.
    return GetLastToken(const_cast<HoseHandleToken*>(this)) == this;
}

void HoseHandleToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    HoseHandleToken* head = GetLastToken(this);
    // The head is the victim even when the pop was beside a middle piece; a moving head is left
    // alone.
    if (head && !head->IsMoving()) victims.Add(head);
}

AbstractToken::OrderedSet<std::string> HoseHandleToken::ProhibitOverwriteBy() const {
    OrderedSet<std::string> names;
    names.Add(std::string(StaticType().name));
    return names;
}

void HoseHandleToken::PopHead(HoseHandleToken& head) {
    M3Core* core = M3Core::Instance();
    auto* pop = core ? core->popTokensHandler.Get() : nullptr;
    Board* board = core ? core->Board() : nullptr;
    if (!pop || !board) return;
    auto request = std::make_shared<Control::PopContext>();
    request->points.Add(head.Point);
    request->tokens.Add(&head);
    // The request is meant for the head alone, not for the cells around it.
    request->affectNeighbours = false;
    request->host = this;
    board->Lock(request->tokens, "BoomBomb");
    // Marked before the request is sent, so a hit arriving while it runs does not send a second
    // one for the same head.
    head._isPopped = true;
    pop->PopTokens(request);
}

bool HoseHandleToken::TakenByThisPop(const HoseHandleToken& head) const {
    const std::shared_ptr<PopContext> taken = head._takenBy.lock();
    // A finished request locks to null and counts as not taken, even if this piece has no
    // popContext of its own.
    return taken && taken == popContext;
}

void HoseHandleToken::OnPop() {
    HoseHandleToken* head = GetLastToken(this);
    if (!head) return;
    // A piece that became the head while this request was under way (its head has gone meanwhile) was not taken by
    // it: the request has had its head.
    if (TakenByThisPop(*head)) return;
    if (head != this && !head->_isPopped) {
        if (head->IsMoving()) return;
        // Noted before PopHead, because the head's own OnPop reads this mark and hands it to the
        // piece before it. In a hose 0 to 3 hit at 1, piece 3 goes and piece 2 gets the mark; if
        // the same request also reaches 2, OnPop stops at the check above.
        head->_takenBy = popContext;
        PopHead(*head);
    }
    // A piece that only sent for its head is done here. What follows is the head's last hit, run
    // once even if both a direct hit and the request from PopHead reach it.
    if (head != this || _didShowDebris) return;
    if (StoneMechanicNode* stone = StoneMechanicNode::Instance()) PieceUtils::Play(stone->StoneCrack);
    ShowDebrisTween(AbstractMechanicBehaviour::NodeTemplate("SnowMechanicNode", "DebrisSnow"));
    _didShowDebris = true;
    // Index 0 becomes head only after the others have gone, so the hose is counted once, at its
    // end.
    if (_index == 0) PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::Hose);
    if (_index > 0)
        if (HoseHandleToken* before = FindTokenAroundWithIndex(_index - 1)) {
            // The request that took this head: its own, or the one whose hit sent for it.
            before->_takenBy = _isPopped ? _takenBy : std::weak_ptr<PopContext>(popContext);
            before->SetHead();
        }
}

}  // namespace Quorvane::Match3
