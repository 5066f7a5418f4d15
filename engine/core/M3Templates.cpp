/*
 * Resolves token kind names to object templates through makers, small functions that read a
 * mechanic node's field at the moment of the call. The constructor fills the base map, and the
 * first lookup copies it, adds the active control's makers and keeps the merged result for later
 * lookups. Because that result is a copy, base makers have to be replaced before the first lookup
 * or be followed by a reset. Previews sit in a separate map that is consulted first and can be
 * filled at any time.
 */
#include "engine/core/M3Templates.h"

#include <stdexcept>

#include "engine/core/CellMechanicNode.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

using namespace Quorvane::Match3;

namespace {

// A maker that reads one template field of a node each time it is called (a reloaded node gives its new one).
template <class Node>
M3Templates::Maker FieldOf(Platform::ObjectTemplate Node::*field) {
    // Only the member pointer is captured, so a maker can be created before its node exists;
    // called without a node, it gives an empty template.
    return [field]() -> Platform::ObjectTemplate {
        Node* node = Node::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

// Kinds whose node belongs to a feature that is not built yet: their library replaces the maker
// (M3Templates::SetBaseMaker) when it loads; until then the kind has no template.
M3Templates::Maker NotYetBuilt() {
    // The maker itself is callable, so the kind keeps its entry in the map and a lookup gives the
    // same empty template as an unknown name.
    return [] { return Platform::ObjectTemplate(); };
}

}  // namespace

// These names are the full set SetBaseMaker accepts, so a new base kind needs a line here first.
// They are also reserved: a control offering one of them makes the merge throw.
M3Templates::M3Templates() {
    _baseTokenMakers.insert_or_assign("SimpleToken", FieldOf(&CellMechanicNode::SimpleToken));
    _baseTokenMakers.insert_or_assign("SnowToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("StoneToken", FieldOf(&StoneMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("NutToken", FieldOf(&NutMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("ConeToken", FieldOf(&ConeMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("EggToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("HoneyToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("HoneyJarToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("HoneyCombToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("CountdownToken", FieldOf(&CountdownMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("MovesAdditionToken", FieldOf(&MovesAdditionMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("RocketBasket", FieldOf(&RocketBasketMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("DuplicatorToken", FieldOf(&DuplicatorMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("EmptyToken", FieldOf(&CellMechanicNode::EmptyToken));
    _baseTokenMakers.insert_or_assign("GlassBlockToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("GlassBlockToken2", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("GunToken", FieldOf(&GunMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("AmanitaToken", NotYetBuilt());
    _baseTokenMakers.insert_or_assign("CocosNutToken", FieldOf(&CocosNutMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("PinjataNutToken", FieldOf(&PinjataNutMechanicNode::Token));
    // Kinds may share a node and differ only in the field read, as here with the nut and its
    // candy.
    _baseTokenMakers.insert_or_assign("PinjataCandyToken", FieldOf(&PinjataNutMechanicNode::Candy));
    _baseTokenMakers.insert_or_assign("HoseHandleToken", FieldOf(&HoseMechanicNode::HandleToken));
    _baseTokenMakers.insert_or_assign("CompassToken", FieldOf(&CompassMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("RefrigeratorToken", FieldOf(&RefrigeratorMechanicNode::Token));
    _baseTokenMakers.insert_or_assign("RefrigeratorBottleToken", FieldOf(&RefrigeratorMechanicNode::BottleToken));
    _baseTokenMakers.insert_or_assign("ColorfulCupcakeToken", FieldOf(&ColorfulCupcakeMechanicNode::Token));
}

void M3Templates::SetBaseMaker(const std::string& name, Maker maker) {
    Maker* entry = _baseTokenMakers.get(name);
    // The entry must already exist, so a misspelt name fails at registration instead of adding a
    // kind that no lookup asks for.
    if (!entry) throw std::out_of_range("name: " + name + " is not a base token kind");
    *entry = std::move(maker);
}

const M3Templates::MakerMap& M3Templates::TokenMakers() {
    // The kept map is returned without looking at the control again, so a control that becomes
    // active later is not seen until the map is reset.
    if (_tokenMakers) return *_tokenMakers;
    // The merge is built aside and stored only when complete. If a duplicate name throws, the
    // member stays null and the next call starts over.
    auto merged = std::make_unique<MakerMap>(_baseTokenMakers);
    M3Core* core = M3Core::Instance();
    // Without a core or a control the base makers alone are merged, and that result is kept just
    // the same.
    if (auto* control = core ? core->Control() : nullptr) {
        for (auto& [name, maker] : control->TokenMakers()) {
            if (merged->contains(name)) throw std::logic_error("name: token maker '" + name + "' is given twice");
            merged->insert_or_assign(name, maker);
        }
    }
    _tokenMakers = std::move(merged);
    return *_tokenMakers;
}

Platform::ObjectTemplate M3Templates::GetTokenByName(std::string_view tokenName) {
    const Maker* maker = TokenMakers().get(std::string(tokenName));
    // Two cases end in an empty template here: no entry for the name, and an entry holding an
    // empty function, which would throw if called.
    return maker && *maker ? (*maker)() : Platform::ObjectTemplate();
}

Platform::ObjectTemplate M3Templates::GetGOByMechanicName(std::string_view mechanicName) {
    // The overlay previews live on their features' nodes; their libraries register a maker under the name.
    if (const Maker* preview = _previewMakers.get(std::string(mechanicName))) return (*preview)();
    // The preview map has already been tried with the full name. The word "Generator" and all that
    // follows it is now dropped, so "NutTokenGenerator" looks up "NutToken"; a name without that
    // word is looked up unchanged.
    std::string name(mechanicName);
    if (const auto cut = name.find("Generator"); cut != std::string::npos) name = name.substr(0, cut);
    return GetTokenByName(name);
}

// Unlike SetBaseMaker this takes any name, and a second registration replaces the first.
void M3Templates::SetPreviewMaker(const std::string& mechanicName, Maker maker) {
    _previewMakers.insert_or_assign(mechanicName, std::move(maker));
}

Platform::SceneObject* M3Templates::GetGOByTargetTypeInst(const PuzzleTargetInst& target, TokenColor targetTokenColor) {
    PuzzleTargetInst::IconMaker icon = target.IconGO();
    if (!icon) return Platform::Engine::Exists() ? Platform::Engine::Instance().CreateObject("GameObject") : nullptr;
    Platform::Anchored* made = icon();
    // Tokens are tested first because the result must be the object that holds them, not the token
    // itself. The colour is applied to plain tokens only.
    if (auto* token = dynamic_cast<AbstractToken*>(made)) {
        if (auto* plain = dynamic_cast<SimpleToken*>(token)) plain->SimplySetColor(targetTokenColor);
        return &token->Object();
    }
    // A null result from the icon maker passes through both casts and comes out as null.
    return dynamic_cast<Platform::SceneObject*>(made);
}
