// Help dialogs: an overlay that shows a speech bubble with a localised text, then plays short demos on a mini-board of
// real token and cell templates built inside it; each tap advances it. The overlay owns its steps and its demo
// pieces and destroys itself after the last step; the starters make it from HelpMechanicNode's template.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class SpriteView;
class TextLabel;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3 {
class AbstractToken;
class CellController;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Tutorials {

class HelpDialogOverlay;

class HelpDialogStep : public std::enable_shared_from_this<HelpDialogStep> {
public:
    virtual ~HelpDialogStep() = default;
    virtual void Execute(HelpDialogOverlay& overlay) = 0;
};

class HelpDialogOverlay : public Platform::SceneComponent {
    PLATFORM_TYPE(HelpDialogOverlay, Platform::SceneComponent, "Quorvane.Match3.Tutorials.HelpDialogOverlay")

public:
    /// The taps arrive here; its node is the demo root (demos build under it and clear it).
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<Platform::TextLabel> textMesh;  // the speech text, not under the demo root
    Platform::Ref<Platform::SpriteView> sprite;   // the speech bubble, not under the demo root

    Platform::TouchItem* UIItem() const { return uiItem.Get(); }
    Platform::TextLabel* TextMesh() const { return textMesh.Get(); }
    Platform::SpriteView* Sprite() const { return sprite.Get(); }
    /// The demo root: the touch item's object (the overlay's own when it has none).
    Platform::SceneObject& DemoRoot();

    void Enqueue(std::shared_ptr<HelpDialogStep> step) { _queue.push_back(std::move(step)); }
    /// Stops a running demo (its tweens are killed, not completed) and runs the next step; with none left the
    /// overlay destroys itself and then runs its close action.
    void Execute();
    /// Run once, when the dialog closes.
    void SetCallback(std::function<void()> action) { _callback = std::move(action); }
    /// The Localizer's text of the full key; empty when it has none.
    void SetText(std::string_view textKey);
    /// Shows or hides the bubble and the text.
    void ShowBubble(bool visible);
    void OnClick() { Execute(); }

    std::size_t QueuedSteps() const { return _queue.size(); }

    /// "uiItem", "textMesh", "sprite": child paths.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::deque<std::shared_ptr<HelpDialogStep>> _queue;
    std::function<void()> _callback;
    Platform::EventToken _clickToken = 0;
    std::string _uiItemPath, _textPath, _spritePath;
};

/// Shows a text and waits for the next tap.
class TextStep : public HelpDialogStep {
public:
    explicit TextStep(std::string textKey) : _textKey(std::move(textKey)) {}
    void Execute(HelpDialogOverlay& overlay) override;
    const std::string& TextKey() const { return _textKey; }

private:
    std::string _textKey;
};

/// The mini-board's builders and effects.
class HelpDialogStepUtils {
public:
    HelpDialogStepUtils() = delete;

    /// A scene copy of the kind's token template under `root` at tokenAPos + direction x the cell side (not on
    /// the board); none, logged once per kind, when the kind has no template.
    static AbstractToken* GenerateToken(Platform::SceneObject& root, Platform::Vec3 tokenAPos,
                                        Platform::GridPoint direction, std::string_view tokenName);
    /// A plain board cell there whose "PathCell" level is `pathCellValue`.
    static CellController* GenerateCell(Platform::SceneObject& root, Platform::Vec3 tokenAPos,
                                        Platform::GridPoint direction, int pathCellValue);
    /// A cleared copy of the board's cell template under `parent`; none without the template.
    static CellController* GenerateBoardCell(Platform::SceneObject& parent);
    /// Swell, shrink, vanish (with a fade) and destroy: 7 sevenths of the board's time per cell.
    static Platform::Sequence PlayPopTween(AbstractToken& token);
    /// The first bomb blast effect at the token for 1 s; it goes when the sequence ends or is killed.
    static Platform::Sequence ShowDummyBlowFx(AbstractToken& token);
    /// The board's cell side (115 without a board).
    static int Side();
};

/// The frame of the mini-board demos: hide the bubble, build the pieces, play the moves, fade everything out,
/// clear the board and go on. A tap kills the demo and clears it at once.
class MiniBoardStep : public HelpDialogStep {
public:
    void Execute(HelpDialogOverlay& overlay) override;

protected:
    static constexpr Platform::Vec3 kAnchor{392, -210, -45};

    virtual Platform::Vec3 Anchor() const { return kAnchor; }
    virtual void Build(Platform::SceneObject& root, Platform::Vec3 anchor) = 0;
    virtual void AppendMoves(Platform::Sequence& demo) = 0;
    /// The pauses before and after the fade.
    virtual float PauseBefore() const = 0;
    virtual float PauseAfter() const { return 0.3f; }
    /// At the ending, before the dialog goes on.
    virtual void OnEnding() {}
    /// Whether the kill handler clears the mini-board.
    virtual bool ClearsOnKill() const { return true; }

    /// The slide of the leftmost piece one cell right, then the pop of `popped` together.
    void AppendSlideAndPop(Platform::Sequence& demo, AbstractToken* slider, const std::vector<AbstractToken*>& popped);
};

class CompassStep1 : public MiniBoardStep {
public:
    static HelpDialogOverlay* ShowTutorial();

protected:
    void Build(Platform::SceneObject& root, Platform::Vec3 anchor) override;
    void AppendMoves(Platform::Sequence& demo) override;
    float PauseBefore() const override { return 0.5f; }

private:
    AbstractToken* _slider = nullptr;
    std::vector<AbstractToken*> _popped;
};

class DirtStep1 : public MiniBoardStep {
public:
    static HelpDialogOverlay* ShowTutorial();

protected:
    void Build(Platform::SceneObject& root, Platform::Vec3 anchor) override;
    void AppendMoves(Platform::Sequence& demo) override;
    float PauseBefore() const override { return 1.0f; }

private:
    AbstractToken* _slider = nullptr;
    std::vector<AbstractToken*> _popped;
};

class DirtStep2 : public MiniBoardStep {
protected:
    Platform::Vec3 Anchor() const override;
    void Build(Platform::SceneObject& root, Platform::Vec3 anchor) override;
    void AppendMoves(Platform::Sequence& demo) override;
    float PauseBefore() const override { return 2.0f; }

private:
    Platform::Ref<AbstractToken> _bomb;
    Platform::Ref<AbstractToken> _dirty;
};

class DogPathStep1 : public MiniBoardStep {
public:
    static HelpDialogOverlay* ShowTutorial();
    bool isComplete = false;

protected:
    void Build(Platform::SceneObject& root, Platform::Vec3 anchor) override;
    void AppendMoves(Platform::Sequence& demo) override { AppendTokenMove(demo); }
    float PauseBefore() const override { return 2.0f; }
    float PauseAfter() const override { return 0.4f; }
    void OnEnding() override { isComplete = true; }
    bool ClearsOnKill() const override { return !isComplete; }
    /// The dog stands still here; the third demo walks it.
    virtual void AppendTokenMove(Platform::Sequence&) {}

    Platform::Ref<AbstractToken> _dog;
};

class DogPathStep2 : public MiniBoardStep {
public:
    bool isComplete = false;

protected:
    void Build(Platform::SceneObject& root, Platform::Vec3 anchor) override;
    void AppendMoves(Platform::Sequence& demo) override;
    float PauseBefore() const override { return 1.0f; }
    void OnEnding() override { isComplete = true; }
    bool ClearsOnKill() const override { return !isComplete; }

private:
    AbstractToken* _slider = nullptr;
    std::vector<AbstractToken*> _popped;
};

class DogPathStep3 : public DogPathStep1 {
protected:
    void AppendTokenMove(Platform::Sequence& demo) override;
};

/// A finger double-taps a match-5 bomb five times.
class DoubleClickStep : public HelpDialogStep {
public:
    static HelpDialogOverlay* ShowDoubleClickTutorial();
    void Execute(HelpDialogOverlay& overlay) override;
    /// Nine snow pieces burst from P in a ring and fade; they stay, transparent, until the overlay goes.
    static void EmitTapParticles(Platform::Vec3 p, Platform::SceneObject& root, HelpDialogOverlay& overlay);
    /// A blast effect from the board's pool at P, returned after 5 s.
    static void ShowBombSeq(Platform::Vec3 p);
};

/// Two tokens swap places under a sliding glove, three times.
class GloveTweenStep : public HelpDialogStep {
public:
    /// The overlay's close action calls `callback(true)`.
    static HelpDialogOverlay* ShowGloveTutorial(std::function<void(bool)> callback);
    void Execute(HelpDialogOverlay& overlay) override;
};

/// Carries the countdown dialog's starter; it is never queued.
class CountdownTokenStep1 : public HelpDialogStep {
public:
    static HelpDialogOverlay* ShowTutorial();
    void Execute(HelpDialogOverlay&) override {}
};

/// Opens the dialog of a starter name ("DoubleClickStep.ShowDoubleClickTutorial"); false, logged, for a name
/// without a starter or when the overlay cannot be made.
bool ShowHelpDialogByName(std::string_view starter);

}  // namespace Quorvane::Match3::Tutorials
