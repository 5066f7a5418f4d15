/*
 * Repaints the box and front boards of a crate between their plain sprites and those of the
 * coloured box. The child paths read from the template's description are copied to each clone, and
 * Awake turns them into view pointers, so a recolour before Awake has nothing to draw on. What the
 * plain look needs, its collection and the second board's position, is saved on the way to a
 * colour and used on the way back.
 */
#include "engine/mechanics/CratePartsController.h"

#include <nlohmann/json.hpp>

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/Json.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

Platform::SpriteView* ViewAt(Platform::SceneObject& root, const std::string& path) {
    if (path.empty()) return nullptr;
    Platform::SceneObject* child = root.FindChild(path);
    return child ? child->GetComponent<Platform::SpriteView>() : nullptr;
}

// The collection of the coloured box sprites: the one the coloured box node's template draws from.
Platform::SpriteCollection* ColouredCollection() {
    ColoredBoxMechanicNode* node = ColoredBoxMechanicNode::Instance();
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    if (!node || !node->Box || !pool) return nullptr;
    Platform::SceneObject* box = pool->Spawn(node->Box);
    if (!box) return nullptr;
    auto* view = box->GetComponentInChildren<Platform::SpriteView>(true);
    Platform::SpriteCollection* collection = view ? view->Collection() : nullptr;
    // The box is borrowed only to read its collection; without this return each change to a colour
    // would keep one more box out of the pool.
    pool->Despawn(box);
    return collection;
}

// Shows the sprite, switching collections; a name the collection lacks is skipped.
void Show(Platform::SpriteView* view, Platform::SpriteCollection* collection, const std::string& name) {
    if (!view) return;
    if (collection && collection->GetSpriteIdByName(name) < 0) return;
    view->SetSprite(collection, name);
}

}  // namespace

void CratePartsController::Configure(const Platform::Json& description) {
    _boxPath = description.value("Box", std::string());
    _board1Path = description.value("Board1", std::string());
    _board2Path = description.value("Board2", std::string());
}

std::unique_ptr<Platform::SceneComponent> CratePartsController::CloneComponent() const {
    auto copy = std::make_unique<CratePartsController>();
    // Only the paths are copied: the view pointers belong to this object's children, and the copy
    // finds its own in Awake.
    copy->_boxPath = _boxPath;
    copy->_board1Path = _board1Path;
    copy->_board2Path = _board2Path;
    return copy;
}

void CratePartsController::Awake() {
    Box = ViewAt(Object(), _boxPath);
    Board1 = ViewAt(Object(), _board1Path);
    Board2 = ViewAt(Object(), _board2Path);
}

void CratePartsController::SetColor(TokenColor color) {
    if (color != TokenColor::All) {
        Platform::SpriteCollection* coloured = ColouredCollection();
        const std::string name = "ColoredBox_" + std::string(Platform::EnumName(color));
        if (Box) {
            // Saved once and before Show, since afterwards the box already draws from the coloured
            // collection.
            if (!_plainBoxData) _plainBoxData = Box->Collection();
            Show(Box, coloured, name);
        }
        Show(Board1, coloured, name + "_Board1");
        if (Board2) {
            // Saved only while the board is not yet on the coloured collection; going from one
            // colour to another would otherwise store the shifted position below as the plain one.
            if (Board2->Collection() != coloured) _boardsPositions[2] = Board2->Node().LocalPosition();
            Board2->Node().SetLocalPosition(Platform::Vec3(3, 6, -0.002f));
            Show(Board2, coloured, name + "_Board2");
        }
        return;
    }
    Show(Box, _plainBoxData, "Box");
    Show(Board1, _plainBoxData, "Board1");
    if (Board2) {
        // Compared before Show switches the collection. A crate that was never coloured has no
        // saved collection and keeps its position, as the saved one is still zero.
        if (_plainBoxData && Board2->Collection() != _plainBoxData)
            Board2->Node().SetLocalPosition(_boardsPositions[2]);
        Show(Board2, _plainBoxData, "Board2");
    }
}

}  // namespace Quorvane::Match3
