/*
 * Fills a list with one card per loadable enemy template and turns each card's add button into a
 * choice. Start builds the cards, a tap stores the enemy's name in selectedEnemyName and closes
 * the picker, and whoever opened it reads the name from there. Closing only deactivates the
 * object, so the cards and the name outlast it.
 */
#include "tools/waves/SelectEnemyWizard.h"

#include "game/battle/enemy/EnemyNode.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/EnemyPreviewItem.h"

namespace Mirelock::UI::Map {

void SelectEnemyWizard::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "enemyPreviewItems", _paths[0]);
    _paths[1] = ReadText(d, "closeButtonHandler", _paths[1]);
}

void SelectEnemyWizard::Awake() {
    ResolveRef(enemyPreviewItems, Object(), _paths[0]);
    ResolveRef(closeButtonHandler, Object(), _paths[1]);
    // The handler captures a reference instead of the raw pointer and checks it at tap time, so a
    // tap does nothing once it no longer yields a wizard.
    Platform::Ref<SelectEnemyWizard> self(this);
    if (DynamicButtonHandler* close = closeButtonHandler.Get())
        close->clickAction = [self] {
            if (SelectEnemyWizard* me = self.Get()) me->Close();
        };
}

void SelectEnemyWizard::Start() {
    EnemyPreview::EnemyPreviewItems* list = enemyPreviewItems.Get();
    auto* enemies = Battlefield::Board::Knight::Enemy::EnemyNode::Instance();
    if (!list || !enemies) return;
    list->Clear();
    Platform::Engine& engine = Platform::Engine::Instance();
    Platform::Ref<SelectEnemyWizard> self(this);
    for (const std::string& resource : enemies->dungeonEnemiesCollection.enemies) {
        const Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        // A resource that yields no template is skipped before a card is added, so it leaves no
        // blank entry.
        if (!templ) continue;
        EnemyPreview::EnemyPreviewItem* card = list->AddOne();
        if (!card) continue;
        // The choice is the template's own name, not the resource path it was loaded from; the
        // handler below captures a copy because this local ends with the iteration.
        const std::string name = templ.Name();
        card->SetEnemy(name);
        if (DynamicButtonHandler* remove = card->removeButton.Get()) engine.Destroy(&remove->Object());
        // The reference is emptied along with the destroyed object, so later checks of
        // removeButton find nothing.
        card->removeButton = {};
        // Nothing to duplicate in the picker.
        if (DynamicButtonHandler* duplicate = card->duplicateButton.Get()) duplicate->Object().SetActive(false);
        if (DynamicButtonHandler* add = card->addButton.Get())
            add->clickAction = [self, name] {
                if (SelectEnemyWizard* me = self.Get()) {
                    // The name is stored before closing, so it is in place by the time the picker
                    // is inactive. Close never empties it, so a reopened picker still holds the
                    // earlier choice unless its opener resets it.
                    me->selectedEnemyName = name;
                    me->Close();
                }
            };
    }
}

void SelectEnemyWizard::Update() {
    if (Platform::Engine::Instance().GetInput().GetKeyDown(Platform::KeyCode::Escape)) Close();
}

void SelectEnemyWizard::Close() {
    Object().SetActive(false);
}

}  // namespace Mirelock::UI::Map
