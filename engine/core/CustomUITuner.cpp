// The game's look hides editor-only marks; the editor's look keeps them and numbers the teleports.
#include "engine/core/CustomUITuner.h"

#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
// Callers pass a checked part, because it is dereferenced at once; a part without the named child
// is left as it is.
void HideChild(Platform::SceneObject* part, const char* name) {
    if (auto* child = part->FindChild(name)) child->SetActive(false);
}

void SetSpriteAlpha(Platform::SceneObject* obj, float alpha) {
    if (!obj) return;
    if (auto* sprite = obj->GetComponentInChildren<Platform::SpriteView>(true)) sprite->SetAlpha(alpha);
}
}  // namespace

void NonEditorCustomUITuner::UpdateLillyPad(CellController* cell) {
    if (!cell || !cell->Token || !cell->Token->sprite) return;
    cell->Token->sprite->Object().SetActive(false);
}

// The list is built on the first call, so a mechanic may register before anything else here has
// run.
std::vector<NonEditorCustomUITuner::PartRule>& NonEditorCustomUITuner::Rules() {
    static std::vector<PartRule> rules;
    return rules;
}

// An empty function is dropped here because calling it later in UpdateTokenPartView would throw.
void NonEditorCustomUITuner::AddPartRule(PartRule rule) {
    if (rule) Rules().push_back(std::move(rule));
}

void NonEditorCustomUITuner::UpdateTokenPartView(const Platform::ObjectTemplate& templ, Platform::SceneObject* part) {
    if (!part || !templ) return;
    // Rules run in the order they were added and the first to return true ends the search, so a
    // feature's rule also wins over the built-in marks below. They run even when there is no cell
    // node.
    for (const PartRule& rule : Rules())
        if (rule(templ, part)) return;
    CellMechanicNode* cells = CellMechanicNode::Instance();
    if (!cells) return;
    if (templ == cells->ProductiveMark || templ == cells->ColorFixedMark)
        HideChild(part, "Center");
    else if (templ == cells->BombLock)
        SetSpriteAlpha(part, 0.0f);
}

void EditorCustomUITuner::UpdateTeleportUI(CellController* cell, int teleportNumber) {
    if (!cell) return;
    // Both marks get the same number, so on a cell that has both, the latest call decides what
    // each shows.
    for (const char* key : {"teleportExitMark", "teleportEntryMark"}) {
        auto it = cell->parts.find(key);
        if (it == cell->parts.end() || !it->second) continue;
        if (auto* text = it->second->FindChild("Text"))
            if (auto* label = text->GetComponent<Platform::TextLabel>()) label->SetText(std::to_string(teleportNumber));
    }
}

}  // namespace Quorvane::Match3
