/*
 * Builds the board's small windows from the templates held by M3WindowNode and connects their
 * buttons to actions. M3Windows copies a template and returns the wanted component, or null when
 * the node, the template or the component is absent. Message boxes and the text dialog find their
 * parts by configured child paths in Awake, subscribe clicks in OnEnable and drop them in
 * OnDisable, so configuration has to come first. Message boxes and overlays are destroyed on
 * closing, whereas the text dialog only hides its body and is reused. Enabled message boxes are
 * also listed in OpenedWindows.
 */
#include "engine/goals_ui/M3Windows.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/goals_ui/GeneratorView.h"
#include "engine/goals_ui/HelpView.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"

namespace Quorvane::Match3::UI {

namespace {

// Finds a component on a descendant by path. An empty path, an unknown child and a child without
// that component all give null, so callers can store the result without checking it.
template <class C>
C* ComponentAt(Platform::SceneObject& root, const std::string& path) {
    if (path.empty()) return nullptr;
    Platform::SceneObject* child = root.FindChild(path);
    return child ? child->GetComponent<C>() : nullptr;
}

// A caption that was never found is skipped, so a template may leave out any of its texts.
void SetTextOf(const Platform::Ref<Platform::TextSprite>& ref, const std::string& text) {
    if (Platform::TextSprite* t = ref.Get()) t->SetText(text);
}

// An absent text reads as an empty string, the same as a blank one.
std::string TextOf(const Platform::Ref<Platform::TextSprite>& ref) {
    const Platform::TextSprite* t = ref.Get();
    return t ? t->Text() : std::string();
}

// Subscribes `handler` to the item's click, remembering what to undo.
void WireClick(const Platform::Ref<Platform::TouchItem>& item, std::function<void()> handler,
               Platform::Ref<Platform::TouchItem>& wired, Platform::EventToken& token) {
    if (Platform::TouchItem* touch = item.Get()) {
        // The item is remembered together with the token because the public field may be pointed
        // at another item later, and the token belongs to this one.
        token = touch->OnClick.Subscribe(std::move(handler));
        wired = item;
    }
}

// Can be called twice: the first call empties the remembered item, so the second finds nothing to
// unsubscribe. MessageViewLite relies on this, as it unwires both when closing starts and when it
// is disabled.
void UnwireClick(Platform::Ref<Platform::TouchItem>& wired, Platform::EventToken& token) {
    if (Platform::TouchItem* touch = wired.Get()) touch->OnClick.Unsubscribe(token);
    wired.Reset();
    token = 0;
}

// The member pointer picks which of the node's templates to copy, so one function serves all the
// openers. The copy is made without a parent, and V must sit on its root object, since children
// are not searched.
template <class V>
V* OpenTemplate(Platform::ObjectTemplate M3WindowNode::*field) {
    M3WindowNode* node = M3WindowNode::Instance();
    if (!node || !(node->*field)) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(node->*field);
    return obj ? obj->GetComponent<V>() : nullptr;
}

}  // namespace

void RegisterHudWindowTypes() {
    // The window templates' buttons; registering again only replaces the same factory.
    Platform::ComponentRegistry::Register<Platform::TouchItem>();
    // GeneratorView and HelpView also have templates in M3WindowNode but are not registered here.
    Platform::ComponentRegistry::Register<PopView>();
    Platform::ComponentRegistry::Register<GloveView>();
    Platform::ComponentRegistry::Register<MessageViewLite>();
    Platform::ComponentRegistry::Register<SimpleDialog>();
    Platform::ComponentRegistry::Register<ButtonItemController>();
    Platform::ComponentRegistry::Register<ButtonItemHandler>();
    Platform::ComponentRegistry::Register<ButtonItemsController>();
    Platform::ComponentRegistry::Register<M3WindowNode>();
}

// ---------------------------------------------------------------- opened windows

std::vector<const Platform::SceneComponent*>& OpenedWindows::List() {
    // A function-local static is built on first use, so windows can register whatever the order of
    // static initialization. The pointers are not owned; each window has to remove itself before
    // it goes away.
    static std::vector<const Platform::SceneComponent*> list;
    return list;
}

// Null and repeated windows are ignored, so adding one window twice gives a count of 1 and a
// single Remove brings it back to 0.
void OpenedWindows::Add(Platform::SceneComponent* window) {
    if (window && !Contains(window)) List().push_back(window);
}

// Removing a window that is not listed changes nothing, and the others keep their order.
void OpenedWindows::Remove(Platform::SceneComponent* window) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

bool OpenedWindows::Contains(const Platform::SceneComponent* window) {
    const auto& list = List();
    return std::find(list.begin(), list.end(), window) != list.end();
}

int OpenedWindows::Count() {
    return static_cast<int>(List().size());
}

// ---------------------------------------------------------------- booster overlays

void PopView::Close() {
    Platform::Engine::Instance().Destroy(&Object());
}
void GloveView::Close() {
    Platform::Engine::Instance().Destroy(&Object());
}

// ---------------------------------------------------------------- message box

void MessageViewLite::Configure(const Platform::Json& d) {
    AbstractAnimatedView::Configure(d);
    // A description that is not an object leaves the paths empty, and Awake then finds no parts
    // through them.
    if (!d.is_object()) return;
    // The order is shared with Awake, which reads the paths by index: 0 to 2 are texts, 3 and 4
    // are buttons. Change both together.
    static const char* const keys[5] = {"messageTextMesh", "okTextMesh", "cancelTextMesh", "okUIItem", "cancelUIItem"};
    for (int i = 0; i < 5; ++i) _paths[i] = d.value(keys[i], std::string());
}

void MessageViewLite::Awake() {
    Platform::SceneObject& root = Object();
    // A reference that is already set wins over its configured path; only empty ones are looked
    // up.
    if (!messageTextMesh) messageTextMesh = ComponentAt<Platform::TextSprite>(root, _paths[0]);
    if (!okTextMesh) okTextMesh = ComponentAt<Platform::TextSprite>(root, _paths[1]);
    if (!cancelTextMesh) cancelTextMesh = ComponentAt<Platform::TextSprite>(root, _paths[2]);
    if (!okUIItem) okUIItem = Platform::Ref<Platform::TouchItem>(ComponentAt<Platform::TouchItem>(root, _paths[3]));
    if (!cancelUIItem)
        cancelUIItem = Platform::Ref<Platform::TouchItem>(ComponentAt<Platform::TouchItem>(root, _paths[4]));
}

void MessageViewLite::OnEnable() {
    // The handlers capture a reference and resolve it at click time, so a click after the view is
    // gone does nothing.
    Platform::Ref<MessageViewLite> self(this);
    WireClick(
        okUIItem,
        [self] {
            if (auto* me = self.Get()) me->HandleOKClick();
        },
        _okWired, _okToken);
    WireClick(
        cancelUIItem,
        [self] {
            if (auto* me = self.Get()) me->Close();
        },
        _cancelWired, _cancelToken);
    // Listed on enabling rather than in Open, so the window counts from the moment its object is
    // active.
    OpenedWindows::Add(this);
}

void MessageViewLite::OnDisable() {
    UnwireClick(_okWired, _okToken);
    UnwireClick(_cancelWired, _cancelToken);
    OpenedWindows::Remove(this);
}

// The texts and the action are set before the opening starts, so the window never appears with its
// template's captions. Returns itself so the setters can be chained.
MessageViewLite* MessageViewLite::Open(const std::string& message, const std::string& okText,
                                       std::function<void()> okAction, const std::string& cancelText) {
    SetTextOf(messageTextMesh, message);
    SetTextOf(okTextMesh, okText);
    SetTextOf(cancelTextMesh, cancelText);
    okClickAction = std::move(okAction);
    JustOpen();
    return this;
}

MessageViewLite* MessageViewLite::SetOkText(const std::string& text) {
    SetTextOf(okTextMesh, text);
    return this;
}

// Replaces the action given to Open; an empty function makes OK merely close the window.
MessageViewLite* MessageViewLite::SetOkAction(std::function<void()> action) {
    okClickAction = std::move(action);
    return this;
}

MessageViewLite* MessageViewLite::SetCancelText(const std::string& text) {
    SetTextOf(cancelTextMesh, text);
    return this;
}

// Closing begins first, which unwires both buttons, and the action follows without waiting for the
// animation. If the action opens another message, this one is already on its way out.
void MessageViewLite::HandleOKClick() {
    Close();
    if (okClickAction) okClickAction();
}

void MessageViewLite::DoJustBeforeClosed() {
    UnwireClick(_okWired, _okToken);
    UnwireClick(_cancelWired, _cancelToken);
}

// Every message is a fresh copy, so it is destroyed rather than kept hidden. It leaves
// OpenedWindows only in OnDisable, and therefore still counts while it is fading.
void MessageViewLite::DoWhenClosed() {
    Platform::Engine::Instance().Destroy(&Object());
}

std::string MessageViewLite::MessageText() const {
    return TextOf(messageTextMesh);
}
std::string MessageViewLite::OkText() const {
    return TextOf(okTextMesh);
}
std::string MessageViewLite::CancelText() const {
    return TextOf(cancelTextMesh);
}

// ---------------------------------------------------------------- text dialog

void SimpleDialog::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    _paths[0] = d.value("TextInput", std::string());
    _paths[1] = d.value("Button", std::string());
    _paths[2] = d.value("ButtonClose", std::string());
}

void SimpleDialog::Awake() {
    Platform::SceneObject& root = Object();
    // The body is found by a fixed name, unlike the other parts. It is what gets hidden, so this
    // component's own object stays active and the dialog can be opened again.
    _body = Platform::Ref<Platform::SceneObject>(root.FindChild("Body"));
    if (!TextInput)
        TextInput = Platform::Ref<Platform::TextInputField>(ComponentAt<Platform::TextInputField>(root, _paths[0]));
    if (!Button) Button = Platform::Ref<Platform::TouchItem>(ComponentAt<Platform::TouchItem>(root, _paths[1]));
    if (!ButtonClose)
        ButtonClose = Platform::Ref<Platform::TouchItem>(ComponentAt<Platform::TouchItem>(root, _paths[2]));
}

void SimpleDialog::OnEnable() {
    Platform::Ref<SimpleDialog> self(this);
    WireClick(
        Button,
        [self] {
            if (auto* me = self.Get()) me->OnClick();
        },
        _buttonWired, _buttonToken);
    WireClick(
        ButtonClose,
        [self] {
            if (auto* me = self.Get()) me->Close();
        },
        _closeWired, _closeToken);
}

void SimpleDialog::OnDisable() {
    UnwireClick(_buttonWired, _buttonToken);
    UnwireClick(_closeWired, _closeToken);
}

// Each call replaces the previous action and overwrites the text left in the field from last time.
void SimpleDialog::Open(const std::string& text, std::function<void()> onClick) {
    _onClick = std::move(onClick);
    if (Platform::SceneObject* body = _body.Get()) body->SetActive(true);
    if (Platform::TextInputField* field = TextInput.Get()) field->SetText(text);
}

void SimpleDialog::OnClick() {
    // The action runs while the dialog is still shown and its field still holds the typed text;
    // the body is hidden afterwards. ButtonClose goes straight to Close and skips the action.
    if (_onClick) _onClick();
    Close();
}

void SimpleDialog::Close() {
    if (Platform::SceneObject* body = _body.Get()) body->SetActive(false);
}

// Looks at the body's own active flag, not at whether its parents are active. Without a body the
// answer is false.
bool SimpleDialog::IsVisible() const {
    const Platform::SceneObject* body = _body.Get();
    return body && body->ActiveSelf();
}

// ---------------------------------------------------------------- button rows

void ButtonItemController::Configure(const Platform::Json& d) {
    Items::Common::ItemController::Configure(d);
    if (d.is_object()) _textPath = d.value("textMesh", std::string());
}

// The configured path is tried first, then the first label found below the item. A found label is
// cached in textMesh; when none is found, the search is repeated on the next call.
Platform::TextLabel* ButtonItemController::Caption() {
    if (!textMesh) {
        Platform::TextLabel* found = ComponentAt<Platform::TextLabel>(Object(), _textPath);
        if (!found) found = Object().GetComponentInChildren<Platform::TextLabel>(true);
        textMesh = Platform::Ref<Platform::TextLabel>(found);
    }
    return textMesh.Get();
}

void ButtonItemController::SetUp(const std::string& buttonText, std::function<void()> action) {
    if (Platform::TextLabel* caption = Caption()) caption->SetText(buttonText);
    _action = std::move(action);
}

// The icon variant hides the caption's whole object, so the icon stands alone.
void ButtonItemController::SetUp(const Platform::ObjectTemplate& icon, std::function<void()> action) {
    SetIcon(icon);
    _action = std::move(action);
    if (Platform::TextLabel* caption = Caption()) caption->Object().SetActive(false);
}

void ButtonItemController::SetIcon(const Platform::ObjectTemplate& icon) {
    auto* drawer = Object().GetComponentInChildren<Platform::SpriteDrawer>(true);
    Platform::SceneObject* center = drawer ? drawer->Object().FindChild("Center") : nullptr;
    // Without a drawer or its "Center" child the item is left as it was. Past this point the old
    // icon is removed even when the new template is empty, so an empty template clears the icon.
    if (!center) return;
    auto& engine = Platform::Engine::Instance();
    // At once: the swapped-out icon must not show for the rest of the frame.
    engine.DestroyChildren(center, true);
    if (icon) engine.Instantiate(icon, center);
}

void ButtonItemController::HandleClick() {
    if (_action) _action();
}

// The base class's Awake is kept, and a controller that was not assigned is taken from the same
// object.
void ButtonItemHandler::Awake() {
    AnimatedView::SimpleButtonHandler::Awake();
    if (!buttonItemController)
        buttonItemController = Platform::Ref<ButtonItemController>(Object().GetComponent<ButtonItemController>());
}

// Passes the click from the button component to the row item, which runs the action given to
// SetUp.
void ButtonItemHandler::HandleClick() {
    if (ButtonItemController* item = buttonItemController.Get()) item->HandleClick();
}

// ---------------------------------------------------------------- node and factory

std::vector<NodeField> M3WindowNode::Fields() {
    // Each row ties a name to the template member it fills. A new window needs both a member in
    // the class and a row here.
    return {
        {"messageViewLite", &messageViewLite, nullptr, std::nullopt},
        {"popView", &popView, nullptr, std::nullopt},
        {"gloveView", &gloveView, nullptr, std::nullopt},
        {"openPuzzleWindow", &openPuzzleWindow, nullptr, std::nullopt},
        {"generatorView", &generatorView, nullptr, std::nullopt},
        {"helpView", &helpView, nullptr, std::nullopt},
    };
}

// No Open call follows for the overlays: making the copy is enough, and its Awake records it as
// the instance that IsOpen and ClosePopView use.
PopView* M3Windows::OpenPopView() {
    return OpenTemplate<PopView>(&M3WindowNode::popView);
}

GloveView* M3Windows::OpenGloveView() {
    return OpenTemplate<GloveView>(&M3WindowNode::gloveView);
}

AnimatedView::AbstractAnimatedView* M3Windows::OpenPuzzleWindow() {
    // Asked for by its base type, so the concrete view class need not be known here.
    auto* view = OpenTemplate<AnimatedView::AbstractAnimatedView>(&M3WindowNode::openPuzzleWindow);
    if (view) view->Open();
    return view;
}

M3EditorUI::GeneratorView* M3Windows::OpenGeneratorView(GeneratorCellIntMechanic* mechanic) {
    auto* view = OpenTemplate<M3EditorUI::GeneratorView>(&M3WindowNode::generatorView);
    if (view) view->Open(mechanic);
    return view;
}

M3EditorUI::HelpView* M3Windows::OpenHelpView(const NewJsonCell* cell, const JsonToken* token) {
    auto* view = OpenTemplate<M3EditorUI::HelpView>(&M3WindowNode::helpView);
    if (view) view->Open(cell, token);
    return view;
}

MessageViewLite* M3Windows::OpenMessageWindow(const std::string& message) {
    MessageViewLite* view = OpenTemplate<MessageViewLite>(&M3WindowNode::messageViewLite);
    // The null action becomes an empty function, so until SetOkAction is called, OK only closes
    // the window. Callers must check for null before chaining.
    return view ? view->Open(message, "OK", nullptr, "Нет") : nullptr;
}

}  // namespace Quorvane::Match3::UI
