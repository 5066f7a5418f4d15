/*
 * Fills the editor's help window from the copy buffer. A click hands over the copied cell or token
 * record; a piece spawned from the core's pool loads that record and then supplies both the hot
 * key lines and the picture. The order matters: the piece needs its arguments before it lists its
 * help, and lists its help before its game scripts are stripped and it moves to the picture place.
 * Child paths are read in Configure and resolved in Awake. A missing label or list is skipped, but
 * without a picture place no help is filled in either.
 */
#include "engine/goals_ui/HelpView.h"

#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::M3EditorUI {

namespace {

template <class T>
T* ComponentAt(Platform::SceneObject& from, const std::string& path) {
    if (path.empty()) return nullptr;
    Platform::SceneObject* child = from.FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
}

// An absent key, a value that isn't a string or a description that isn't an object gives an empty
// path. ComponentAt answers that with null, so the part simply stays unset.
std::string PathOf(const Platform::Json& description, const char* key) {
    if (!description.is_object() || !description.contains(key) || !description[key].is_string()) return {};
    return description[key].get<std::string>();
}

M3Pool* CorePool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

}  // namespace

// ---- HelpItem ------------------------------------------------------------------------------------------------

void HelpItem::Configure(const Platform::Json& description) {
    Items::Common::ItemController::Configure(description);
    _buttonsPath = PathOf(description, "buttonsText");
    _commandPath = PathOf(description, "commandText");
}

void HelpItem::Awake() {
    if (!buttonsText) buttonsText = ComponentAt<Platform::TextLabel>(Object(), _buttonsPath);
    if (!commandText) commandText = ComponentAt<Platform::TextLabel>(Object(), _commandPath);
}

void HelpItem::Init(const std::string& buttons, const std::string& command) {
    if (Platform::TextLabel* label = buttonsText.Get()) label->SetText(buttons);
    if (Platform::TextLabel* label = commandText.Get()) label->SetText(command);
}

// ---- HelpView ------------------------------------------------------------------------------------------------

void HelpView::Configure(const Platform::Json& description) {
    AbstractAnimatedView::Configure(description);
    // The order fixes the indexes Awake uses: _paths[0] is "clipboard" and _paths[4] is
    // "BgButton", so the two places must change together.
    static const char* const keys[5] = {"clipboard", "items", "title", "CloseButton", "BgButton"};
    for (int i = 0; i < 5; ++i) _paths[i] = PathOf(description, keys[i]);
}

void HelpView::Awake() {
    AbstractAnimatedView::Awake();
    Platform::SceneObject& root = Object();
    // A reference that is already set wins over its path. The picture place is an object, not a
    // component, so it can't go through ComponentAt and checks for an empty path itself.
    if (!clipboard && !_paths[0].empty()) clipboard = root.FindChild(_paths[0]);
    if (!items) items = ComponentAt<HelpItems>(root, _paths[1]);
    if (!title) title = ComponentAt<Platform::TextLabel>(root, _paths[2]);
    if (!CloseButton) CloseButton = ComponentAt<Platform::TouchItem>(root, _paths[3]);
    if (!BgButton) BgButton = ComponentAt<Platform::TouchItem>(root, _paths[4]);
}

void HelpView::Open(const NewJsonCell* cell, const JsonToken* token) {
    // AddHelpItems only appends, so old lines must go first. If both records are given, the cell
    // is shown and the token ignored.
    if (HelpItems* list = items.Get()) list->Clear();
    if (cell)
        SetToClipboard(*cell);
    else if (token)
        SetToClipboard(*token);
    JustOpen();
}

bool HelpView::ClearClipboard() {
    Platform::SceneObject* place = clipboard.Get();
    if (!place) return false;
    Platform::Engine::Instance().DestroyChildren(place, true);
    return true;
}

void HelpView::PlaceOnClipboard(Platform::SceneObject& picture) {
    UI::M3UIController::StripAllGameScripts(picture);
    picture.SetParent(clipboard.Get(), false);
    Platform::SceneNode& node = picture.Node();
    // The pose is written after SetParent because these values are relative to the new parent;
    // they replace whatever turn, scale and offset the pooled piece came with.
    node.SetLocalRotationZ(0);
    node.SetLocalScale(Platform::Vec3(1, 1, 1));
    node.SetLocalPosition(Platform::Vec3(0, 0, -5));
}

void HelpView::SetToClipboard(const NewJsonCell& record) {
    if (!ClearClipboard()) return;
    M3Pool* pool = CorePool();
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!pool || !node || !node->Cell) return;
    Platform::SceneObject* obj = pool->Spawn(node->Cell);
    CellController* cell = obj ? obj->GetComponent<CellController>() : nullptr;
    if (!cell) return;
    Platform::Log::Info("Load args: " + Platform::ToJsonText(record));
    // Set ahead of LoadArgs, so the mark already holds while the record is applied.
    cell->IsForToolbarOnly = true;
    cell->LoadArgs(&record.args);
    cell->SetIsInEditorSelected(false);
    // The cell component itself writes the help, so it is asked before PlaceOnClipboard strips the
    // piece.
    AddHelpItems(*cell);
    PlaceOnClipboard(*obj);
}

void HelpView::SetToClipboard(const JsonToken& record) {
    if (!ClearClipboard()) return;
    M3Pool* pool = CorePool();
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(record.KindName());
    if (!pool || !templ) return;
    Platform::SceneObject* obj = pool->Spawn(templ);
    AbstractToken* token = obj ? obj->GetComponent<AbstractToken>() : nullptr;
    if (!token) return;
    // The cast gives null for a token that isn't a bomb, so other kinds pass through untouched.
    if (auto* bomb = dynamic_cast<Control::AbstractBomb*>(token)) bomb->StopTweens();
    token->LoadArgs(record.args ? &*record.args : nullptr);
    // The point (99, 99) is set before the event is raised, so whatever reads Point in response
    // sees the off-board value.
    token->Point = kOffBoard;
    token->OnVisualPositionChangedEvent(true, false);
    AddHelpItems(*token);
    PlaceOnClipboard(*obj);
}

void HelpView::AddHelpItems(AbstractMechanicsHolder& holder) {
    HelpData data;
    holder.FillHelpList(data);
    // An entry for which AddOne gives no item is dropped and the rest still follow. The title is
    // set even when there is no list.
    if (HelpItems* list = items.Get())
        for (const auto& [chord, command] : data.dictionary)
            if (HelpItem* item = list->AddOne()) item->Init(chord, command);
    if (Platform::TextLabel* label = title.Get()) label->SetText(data.title);
}

void HelpView::DoWhenClosed() {
    Platform::Engine::Instance().Destroy(&Object());
}

// ---- HelpButtonHandler ---------------------------------------------------------------------------------------

void HelpButtonHandler::HandleClick() {
    IEditorSelection* selection = EditorSelection();
    // These point into the editor's own selection rather than at copies. Each needs two tests, one
    // for a selection and one for a filled optional, before the record's address is passed on;
    // otherwise null goes through.
    const std::optional<NewJsonCell>* cell = selection ? &selection->CopiedCell() : nullptr;
    const std::optional<JsonToken>* token = selection ? &selection->CopiedToken() : nullptr;
    UI::M3Windows::OpenHelpView(cell && *cell ? &**cell : nullptr, token && *token ? &**token : nullptr);
}

}  // namespace Quorvane::Match3::M3EditorUI
