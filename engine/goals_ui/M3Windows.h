// The board scene's own small windows (booster overlays, message box, text dialog, HUD button rows) and their factory.
// Owned by the goals and board UI subsystem; the HUD and the level editor drive them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/BoardUIServices.h"
#include "engine/core/MechanicNode.h"
#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
class TextInputField;
class TextLabel;
class TextSprite;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3 {
class GeneratorCellIntMechanic;
struct JsonToken;
struct NewJsonCell;
namespace M3EditorUI {
class GeneratorView;
class HelpView;
}  // namespace M3EditorUI
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::UI {

// Registers the component types the window templates name.
void RegisterHudWindowTypes();

// Windows currently shown that the level editor must not type through; insertion-ordered.
class OpenedWindows {
public:
    static void Add(Platform::SceneComponent* window);
    static void Remove(Platform::SceneComponent* window);
    static bool Contains(const Platform::SceneComponent* window);
    static int Count();

private:
    static std::vector<const Platform::SceneComponent*>& List();
};

// A booster overlay that the board asks about by type: `instance` is the last one created and is never cleared.
template <class Self>
class OverlayView : public AnimatedView::SimpleView {
public:
    static inline Platform::Ref<Self> instance;

    static bool IsOpen() { return SimpleView::IsOpen(instance); }

protected:
    void Awake() override { instance = Platform::Ref<Self>(static_cast<Self*>(this)); }
};

// The pickaxe overlay.
class PopView : public OverlayView<PopView> {
    PLATFORM_TYPE(PopView, OverlayView<PopView>, "Quorvane.Match3.UI.PopView")

public:
    static void ClosePopView() {
        if (PopView* view = instance.Get()) view->Close();
    }
    // Destroyed at the end of the frame, without animation.
    void Close() override;
};

// The glove overlay, the pickaxe one's twin.
class GloveView : public OverlayView<GloveView> {
    PLATFORM_TYPE(GloveView, OverlayView<GloveView>, "Quorvane.Match3.UI.GloveView")

public:
    static void CloseView() {
        if (GloveView* view = instance.Get()) view->Close();
    }
    void Close() override;
};

// A message with OK and cancel; OK starts the close and runs its action at once.
class MessageViewLite : public AnimatedView::AbstractAnimatedView, public IMessageWindow {
    PLATFORM_TYPE(MessageViewLite, AnimatedView::AbstractAnimatedView, "Quorvane.Match3.UI.MessageViewLite")

public:
    Platform::Ref<Platform::TextSprite> messageTextMesh;
    Platform::Ref<Platform::TextSprite> okTextMesh;
    Platform::Ref<Platform::TextSprite> cancelTextMesh;
    Platform::Ref<Platform::TouchItem> okUIItem;
    Platform::Ref<Platform::TouchItem> cancelUIItem;
    std::function<void()> okClickAction;

    using AbstractAnimatedView::Open;
    MessageViewLite* Open(const std::string& message, const std::string& okText, std::function<void()> okAction,
                          const std::string& cancelText);
    MessageViewLite* SetOkText(const std::string& text) override;
    MessageViewLite* SetOkAction(std::function<void()> action) override;
    MessageViewLite* SetCancelText(const std::string& text) override;

    void HandleOKClick();
    // Once closing, the buttons answer no more: a second click during the fade must not run the action again.
    void DoJustBeforeClosed() override;
    void DoWhenClosed() override;

    std::string MessageText() const;
    std::string OkText() const;
    std::string CancelText() const;

    // Child paths of the five parts: "messageTextMesh", "okTextMesh", "cancelTextMesh", "okUIItem", "cancelUIItem".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _paths[5];
    Platform::EventToken _okToken = 0;
    Platform::EventToken _cancelToken = 0;
    Platform::Ref<Platform::TouchItem> _okWired;
    Platform::Ref<Platform::TouchItem> _cancelWired;
};

// A scene's one-field text dialog: only its "Body" child shows and hides.
class SimpleDialog : public Platform::SceneSingleton<SimpleDialog> {
    PLATFORM_TYPE(SimpleDialog, Platform::SceneComponent, "Quorvane.Match3.UI.SimpleDialog")

public:
    Platform::Ref<Platform::TextInputField> TextInput;
    Platform::Ref<Platform::TouchItem> Button;
    Platform::Ref<Platform::TouchItem> ButtonClose;
    Platform::Ref<Platform::SceneObject> _body;
    std::function<void()> _onClick;

    void Open(const std::string& text, std::function<void()> onClick);
    void OnClick();
    void Close();
    bool IsVisible() const;

    // Child paths: "TextInput", "Button", "ButtonClose".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _paths[3];
    Platform::EventToken _buttonToken = 0;
    Platform::EventToken _closeToken = 0;
    Platform::Ref<Platform::TouchItem> _buttonWired;
    Platform::Ref<Platform::TouchItem> _closeWired;
};

// One button of a HUD row: a caption or an icon, and an action.
class ButtonItemController : public Items::Common::ItemController {
    PLATFORM_TYPE(ButtonItemController, Items::Common::ItemController, "Quorvane.Match3.UI.ButtonItemController")

public:
    Platform::Ref<Platform::TextLabel> textMesh;
    std::function<void()> _action;

    void SetUp(const std::string& buttonText, std::function<void()> action);
    void SetUp(const Platform::ObjectTemplate& icon, std::function<void()> action);
    // Replaces the children of "Center" under the first sprite drawer below the item with a copy of the icon.
    void SetIcon(const Platform::ObjectTemplate& icon);
    void HandleClick();

    // "textMesh": child path of the caption (else the first label below the item).
    void Configure(const Platform::Json& description) override;

private:
    Platform::TextLabel* Caption();
    std::string _textPath;
};

class ButtonItemHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(ButtonItemHandler, AnimatedView::SimpleButtonHandler, "Quorvane.Match3.UI.ButtonItemHandler")

public:
    Platform::Ref<ButtonItemController> buttonItemController;
    void HandleClick() override;

protected:
    void Awake() override;
};

class ButtonItemsController : public Items::Common::ItemsController<ButtonItemController> {
    PLATFORM_TYPE(ButtonItemsController, Platform::SceneComponent, "Quorvane.Match3.UI.ButtonItemsController")
};

// Holds the templates of the board's windows; found in the scene or made from resources.
class M3WindowNode : public AbstractMechanicNode<M3WindowNode> {
    PLATFORM_TYPE(M3WindowNode, AbstractMechanicBehaviour, "M3WindowNode")

public:
    Platform::ObjectTemplate messageViewLite;
    Platform::ObjectTemplate popView;
    Platform::ObjectTemplate gloveView;
    Platform::ObjectTemplate openPuzzleWindow;  // the editor's open-puzzle view
    Platform::ObjectTemplate generatorView;     // the editor's choice of a generator's token
    Platform::ObjectTemplate helpView;          // the editor's help window

    std::vector<NodeField> Fields() override;
};

// Each opener makes a fresh copy of the node's template at the scene's top level; none without the node.
class M3Windows {
public:
    static PopView* OpenPopView();
    static GloveView* OpenGloveView();
    // The editor's open-puzzle view, opened; none without its template.
    static AnimatedView::AbstractAnimatedView* OpenPuzzleWindow();
    // The editor's generator window for the generator, opened; none without its template.
    static M3EditorUI::GeneratorView* OpenGeneratorView(GeneratorCellIntMechanic* mechanic);
    // The editor's help window for a copy buffer's cell record (shown first) or token record, opened; none without
    // its template.
    static M3EditorUI::HelpView* OpenHelpView(const NewJsonCell* cell, const JsonToken* token);
    // "OK" and "Нет" captions and no OK action until the caller chains the setters.
    static MessageViewLite* OpenMessageWindow(const std::string& message);
};

}  // namespace Quorvane::Match3::UI
