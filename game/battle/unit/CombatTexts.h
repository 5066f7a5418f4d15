// The short texts over units in a fight: "WEAK" and "STRONG" when a hit meets the colour wheel, the pooled damage
// numbers and their climbing-character animation. The texts node is a game node singleton; every text comes from the
// board's pool and goes back to it.
#pragma once

#include <string>

#include "game/shell/GameNode.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Texts {

/// A pooled floating text of the main game node's text template at the position: it rises and fades, then returns
/// to the board's pool. Returns its label (none without a template) so the caller can colour it further.
Platform::TextLabel* ShowFloatingTextAt(const std::string& text, Platform::Vec3 position, float scale,
                                        Platform::ColorRgba color = Platform::ColorRgba::White);

// On the pooled damage number: the characters pop in one after the other like stairs, then squash and fade, and the
// number goes back to the pool.
class CombatNumbersAnimation : public Platform::SceneComponent {
    PLATFORM_TYPE(CombatNumbersAnimation, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Texts.CombatNumbersAnimation")

public:
    Platform::Ref<Platform::TextLabel> textMesh;
    float bounceBigScale = 1.2f;
    float charDelay = 0.05f;
    float charVerticalOffset = 7.0f;
    float tweenDuration = 0.2f;
    float bounceTimePoint = 0.3f;

    void SetText(const std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Platform::FrameRoutine Play();
};

class TextsNode : public App::Node::MY_CUSTOM_AbstractMechanicNode<TextsNode> {
    PLATFORM_TYPE(TextsNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour,
                  "Mirelock.Battlefield.Board.Knight.Texts.TextsNode")

public:
    static inline bool useNewDamageNumbers = false;

    Platform::ObjectTemplate damageNumberText;   // the older floating number
    Platform::ObjectTemplate damageNumberText2;  // the pooled number (a label with CombatNumbersAnimation)
    Platform::ObjectTemplate weakTextVariant;
    Platform::ObjectTemplate strongTextVariant;
    Platform::ObjectTemplate labelTextMesh;   // the animated "Strong" label (a text label among its children)
    Platform::ObjectTemplate numberTextMesh;  // the newer damage number; damageNumberText2 when the node has none

    static constexpr float kLabelStartScale = 0.2f;
    static constexpr float kLabelStep = 0.3f;  // each step of the label's sequence
    static constexpr float kLabelSquashY = 0.15f;

    /// "WEAK" over the target, from the pool, one unit towards the camera.
    Platform::SceneObject* ShowWeak(const VeskKnight& target);
    Platform::SceneObject* ShowStrong(const VeskKnight& target);
    /// The animated "Strong" label over the target: grows from 0.2 with a back-out ease, waits, squashes while it
    /// fades, then goes back to the pool. Its sequence, so a caller can wait for it.
    Platform::Sequence ShowNewStrong(const VeskKnight& target);
    /// The newer damage number in a free slot of the target's damage display, with the blood of the hit.
    void ShowNewNumber(VeskKnight& target, Platform::SceneObject* attacker, int damage);

    void Configure(const Platform::Json& description) override;

private:
    Platform::SceneObject* ShowWord(const Platform::ObjectTemplate& templ, const VeskKnight& target,
                                    const std::string& word);
};

}  // namespace Mirelock::Battlefield::Board::Knight::Texts
