/*
 * Turns an enemy name into a card that shows the unit's look, health, attack and colour, or into
 * an empty card with a hint. SetEnemy creates the real unit from its template, takes its values
 * and component names, and then destroys everything on it that does not draw. The order is strict,
 * since the values are gone once the components are. The names kept from that step are what
 * SkillsText and ShowSkills list later.
 */
#include "tools/waves/EnemyPreviewItem.h"

#include <algorithm>
#include <sstream>

#include "game/battle/enemy/EnemyNode.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/shell/Nodes.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Map::EnemyPreview {

namespace {

using Battlefield::Board::Knight::VeskKnightColorHandler;

// A number in its shortest default form: 5 reads "5", 5.5 "5.5".
std::string NumberText(float value) {
    // A stream writes six significant digits by default, so 1234567 would read "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

void Show(Platform::SceneComponent* part, bool on) {
    if (part) part->Object().SetActive(on);
}

}  // namespace

void EnemyPreviewItem::Configure(const Platform::Json& d) {
    ItemController::Configure(d);
    const char* keys[] = {"hpTextMesh",   "attackTextMesh",  "colorHandler", "addButton",
                          "removeButton", "duplicateButton", "emptyHint"};
    // The order of the keys fixes the index of each path, which Resolve relies on.
    for (int i = 0; i < 7; ++i) _paths[i] = ReadText(d, keys[i], _paths[i]);
}

void EnemyPreviewItem::Awake() {
    Resolve();
}

void EnemyPreviewItem::Resolve() {
    if (_resolved) return;
    _resolved = true;
    ResolveRef(hpTextMesh, Object(), _paths[0]);
    ResolveRef(attackTextMesh, Object(), _paths[1]);
    ResolveRef(colorHandler, Object(), _paths[2]);
    ResolveRef(addButton, Object(), _paths[3]);
    ResolveRef(removeButton, Object(), _paths[4]);
    ResolveRef(duplicateButton, Object(), _paths[5]);
    if (!emptyHint) emptyHint = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[6]));
}

// Returns false and leaves an empty card when the enemy has no template or the add button has no
// "Center" child to hold the unit. Both are checked before the current unit is destroyed.
bool EnemyPreviewItem::SetEnemy(const std::string& name) {
    Resolve();
    auto* enemies = Battlefield::Board::Knight::Enemy::EnemyNode::Instance();
    const Platform::ObjectTemplate templ = enemies ? enemies->GetEnemyByName(name) : Platform::ObjectTemplate{};
    DynamicButtonHandler* add = addButton.Get();
    Platform::SceneObject* center = add ? add->Object().FindChild("Center") : nullptr;
    if (!templ || !center) {
        Platform::Log::Error(!templ ? "no enemy template: " + name : "the enemy card has no Center: " + name);
        SetEmptyAllData();
        return false;
    }
    _enemyName = name;
    Platform::Engine& engine = Platform::Engine::Instance();
    engine.DestroyChildren(center, true);
    // Made under an inactive node and stripped to its drawing, so the unit never wakes into battle behaviour
    // (the editor mode of the card): only its look stays.
    const bool wasActive = center->ActiveSelf();
    center->SetActive(false);
    Platform::SceneObject* unit = engine.Instantiate(templ, center);
    // Taken before the stripping below. Only components on the unit's top object are listed, not
    // those of its children.
    _componentKinds.clear();
    for (const auto& component : unit->Components()) _componentKinds.emplace_back(component->TypeName());
    const auto* insect = unit->GetComponent<Battlefield::Board::Knight::Enemy::VeskInsect>();
    // A unit without VeskInsect is still drawn, with hp:0, atk:0 and the colour All.
    const float health = insect ? insect->healthVar : 0.0f;
    const float attack = insect ? insect->attackVar : 0.0f;
    const auto color = insect ? insect->color : Quorvane::Match3::TokenColor::All;
    // Remembered as a flag because the component itself is destroyed before the scale is applied.
    const bool footprint = unit->GetComponent<Battlefield::Board::Knight::VeskKnightSize>() != nullptr;
    for (Platform::SceneComponent* c : unit->GetComponentsInChildren<Platform::SceneComponent>(true))
        if (!dynamic_cast<Platform::DrawComponent*>(c)) engine.DestroyNow(c);
    unit->Node().SetLocalPosition({0.0f, -kUnitDrop, 0.0f});
    if (footprint) unit->Node().SetLocalScale({kFootprintScale, kFootprintScale, kFootprintScale});
    // Must follow the stripping: activating the node earlier would wake the unit's battle
    // components.
    center->SetActive(wasActive);

    if (Platform::TextLabel* hp = hpTextMesh.Get()) hp->SetText("hp:" + NumberText(health));
    if (Platform::TextLabel* atk = attackTextMesh.Get()) atk->SetText("atk:" + NumberText(attack));
    if (VeskKnightColorHandler* marker = colorHandler.Get()) marker->SetKnightColor(color);
    // The card may have been empty before, so each part that SetEmptyAllData hides is shown again.
    Show(hpTextMesh.Get(), true);
    Show(attackTextMesh.Get(), true);
    Show(colorHandler.Get(), true);
    Show(removeButton.Get(), true);
    Show(duplicateButton.Get(), true);
    if (Platform::SceneObject* hint = emptyHint.Get()) hint->SetActive(false);
    return true;
}

// The add button stays visible, because a click on it is how an empty card is used.
void EnemyPreviewItem::SetEmptyAllData() {
    Resolve();
    Show(colorHandler.Get(), false);
    Show(hpTextMesh.Get(), false);
    Show(attackTextMesh.Get(), false);
    Show(removeButton.Get(), false);
    Show(duplicateButton.Get(), false);
    if (Platform::SceneObject* hint = emptyHint.Get()) hint->SetActive(true);
}

std::string EnemyPreviewItem::SkillsText() const {
    // Works on a copy, so the kept list stays whole for the next call. VeskKnight and VeskInsect
    // are dropped: a list of VeskKnight, VeskInsect and VeskKnightSize gives "VeskKnightSize" and
    // a line break.
    std::vector<std::string> kinds = _componentKinds;
    for (const char* known : {"VeskKnight", "VeskInsect"})
        if (auto it = std::find(kinds.begin(), kinds.end(), known); it != kinds.end()) kinds.erase(it);
    std::string text;
    for (const std::string& kind : kinds) text += kind + "\n";
    return text;
}

void EnemyPreviewItem::ShowSkills() const {
    const std::string text = SkillsText();
    // No floating text is made for a card without an enemy, or for a unit with no components
    // beyond the two left out.
    if (text.empty()) return;
    App::Node::VeskMechanicNode* node = App::Node::Nodes::GetVesk();
    if (!node) return;
    App::Utils::TextUtils::ShowFloatingTextNoPool(text, {0, 0, 0}, node->Text, 1.0f);
}

}  // namespace Mirelock::UI::Map::EnemyPreview
