/*
 * A coloured token that sends rockets at up to three cells when a pop removes it, together with
 * the static launcher that flies them. RemoveByPopTween chooses cells with GetTargetPoints,
 * favouring the puzzle's goals, and gives LaunchRockets the positions of the pack's own rocket
 * pictures. The launcher reserves the token on each target at once, flies a copy of the rocket
 * there, and on arrival OnRocketArrived sends a pop for that cell. Callbacks share one
 * RocketFlight record per rocket and check their references before use, because the pack, rocket
 * or target may be gone by then. Without a board, an engine or the mechanic node nothing is
 * launched.
 */
#include "engine/control/smart/SmartRocketPackToken.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/control/PopTokensHandler.h"
#include "engine/control/smart/BoomBomb.h"
#include "engine/control/smart/BoomBombFinal.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/control/smart/SquareBomb.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "platform/audio/SoundClip.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TrailView.h"
#include "platform/grid/Collections.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

// Key for both the mechanic added in Init and the weight refreshed on board changes, so the two
// must stay the same string.
constexpr const char* kTypeName = "SmartRocketPackToken";

bool ContainsPoint(const std::vector<GridPoint>& points, GridPoint p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}

// Loads a clip of the sound library named by a template field; none when the field is absent.
void ReadClip(const Platform::Json& d, const char* key, std::shared_ptr<Platform::SoundClip>& storage,
              const Platform::SoundClip*& field) {
    auto it = d.find(key);
    // A missing or non-string entry leaves storage and field as they were. Otherwise both are set
    // together, since field only points into the clip that storage owns.
    if (it == d.end() || !it->is_string()) return;
    storage = std::make_shared<Platform::SoundClip>(Platform::SoundLibrary::Get(it->get<std::string>()));
    field = storage.get();
}

// One flying rocket's bookkeeping, shared by its callbacks.
struct RocketFlight {
    // Place in the launcher's position list, handed back to the callbacks.
    int index = 0;
    GridPoint target;
    // Empty when the target had no free token at launch; the arrival then looks at the cell again.
    Platform::Ref<AbstractToken> reserved;
    int reservedId = -1;  // pooled tokens come back as new placements: the id tells them apart
    Platform::Ref<AbstractToken> launcher;
    const Platform::SoundClip* boom = nullptr;
    SmartRocketPackToken::RocketCallback onFinished;
};

// The rocket landed: pops what stands on the target now (or only the cell's mechanics).
void OnRocketArrived(const RocketFlight& flight) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    AbstractToken* token = flight.reserved.Get();
    // The reservation counts only if it is still the same placement and still on the board. A
    // reused token with a new id is dropped here, and the cell is searched afresh below.
    if (token && (token->id != flight.reservedId || !board->ContainsToken(token))) token = nullptr;
    if (!token) {
        token = board->GetNotMovingToken(flight.target);
        // Puts the newly found token in the same state as a reserved one; without the mark the
        // next check would discard it.
        if (token) board->MarkAsMoving(token, "SmartRocketPack target OnComplete");
    }
    // Another pop took it meanwhile and let it go.
    if (token && !token->IsMoving()) token = nullptr;
    if (flight.boom)
        if (auto* sound = core->SoundController()) sound->Play(flight.boom, 1.0f);
    auto context = std::make_shared<PopContext>();
    context->bySmartRocket = true;
    context->smartRocketPackToken = flight.launcher.Get();
    if (token) context->tokens.Add(token);
    // Added with or without a token, so a rocket reaching an empty cell still sends a pop with one
    // point and no tokens.
    context->points.Add(flight.target);
    if (PopTokensHandler* pop = core->popTokensHandler.Get()) pop->PopTokens(context);
    if (flight.onFinished) flight.onFinished(flight.index);
}

// The rocket picture swells over the first half of the flight and shrinks back over the second.
Platform::Sequence RocketPulse(Platform::SpriteView* sprite, float duration) {
    Platform::Sequence pulse = Platform::Tweens::NewSequence();
    if (!sprite) return pulse;
    Platform::SceneNode& node = sprite->Node();
    // A flight of 1.5 seconds grows for 0.75 and shrinks for 0.75. Without a sprite the sequence
    // above is returned empty.
    const float half = duration / 2.0f;
    pulse.Append(Platform::DOScale(node, Vec3(1.5f, 1.5f, 1.0f), half).SetEase(Platform::EaseKind::InFlash));
    pulse.Append(Platform::DOScale(node, Vec3(1.0f, 1.0f, 1.0f), half).SetEase(Platform::EaseKind::OutFlash));
    // A pulse stopped halfway would leave the picture enlarged, so the scale is reset on kill,
    // provided the object still exists.
    pulse.OnKill([ref = Platform::Ref<Platform::SceneObject>(&node.Object())] {
        if (Platform::SceneObject* obj = ref.Get()) obj->Node().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    });
    return pulse;
}

// The trail stays in the scene where the rocket ended and goes once it has faded.
void ReleaseTrail(Platform::TrailView* trail) {
    if (!trail) return;
    Platform::SceneObject& object = trail->Object();
    // Detached before the caller destroys the rocket, which would otherwise take its child trail
    // along.
    object.SetParent(nullptr, true);
    trail->emitting = false;
    // Waits for the trail's own lifetime, by which time the last piece drawn has faded. The link
    // ties the call to the trail object.
    Platform::DOVirtualDelayedCall(trail->time, [ref = Platform::Ref<Platform::SceneObject>(&object)] {
        if (Platform::SceneObject* obj = ref.Get(); obj && Platform::Engine::Exists())
            Platform::Engine::Instance().Destroy(obj);
    }).SetLink(&object);
}

}  // namespace

// ---- flying rocket view ---------------------------------------------------------------------------------------

void OneColoredRocket::Awake() {
    // Only fills what is not set yet, so views assigned beforehand are kept.
    if (!Sprite) Sprite = Object().GetComponentInChildren<Platform::SpriteView>(true);
    if (!TrailView) TrailView = Object().GetComponentInChildren<Platform::TrailView>(true);
}

void OneColoredRocket::SetColor(TokenColor color) {
    if (Sprite) Sprite->SetSprite(SmartM3Utils::RocketSpriteName(color));
}

// ---- the pack --------------------------------------------------------------------------------------------------

void SmartRocketPackToken::Configure(const Platform::Json& d) {
    AbstractColorToken::Configure(d);
    if (!d.is_object()) return;
    ReadClip(d, "RocketLaunch", _launchClip, RocketLaunch);
    ReadClip(d, "Boom", _boomClip, Boom);
    // Cleared first so that configuring again replaces the paths instead of adding to them. They
    // are only stored here; Awake turns them into nodes, so it has to run afterwards.
    _rocketPaths.clear();
    if (auto it = d.find("Rockets"); it != d.end() && it->is_array())
        for (const auto& path : *it)
            if (path.is_string()) _rocketPaths.push_back(path.get<std::string>());
}

void SmartRocketPackToken::Awake() {
    AbstractColorToken::Awake();
    // Nodes already present are kept, which also stops a second Awake from listing each picture
    // twice. Paths that match no child are skipped.
    if (!Rockets.empty()) return;
    for (const std::string& path : _rocketPaths)
        if (Platform::SceneObject* child = Object().FindChild(path)) Rockets.push_back(&child->Node());
}

void SmartRocketPackToken::OnEnable() {
    AbstractColorToken::OnEnable();
    // Both keep the refill's limit on packs in step with the board.
    _addedToken = OnAddedToModelEvent.Subscribe([] { M3Gravity::UpdateWeightOf(kTypeName); });
    _removedToken = OnRemovedFromModelEvent.Subscribe([] { M3Gravity::UpdateWeightOf(kTypeName); });
}

void SmartRocketPackToken::OnDisable() {
    // Undoes the subscriptions of OnEnable; otherwise a token that is disabled and enabled again
    // would refresh the weight twice for one change.
    OnAddedToModelEvent.Unsubscribe(_addedToken);
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    _addedToken = {};
    _removedToken = {};
    AbstractColorToken::OnDisable();
}

JsonArgs SmartRocketPackToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    // Stored as the number of the colour under the key that LoadArgsImpl reads back.
    args.ints.insert_or_assign("color", static_cast<int>(Color()));
    return args;
}

void SmartRocketPackToken::Clear() {
    AbstractToken::Clear();
    SetColor(RandomColor());
    // A launch hides these pictures through OnRocketLaunched, so they are shown again before the
    // token is reused.
    for (Platform::SceneNode* rocket : Rockets)
        if (rocket) rocket->Object().SetActive(true);
}

void SmartRocketPackToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    // Without a saved colour the token keeps the one it has.
    if (const int* color = args.ints.get("color")) SetColor(static_cast<TokenColor>(*color));
}

void SmartRocketPackToken::Init() {
    AbstractColorToken::Init();
    if (M3Core* core = Core()) {
        JsonIntMap values;
        values.insert_or_assign("tFreq", 0);
        values.insert_or_assign("maxOnField", 1);
        core->AddJsonMechanic(kTypeName, std::make_shared<JsonMechanic>(values));
    }
}

void SmartRocketPackToken::UpdateSpriteColor() {
    // The pack's picture is "Rocket_Green" for green, while a single flying rocket uses
    // "Rocket_Green_One".
    if (sprite) sprite->SetSprite("Rocket_" + std::string(Platform::EnumName(_color)));
}

std::array<int, 2> SmartRocketPackToken::GetClampRange() const {
    int packs = 0;
    M3Core* core = M3Core::Instance();
    if (Board* board = core ? core->Board() : nullptr)
        for (const auto& [point, token] : board->Tokens())
            if (dynamic_cast<const SmartRocketPackToken*>(token)) ++packs;
    // The lower bound is the number of packs now on the board and the upper one is open: two packs
    // give 2 to the largest int, and no board gives 0.
    return {packs, std::numeric_limits<int>::max()};
}

void SmartRocketPackToken::OnRocketLaunched(int i) {
    // An index outside the picture list is ignored.
    if (i < 0 || i >= static_cast<int>(Rockets.size())) return;
    if (Platform::SceneNode* rocket = Rockets[static_cast<std::size_t>(i)]) rocket->Object().SetActive(false);
}

void SmartRocketPackToken::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                            std::shared_ptr<PuzzleTargetInst> collectableTarget) {
    AbstractColorToken::RemoveByPopTween(isCreatesBomb, tr, baseDuration, std::move(collectableTarget));
    M3Core* core = Core();
    if (RocketLaunch && core && core->SoundController()) core->SoundController()->Play(RocketLaunch, 1.0f);
    const std::vector<GridPoint> targets = GetTargetPoints(3);
    // Counts one per pack removed, not one per rocket.
    if (PuzzleValues* values = core ? core->PuzzleValues() : nullptr)
        values->IncTarget(Quorvane::Match3::PuzzleTargetType::SmartRockets, TokenColor::All, 1);
    // World positions of the pictures, so that each flying copy starts exactly where its picture
    // stood.
    std::vector<Vec3> positions;
    for (Platform::SceneNode* rocket : Rockets)
        if (rocket) positions.push_back(rocket->Position());
    Platform::Ref<SmartRocketPackToken> self(this);
    // The callback runs during this call, so a picture disappears as its flying copy is created.
    // Fewer targets than pictures means fewer launches, and the remaining pictures are not hidden
    // by it.
    LaunchRockets(
        targets, positions, Boom, Color(),
        [self](int i) {
            if (SmartRocketPackToken* pack = self.Get()) pack->OnRocketLaunched(i);
        },
        this, {}, 0.0f);
}

// ---- target choice ---------------------------------------------------------------------------------------------

std::vector<GridPoint> SmartRocketPackToken::GetTargetPoints(int amount) {
    return GetTargetPoints(amount, false);
}

std::vector<GridPoint> SmartRocketPackToken::GetTargetPoints(int amount, bool skipMovingTokens) {
    std::vector<GridPoint> chosen;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || amount <= 0) return chosen;
    const PuzzleValues* values = core->PuzzleValues();
    // A goal already reached still draws rockets while its kind has cells on the board.
    std::vector<std::shared_ptr<PuzzleTargetInst>> goals;
    for (const auto& goal : core->targets) {
        if (!goal) continue;
        // Without puzzle values the count is taken as 0. A goal of 10 stays in the list at 10
        // collected and drops out at 11.
        const int collected = values ? values->GetValue(goal->Type(), goal->tokenColor) : 0;
        if (goal->amount >= collected) goals.push_back(goal);
    }
    for (int n = 0; n < amount; ++n) {
        std::vector<GridPoint> candidates;
        // Picks one goal at random and uses only its cells, so a goal with one cell is as likely
        // as a goal with twenty. A goal with nothing left to offer is removed and another is
        // tried, which guarantees that the loop ends.
        while (!goals.empty() && candidates.empty()) {
            const int pick = Platform::RandomIndex(static_cast<int>(goals.size()), Platform::EngineRandom::Global());
            for (const GridPoint& p : goals[static_cast<std::size_t>(pick)]->GetTargetPoints()) {
                // Keeps the targets distinct, so no two rockets of this call share a cell.
                if (ContainsPoint(chosen, p)) continue;
                if (skipMovingTokens)
                    if (const AbstractToken* t = board->GetToken(p); t && t->IsMoving()) continue;
                candidates.push_back(p);
            }
            // Removal can last for the whole call, because the chosen list only grows and a
            // used-up goal cannot regain cells.
            if (candidates.empty()) goals.erase(goals.begin() + pick);
        }
        // No goal offers a cell, so every visible cell not chosen yet becomes a candidate.
        if (candidates.empty())
            for (const auto& [p, cell] : board->Cells())
                if (cell && cell->IsVisible() && !ContainsPoint(chosen, p)) candidates.push_back(p);
        // More rockets than visible cells: the rest have nowhere to go.
        if (candidates.empty()) break;
        chosen.push_back(Platform::RandomItem(candidates));
    }
    return chosen;
}

// ---- the launcher ----------------------------------------------------------------------------------------------

Platform::Sequence SmartRocketPackToken::LaunchRockets(
    const std::vector<GridPoint>& targetPoints, const std::vector<Vec3>& positions, const Platform::SoundClip* boom,
    std::optional<TokenColor> rocketColor, RocketCallback onRocketLaunched, AbstractToken* smartRocketPackToken,
    RocketCallback onRocketFinished, float delay, FlightMaker flightFunc) {
    // Replaced by each rocket's sequence in turn, so the caller receives that of the last rocket
    // launched, or this empty one when none was.
    Platform::Sequence last = Platform::Tweens::NewSequence();
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    auto* node = SmartRocketPackMechanicNode::Instance();
    if (!board || !node || !Platform::Engine::Exists()) return last;
    if (!flightFunc) flightFunc = &Utils::FlightTweens::DORocketPath;
    // 1.5 seconds at 0.187 per cell; at 0.0935 per cell it halves to 0.75. The distance to the
    // target plays no part in it.
    const float flightTime = core->simulationDurationPerCell / 0.187f * 1.5f;
    // Each rocket needs its own target.
    const std::size_t count = std::min(positions.size(), targetPoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        Platform::Sequence sequence = Platform::Tweens::NewSequence();
        sequence.SetDelay(static_cast<float>(i) * 0.3f);

        Platform::SceneObject* object = Platform::Engine::Instance().Instantiate(node->OneRocket);
        // A rocket that cannot be created is skipped, with no callback and no reservation made for
        // it.
        if (!object) continue;
        auto* view = object->GetComponent<OneColoredRocket>();
        if (!view) view = object->GetComponentInChildren<OneColoredRocket>(true);
        if (view && view->TrailView) view->TrailView->Clear();
        if (view && rocketColor) view->SetColor(*rocketColor);
        Platform::SceneNode& rocket = object->Node();
        rocket.SetLocalRotationZ(90.0f);
        rocket.SetPosition(positions[i]);
        // Called at once for each rocket, not after its delay: the copy already stands in place
        // and waits there for its turn.
        if (onRocketLaunched) onRocketLaunched(index);

        auto flight = std::make_shared<RocketFlight>();
        flight->index = index;
        flight->target = targetPoints[i];
        flight->launcher = Platform::Ref<AbstractToken>(smartRocketPackToken);
        flight->boom = boom;
        flight->onFinished = onRocketFinished;
        // Reserved now, so that no other pop takes the token during the flight.
        if (AbstractToken* reserved = board->GetNotMovingToken(flight->target)) {
            board->MarkAsMoving(reserved, "SmartRocketPack target Start");
            flight->reserved = Platform::Ref<AbstractToken>(reserved);
            flight->reservedId = reserved->id;
        }

        // Comes on top of the sequence's own delay. For the third rocket, index 2, that is 0.6
        // from the sequence and 0.2 here, plus the caller's delay.
        const float flightDelay = static_cast<float>(i) * 0.1f + delay;
        // The end point is the centre of the cell, fixed now; a token moving away does not bend
        // the path.
        Platform::Tween tween = flightFunc(rocket, SmartM3Utils::CellWorldPosition(*board, flight->target), flightTime);
        tween.SetDelay(flightDelay);
        Platform::SpriteView* picture = view ? view->Sprite : nullptr;
        // With a caller's delay the copy would be seen waiting, so it stays transparent until its
        // flight starts.
        if (delay > 0 && picture) {
            picture->SetAlpha(0.0f);
            tween.OnStart([ref = Platform::Ref<OneColoredRocket>(view)] {
                if (OneColoredRocket* v = ref.Get(); v && v->Sprite) v->Sprite->SetAlpha(1.0f);
            });
        }
        // The captured pointer keeps the flight record alive for as long as the tween holds this
        // callback.
        tween.OnComplete([flight] { OnRocketArrived(*flight); });
        Platform::Ref<Platform::SceneObject> objectRef(object);
        Platform::Ref<OneColoredRocket> viewRef(view);
        // Clean-up sits in the kill callback so that a flight cut short also removes its rocket.
        // The trail must be released before the object is destroyed.
        tween.OnKill([objectRef, viewRef] {
            if (OneColoredRocket* v = viewRef.Get()) ReleaseTrail(v->TrailView);
            if (Platform::SceneObject* obj = objectRef.Get(); obj && Platform::Engine::Exists())
                Platform::Engine::Instance().Destroy(obj);
        });
        sequence.Append(tween);
        // Takes the tween's real duration, so the picture is largest at mid-flight even with a
        // custom flight function. The equal delay below keeps the two in step.
        Platform::Sequence pulse = RocketPulse(picture, tween.Duration());
        pulse.SetDelay(flightDelay);
        sequence.Join(pulse);
        last = sequence;
    }
    return last;
}

// Covers the pack, its flying rocket and three of the bombs; RocketBomb is not registered here.
void RegisterSmartBombComponentTypes() {
    Platform::ComponentRegistry::Register<OneColoredRocket>();
    Platform::ComponentRegistry::Register<SmartRocketPackToken>();
    Platform::ComponentRegistry::Register<BoomBomb>();
    Platform::ComponentRegistry::Register<BoomBombFinal>();
    Platform::ComponentRegistry::Register<SquareBomb>();
}

}  // namespace Quorvane::Match3::Control
