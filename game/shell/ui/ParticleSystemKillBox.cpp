/*
 * Each frame the effect's particles are copied into a reused buffer, those inside the box get a
 * new velocity, and the whole set is written back.
 */
#include "game/shell/ui/ParticleSystemKillBox.h"

#include <nlohmann/json.hpp>

#include "game/shell/ui/TemplateRefs.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

namespace {

Platform::Vec3 ReadTriple(const Platform::Json& d, std::string_view key, Platform::Vec3 fallback) {
    auto it = d.find(key);
    // A missing or short array keeps the fallback whole; elements past the third are ignored.
    if (it == d.end() || !it->is_array() || it->size() < 3) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

void ParticleSystemKillBox::Configure(const Platform::Json& d) {
    _path = ReadText(d, "ps", _path);
    bounds.center = ReadTriple(d, "center", bounds.center);
    bounds.size = ReadTriple(d, "size", bounds.size);
}

void ParticleSystemKillBox::Awake() {
    ResolveRef(ps, Object(), _path);
}

void ParticleSystemKillBox::Update() {
    Platform::ParticleEffect* effect = ps.Get();
    if (!effect) return;
    const Platform::Vec3 target = Node().Position();
    if (effect->simulationSpace == Platform::SimulationSpace::World) bounds.center = target;
    // Room for the effect's maximum is reserved up front, so the buffer grows again only if that
    // maximum rises.
    if (_buffer.capacity() < static_cast<std::size_t>(effect->MaxParticles())) _buffer.reserve(effect->MaxParticles());
    const int count = effect->GetParticles(_buffer);
    // The velocity is the remaining distance, renewed each frame: 2 units away means 2 units per
    // second, and 0.5 away means 0.5.
    for (int i = 0; i < count; ++i)
        if (bounds.Contains(_buffer[i].position)) _buffer[i].velocity = target - _buffer[i].position;
    effect->SetParticles(_buffer, count);
}

}  // namespace Mirelock::UI
