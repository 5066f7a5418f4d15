/*
 * Fills and empties the sections of a vertical list. Content goes under a node that each section
 * finds in its own hierarchy, and Clear empties that same node. New rows enter the list through
 * Append, which registers only copies that carry a PackPageItem; a title row is such a copy whose
 * label is then set.
 */
#include "game/shell/menu/PackPageItems.h"

#include "game/shell/Nodes.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::PackUI {

namespace {

Platform::SceneObject* FirstGrandchild(const Platform::SceneObject& item) {
    Platform::SceneObject* child = item.Child(0);
    return child ? child->Child(0) : nullptr;
}

}  // namespace

// The result is kept even when it is a fallback, so SetContent and Clear work on the same node.
// The search runs again only when the stored reference yields nothing.
Platform::SceneObject* PackPageItem::ContentRoot() {
    if (Platform::SceneObject* root = _contentRoot.Get()) return root;
    Platform::SceneObject* grandchild = FirstGrandchild(Object());
    Platform::SceneObject* root = grandchild ? grandchild->FindChild("ChestSlot_Waiting") : nullptr;
    if (!root) root = grandchild ? grandchild : &Object();
    _contentRoot = Platform::Ref<Platform::SceneObject>(root);
    return root;
}

void PackPageItem::SetContent(Platform::SceneComponent& component) {
    Platform::SceneObject& obj = component.Object();
    obj.SetParent(ContentRoot(), false);
    // Position and scale are relative to the parent, so they are reset after the move. The
    // rotation is left as it is.
    obj.Node().SetLocalPosition(Platform::Vec3(0, 0, 0));
    obj.Node().SetLocalScale(Platform::Vec3(1, 1, 1));
}

void PackPageItem::Clear() {
    Platform::Engine& engine = Platform::Engine::Instance();
    engine.DestroyChildren(ContentRoot(), true);
    // The stray node is a sibling of ChestSlot_Waiting when that node is the content root, so
    // destroying the root's children does not reach it.
    if (Platform::SceneObject* grandchild = FirstGrandchild(Object()))
        if (Platform::SceneObject* stray = grandchild->FindChild("New Sprite")) engine.DestroyNow(stray);
}

void PackTitleItem::Configure(const Platform::Json& d) {
    PackPageItem::Configure(d);
    _textPath = ReadText(d, "textMesh");
}

void PackTitleItem::Awake() {
    ResolveRef(textMesh, Object(), _textPath);
}

void PackTitleItem::SetTitle(const std::string& text) {
    if (Platform::TextLabel* label = textMesh.Get()) label->SetText(text);
}

std::string PackTitleItem::Title() const {
    const Platform::TextLabel* label = textMesh.Get();
    return label ? label->Text() : std::string();
}

// Destroying the objects does not replace the list's own Clear, which has to drop the items that
// stood for them.
void PackPageItems::DestroyAllNow() {
    Platform::Engine::Instance().DestroyChildren(&Object(), true);
    Clear();
}

PackPageItem* PackPageItems::Append(const Platform::ObjectTemplate& section) {
    if (!section) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(section);
    auto* item = obj ? obj->GetComponent<PackPageItem>() : nullptr;
    if (!item) {
        // The copy already exists at this point, so it is destroyed rather than left behind
        // outside the list.
        if (obj) Platform::Engine::Instance().Destroy(obj);
        return nullptr;
    }
    AddInstance(item);
    return item;
}

PackTitleItem* PackPageItems::InsertTitle(const std::string& text) {
    App::Node::WindowsNode* windows = App::Node::Nodes::Windows();
    if (!windows) return nullptr;
    auto* title = dynamic_cast<PackTitleItem*>(Append(windows->packTitleItem));
    if (title) title->SetTitle(text);
    return title;
}

}  // namespace Mirelock::UI::PackUI
