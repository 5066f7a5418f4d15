/*
 * Shows a window of five colour items and publishes the index of the touched one in a static
 * field. OpenWindow clears that field and opens the template, Awake finds the item list by its
 * configured path, Start fills it, and a touch writes the index for a waiting routine to read.
 */
#include "game/meta/cards/ArrowColourPicker.h"

#include <nlohmann/json.hpp>

#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/shell/Nodes.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"

namespace Mirelock::UI::ArrowsUI {

SelectFractionView* SelectFractionView::OpenWindow(const std::string& message) {
    // Reset before the node is checked, so a failed opening leaves -1 too and an earlier choice is
    // not taken for a new one.
    fractionSelected = -1;
    auto* node = App::Node::Nodes::Windows();
    auto* view =
        node ? Windows::OpenTemplate<SelectFractionView>(node->selectFractionWindow, "colour picker") : nullptr;
    if (view)
        if (MessageWindow* window = view->Window()) window->Open(message);
    return view;
}

void SelectFractionView::Fill() {
    FractionItems* items = fractionItems.Get();
    if (!items) return;
    // Clearing first lets a repeated call rebuild the items instead of adding five more.
    items->Clear();
    for (int i = 0; i < kColours; ++i) {
        FractionItem* item = items->AddOne();
        if (!item) return;
        // With i = 2 the item stands for arrow slot 2 and token colour 3.
        item->Index = i;
        CardUI::ArrowUIDetailsView::AssignTokenSpriteByIndex(item->Object(), i);
    }
}

MessageWindow* SelectFractionView::Window() const {
    return Object().GetComponent<MessageWindow>();
}

void SelectFractionView::Close() {
    if (MessageWindow* window = Window()) window->Close();
}

void SelectFractionView::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _itemsPath = ReadText(d, "fractionItems", _itemsPath);
}

void SelectFractionView::Awake() {
    ResolveRef(fractionItems, Object(), _itemsPath);
}

void SelectFractionView::Start() {
    Fill();
}

void FractionItemButtonHandler::HandleClick() {
    FractionItem* item = fractionItem.Get();
    if (!item) return;
    SelectFractionView::fractionSelected = item->Index;
    Platform::Log::Info("fraction selected: " + std::to_string(item->Index));
}

void FractionItemButtonHandler::Awake() {
    // Fills only an empty reference, so one set beforehand is kept.
    if (!fractionItem) fractionItem = Platform::Ref<FractionItem>(Object().GetComponent<FractionItem>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

}  // namespace Mirelock::UI::ArrowsUI
