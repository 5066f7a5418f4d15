#include "game/shell/VeskCardNode.h"

#include "game/shell/GameNodeFields.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::CardUI {

Platform::SceneObject* VeskCardNode::TemplateObject(const std::string& resource) {
    if (Platform::SceneObject* known = _templateObjects[resource].Get()) return known;
    Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
    if (!templ) return nullptr;
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(templ, &Object());
    obj->SetName(templ.Name());  // a template object goes by the template's own name
    obj->SetActive(false);
    _templateObjects.insert_or_assign(resource, Platform::Ref<Platform::SceneObject>(obj));
    return obj;
}

Platform::SceneObject* VeskCardNode::GetInventoryItemByName(std::string_view name) {
    for (const std::string& resource : inventoryItemsCollection.items) {
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        if (templ && templ.Name() == name) return TemplateObject(resource);
    }
    return nullptr;
}

void VeskCardNode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadAsset(d, "weaponsCollection", weaponsCollection);
    ReadAsset(d, "trinketsCollection", trinketsCollection);
    ReadAsset(d, "arrowsCollection", arrowsCollection);
    ReadAsset(d, "boostersCollection", boostersCollection);
    ReadAsset(d, "foodCollection", foodCollection);
    ReadAsset(d, "inventoryItemsCollection", inventoryItemsCollection);
    ReadAsset(d, "statsSettings", statsSettings);
    ReadAsset(d, "damageSettings", damageSettings);
}

}  // namespace Mirelock::UI::CardUI
