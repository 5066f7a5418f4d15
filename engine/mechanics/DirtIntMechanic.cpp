/*
 * Draws, saves and loads the dirt level of one token, and registers the puzzle's dirt setting for
 * the editor. The level drives the view, and the token's colour picks the sprite, so loading sets
 * the level first and then brings the colour in line with the puzzle's token for that cell.
 */
#include "engine/mechanics/DirtIntMechanic.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/DirtMechanicNode.h"
#include "engine/mechanics/OverlayParts.h"
#include "platform/draw/SpriteView.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
const std::string kPart = "dirt";
}

void DirtIntMechanic::TryInit() {
    OverlayJsonMechanic::TryInit<DirtJsonMechanic>("Dirt");
}

void DirtIntMechanic::Toggle() {
    OverlayJsonMechanic::ToggleMark(*this, &TryInit);
}

void DirtIntMechanic::UpdateMechanicView() {
    if (!Token) return;
    if (_intValue <= 0) {
        OverlayParts::Remove(*Token, kPart);
        return;
    }
    DirtMechanicNode* node = DirtMechanicNode::Instance();
    Platform::SceneObject* part = node ? OverlayParts::Show(*Token, kPart, node->Dirt, -0.101f) : nullptr;
    // The coloured sprite needs level 1 and a definite colour; a token of colour All keeps the
    // sprite the part came with.
    if (!part || _intValue != 1 || Token->Color() == TokenColor::All) return;
    if (auto* view = part->GetComponentInChildren<Platform::SpriteView>(true))
        view->SetSprite("Dirt" + std::string(Platform::EnumName(Token->Color())));
}

void DirtIntMechanic::SetArgs(JsonArgs& args) {
    // Level 0 writes no record, and loading without a record leaves the level untouched.
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void DirtIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    const JsonIntMap* record = OverlayArgs::Record(args, MechanicKey(), {"level"}, {"level"}, Token);
    if (!record) return;
    SetIntValue(OverlayArgs::Clamp(record->at("level"), 0, 1, MechanicKey(), Token));
    if (_intValue != 1 || !Token || Token->IsModifiedByInsertTokenCommand()) return;
    M3Core* core = M3Core::Instance();
    if (!core || !core->Puzzle()) return;
    for (const JsonToken& placed : core->Puzzle()->tokens) {
        if (placed.Point() != Token->Point) continue;
        // A file colour of 0 or below leaves the token's colour alone; either way the search ends
        // at the first entry for this cell.
        if (placed.color > 0) Token->SetColor(static_cast<TokenColor>(placed.color));
        break;
    }
}

}  // namespace Quorvane::Match3
