#include "engine/pieces/NutToken.h"

#include <string>

#include "engine/core/TemplateNodes.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

const std::vector<Platform::ObjectTemplate>* NutToken::Nuts() const {
    NutMechanicNode* node = NutMechanicNode::Instance();
    return node ? &node->Nuts : nullptr;
}

const Platform::ObjectTemplate* NutToken::Nut() const {
    NutMechanicNode* node = NutMechanicNode::Instance();
    return node ? &node->Nut : nullptr;
}

Platform::SoundClip* NutToken::NutCrackSound() const {
    NutMechanicNode* node = NutMechanicNode::Instance();
    return node ? node->NutCrackSound : nullptr;
}

const std::vector<Platform::ObjectTemplate>* CocosNutToken::Nuts() const {
    CocosNutMechanicNode* node = CocosNutMechanicNode::Instance();
    return node ? &node->Nuts : nullptr;
}

const Platform::ObjectTemplate* CocosNutToken::Nut() const {
    CocosNutMechanicNode* node = CocosNutMechanicNode::Instance();
    return node ? &node->Nut : nullptr;
}

Platform::SoundClip* CocosNutToken::NutCrackSound() const {
    CocosNutMechanicNode* node = CocosNutMechanicNode::Instance();
    return node ? node->NutCrackSound : nullptr;
}

void NutRandomizer::Start() {
    if (!sprite) sprite = Object().GetComponent<Platform::SpriteView>();
    if (sprite) sprite->SetSprite("Nut2_" + std::to_string(Platform::EngineRandom::Global().Range(1, 3)));
}

}  // namespace Quorvane::Match3
