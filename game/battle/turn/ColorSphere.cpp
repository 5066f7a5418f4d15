/*
 * Tints a cloud of particles to match a token colour. Awake looks for the particles in the object
 * and its children when none were set, and SetColor then writes their start colour.
 */
#include "game/battle/turn/ColorSphere.h"

#include <stdexcept>

#include "platform/draw/ParticleEffect.h"
#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield {

namespace {

Platform::ColorRgba DustColor(Quorvane::Match3::TokenColor color) {
    using Quorvane::Match3::TokenColor;
    switch (color) {
        case TokenColor::All:
            return {1, 1, 1, 1};
        case TokenColor::Red:
            return {1, 0, 0, 1};
        case TokenColor::Green:
            return {0, 1, 0, 1};
        case TokenColor::Blue:
            return {0, 0, 1, 1};
        case TokenColor::Purple:
            return {1, 0, 1, 1};
        case TokenColor::Yellow:
            return {1, 0.92156863f, 0.015686275f, 1};
        case TokenColor::Orange:
            return {0.5f, 0.5f, 0.5f, 1};
    }
    // Reached only by a value outside the listed colours, since the switch has no default.
    throw std::out_of_range("color");
}

}  // namespace

void ColorSphere::Awake() {
    if (!particleSystem) particleSystem = Object().GetComponentInChildren<Platform::ParticleEffect>(true);
}

void ColorSphere::SetColor(Quorvane::Match3::TokenColor color) {
    // Worked out before the particles are looked up, so an unknown colour throws even on a sphere
    // without particles.
    const Platform::ColorRgba start = DustColor(color);
    if (Platform::ParticleEffect* particles = particleSystem.Get()) particles->startColor = start;
}

}  // namespace Mirelock::Battlefield
