/*
 * Changes the host token's colour after a completed move. The move event only puts the behaviour
 * in the core's activation queue; Activate later draws a colour by weight, fades it in and queues
 * the host for a pop attempt. HostToken is set from outside once the part exists, and without it
 * Activate does nothing.
 */
#include "engine/mechanics/FlasherBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/RandomUtils.h"
#include "engine/core/SimpleToken.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// The copy of the old picture goes once its fade ends, however it ends.
void DestroyCopy(const Platform::Ref<Platform::SceneObject>& copy) {
    // The copy may already be gone, or the engine shut down, by the time the fade ends.
    if (copy && Platform::Engine::Exists()) Platform::Engine::Instance().Destroy(copy.Get());
}

}  // namespace

void FlasherBehaviour::Configure(const Platform::Json& description) {
    // Without a text value under "Flash" the clip pointer stays null.
    if (!description.contains("Flash") || !description["Flash"].is_string()) return;
    _flashName = description["Flash"].get<std::string>();
    _flashClip = Platform::SoundLibrary::Get(_flashName);
    Flash = &_flashClip;
}

std::unique_ptr<Platform::SceneComponent> FlasherBehaviour::CloneComponent() const {
    auto copy = std::make_unique<FlasherBehaviour>();
    if (!_flashName.empty()) {
        copy->_flashName = _flashName;
        copy->_flashClip = _flashClip;
        // Points at the copy's own clip; the source's pointer would dangle once the source is
        // destroyed.
        copy->Flash = &copy->_flashClip;
    }
    return copy;
}

M3Core* FlasherBehaviour::Core() {
    // Looked up again whenever the held reference is empty, so a core made later is still found.
    if (!_core) _core = Platform::Ref<M3Core>(M3Core::Instance());
    return _core.Get();
}

void FlasherBehaviour::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveCompleted(source); });
}

void FlasherBehaviour::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

void FlasherBehaviour::OnMoveCompleted(const std::string&) {
    if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
}

int FlasherBehaviour::GetColorWeightForFlasher(TokenColor color) const {
    const SimpleToken* host = HostToken.Get();
    // Weight 0 keeps the draw from choosing the colour the token already has.
    if (host && host->Color() == color) return 0;
    M3Core* core = M3Core::Instance();
    return core ? core->GetColorWeight(color) : 100;
}

void FlasherBehaviour::Activate() {
    SimpleToken* host = HostToken.Get();
    M3Core* core = Core();
    Board* board = core ? core->Board() : nullptr;
    // The board may have changed since the move was queued, so the host must still be the token at
    // its point and still be a flasher.
    if (!host || !board || board->GetToken(host->Point) != host || (*host)["Flasher"] < 1) return;
    // Keeps the span inside ColorList: a level with 5 colours draws from the first 5 entries, and
    // a count of 0 is raised to 1.
    const int colours = std::clamp(core->colors, 1, static_cast<int>(AbstractColorToken::ColorList.size()));
    const std::span<const TokenColor> used(AbstractColorToken::ColorList.data(), static_cast<std::size_t>(colours));
    const TokenColor next =
        Utils::CollectionUtils::RandomUtils::Random(used, [this](TokenColor c) { return GetColorWeightForFlasher(c); });
    CrossFadeTo(next);
    if (core->SoundController()) core->SoundController()->Play(Flash, 1.0f);
    // The host already has its new colour here, since CrossFadeTo sets it at once and only the
    // picture lags behind.
    core->GoingToPopAttempt.Add(host);
}

void FlasherBehaviour::CrossFadeTo(TokenColor color) {
    SimpleToken* host = HostToken.Get();
    Platform::SpriteView* sprite = host ? host->sprite : nullptr;
    // Without a picture to fade, the colour still changes.
    if (!sprite || !Platform::Engine::Exists()) {
        if (host) host->SetColor(color);
        return;
    }
    Platform::SceneObject& pictureObject = sprite->Object();
    // Copied before SetColor and before the alpha is cleared, so the copy shows the old colour at
    // its old strength.
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(pictureObject, pictureObject.Parent());
    copy->Node().SetPosition(pictureObject.Node().Position());
    if (auto* old = copy->GetComponent<Platform::SpriteView>()) {
        Platform::Ref<Platform::SceneObject> held(copy);
        Platform::DOFade(*old, 0.0f, 0.5f).OnKill([held] { DestroyCopy(held); });
    } else {
        // A copy without a sprite has no fade to end it, so it is destroyed straight away.
        Platform::Engine::Instance().Destroy(copy);
    }
    sprite->SetAlpha(0.0f);
    host->SetColor(color);
    Platform::Ref<Platform::SpriteView> view(sprite->Platform::Anchored::Anchor(), sprite);
    // A fade cut short at 0.4 would leave the token see-through, so the end of the tween sets full
    // alpha.
    Platform::DOFade(*sprite, 1.0f, 0.5f).OnKill([view] {
        if (view) view->SetAlpha(1.0f);
    });
}

}  // namespace Quorvane::Match3
