/*
 * Builds the shop page by copying row templates into a list. SetUpShop removes the old rows,
 * appends the new ones in the order they are shown and then sizes the scroll area from the list.
 * The premium row is a list of its own: it fills itself with tiles through the same Append when it
 * starts. An absent template costs its row, not the rest of the page.
 */
#include "game/meta/shop/ShopPage.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollArea.h"

namespace Mirelock::UI::Shop {

// ---------------------------------------------------------------- rows

void ShopTitleItem::Configure(const Platform::Json& d) {
    ShopPageItem::Configure(d);
    _textPath = ReadText(d, "textMesh");
}

void ShopTitleItem::Awake() {
    ResolveRef(textMesh, Object(), _textPath);
}

void ShopTitleItem::SetTitle(const std::string& text) {
    if (Platform::TextLabel* label = textMesh.Get()) label->SetText(text);
}

std::string ShopTitleItem::Title() const {
    const Platform::TextLabel* label = textMesh.Get();
    return label ? label->Text() : std::string();
}

void ShopLotItem::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    lotId = ReadText(d, "lotId", lotId);
}

ShopPageItem* ShopPageItems::Append(const Platform::ObjectTemplate& row) {
    if (!row) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(row);
    auto* item = obj ? obj->GetComponent<ShopPageItem>() : nullptr;
    if (!item) {
        // The copy already exists in the engine but never entered the list, so nothing else here
        // would remove it.
        if (obj) Platform::Engine::Instance().Destroy(obj);
        return nullptr;
    }
    return AddInstance(item);
}

// ---------------------------------------------------------------- page

void UIWizardShop::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _paths[0] = ReadText(d, "shopPageItems", ".");
    _paths[1] = ReadText(d, "shopScrollableArea", ".");
    using App::Node::NodeFields::ReadTemplate;
    ReadTemplate(d, "shopTitleItem", shopTitleItem);
    ReadTemplate(d, "veskPassPageItem", veskPassPageItem);
    ReadTemplate(d, "dailyChestPageItem", dailyChestPageItem);
    ReadTemplate(d, "ritualsLotsRow", ritualsLotsRow);
}

void UIWizardShop::Awake() {
    ResolveRef(shopPageItems, Object(), _paths[0]);
    ResolveRef(shopScrollableArea, Object(), _paths[1]);
}

void UIWizardShop::SetUpShop() {
    ShopPageItems* list = shopPageItems.Get();
    if (!list) return;
    Platform::Engine::Instance().DestroyChildren(&list->Object(), true);
    // The list keeps its own record of the rows; left uncleared, it would go on counting the ones
    // just destroyed. The new rows are appended after both steps, or they would be removed too.
    list->Clear();
    list->Append(veskPassPageItem);
    list->Append(dailyChestPageItem);
    // When the text table has no entry, the key itself becomes the title.
    InsertTitle(App::Utils::VeskTextTab::Windows()["premium_chests"].value_or("premium_chests"));
    list->Append(ritualsLotsRow);
    if (Platform::ScrollArea* area = shopScrollableArea.Get())
        area->SetContentLength(list->Count() > 0 ? list->GetTotalMainSize() : 0.0f);
}

ShopTitleItem* UIWizardShop::InsertTitle(const std::string& text) {
    ShopPageItems* list = shopPageItems.Get();
    // Append has already taken the row in when the cast is made: a template whose item is not a
    // ShopTitleItem stays on the page without this text, and the caller gets null.
    auto* title = list ? dynamic_cast<ShopTitleItem*>(list->Append(shopTitleItem)) : nullptr;
    if (title) title->SetTitle(text);
    return title;
}

// ---------------------------------------------------------------- premium row

void EpicChestsLotsGroupWizard::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _path = ReadText(d, "shopPageItems", ".");
    App::Node::NodeFields::ReadTemplates(d, "lots", lots);
}

void EpicChestsLotsGroupWizard::Awake() {
    ResolveRef(shopPageItems, Object(), _path);
}

// SetUpShop makes a fresh copy of this row at each rebuild, so each copy fills its own list, which
// Awake has resolved by now.
void EpicChestsLotsGroupWizard::Start() {
    ShopPageItems* list = shopPageItems.Get();
    if (!list) return;
    for (const Platform::ObjectTemplate& lot : lots) list->Append(lot);
}

}  // namespace Mirelock::UI::Shop
