/*
 * Connects the two nut kinds to their mechanic nodes: each answers the same three queries through
 * shared templates and differs only in the node type it names. A separate small component gives a
 * nut's picture a random numbered sprite when it starts.
 */
#include "engine/pieces/NutToken.h"

#include <string>

#include "engine/core/TemplateNodes.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

const std::vector<Platform::ObjectTemplate>* NutToken::Nuts() const {
    return NutsOf<NutMechanicNode>();
}

const Platform::ObjectTemplate* NutToken::Nut() const {
    return NutOf<NutMechanicNode>();
}

Platform::SoundClip* NutToken::NutCrackSound() const {
    return NutCrackSoundOf<NutMechanicNode>();
}

const std::vector<Platform::ObjectTemplate>* CocosNutToken::Nuts() const {
    return NutsOf<CocosNutMechanicNode>();
}

const Platform::ObjectTemplate* CocosNutToken::Nut() const {
    return NutOf<CocosNutMechanicNode>();
}

Platform::SoundClip* CocosNutToken::NutCrackSound() const {
    return NutCrackSoundOf<CocosNutMechanicNode>();
}

void NutRandomizer::Start() {
    // A view assigned beforehand is kept; otherwise one is looked for on the same object, and
    // without any the sprite is left alone.
    if (!sprite) sprite = Object().GetComponent<Platform::SpriteView>();
    if (sprite) sprite->SetSprite("Nut2_" + std::to_string(Platform::EngineRandom::Global().Range(1, 3)));
}

}  // namespace Quorvane::Match3
