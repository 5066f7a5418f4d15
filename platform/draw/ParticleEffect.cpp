/*
 * Emits, ages and draws small sprite particles. Simulate ages them at once and drops the dead, but
 * only records the step in `_owed`; CatchUp replays the waiting steps into position, velocity,
 * size and colour when Draw, LocalRect or a particle accessor asks. `_owedFrom` runs parallel to
 * `_particles`, one entry each, so code that adds, removes or moves a particle must do the same to
 * both. Play and Simulate create particles through Emit and Spawn, which marks the steps each new
 * particle must skip.
 */
#include "platform/draw/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/JsonFields.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

std::shared_ptr<SpriteImage> SoftDot() {
    static const std::shared_ptr<SpriteImage> dot = [] {
        auto t = std::make_shared<TextureImage>(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The centre lies between pixels 15 and 16, hence 15.5. Squaring the falloff
                // softens the rim: pixel (15, 15) gets d = 0.044 and alpha 0.91, pixel (0, 15)
                // gets d = 0.97 and alpha 0.001, and the corners clamp to 0.
                const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
                const float a = Clamp01(1.0f - d);
                t->SetPixel(x, y, ColorRgba(1, 1, 1, a * a));
            }
        t->SetName("ParticleDot");
        t->Apply();
        auto s = SpriteImage::Create(t, {0.5f, 0.5f}, 32.0f);  // one unit across; scaled by particle size
        s->SetName("ParticleDot");
        return s;
    }();
    return dot;
}

}  // namespace

// The multiplier is odd, so serials that differ in their low 32 bits still give different seeds.
ParticleEffect::ParticleEffect() : _random(static_cast<std::uint32_t>(Serial() * 2654435761u)) {}
ParticleEffect::~ParticleEffect() = default;

// A lower limit cuts from the back, where Spawn appends, so the latest arrivals go first. Negative
// counts become 0, which keeps the clamp range in SetParticles valid.
void ParticleEffect::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    if (int(_particles.size()) > _maxParticles) {
        _particles.resize(_maxParticles);
        _owedFrom.resize(_maxParticles);
    }
}

void ParticleEffect::CatchUp() const {
    if (_owed.empty()) return;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (_owedFrom[i] >= _owed.size()) continue;  // spawned after the last step: as spawned
        for (std::size_t k = _owedFrom[i]; k < _owed.size(); ++k) {
            // Velocity changes before position in each step, and each step uses the gravity
            // recorded for it, so a later change of `gravity` does not alter the past.
            p.velocity.y -= _owed[k].gravity * _owed[k].dt;
            p.position += p.velocity * _owed[k].dt;
        }
        const OwedStep& last = _owed.back();
        const float t = p.startLifetime > 0 ? Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
        // Size and alpha depend on age alone, not on the steps between, so the last step's
        // settings suffice. With startLifetime 0.6 and 0.3 left, t is 0.5; an endSizeFactor of 0.3
        // gives 0.65, so a start size of 24 becomes 15.6.
        p.size = p.startSize * LerpUnclamped(1.0f, last.endSizeFactor, t);
        p.color = p.startColor;
        if (last.fadeOut) p.color.a = p.startColor.a * (1.0f - t);
    }
    _owed.clear();
    std::fill(_owedFrom.begin(), _owedFrom.end(), 0u);
}

// The effect itself is put first when the child search does not return it, so callers can count on
// it being included.
std::vector<ParticleEffect*> ParticleEffect::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleEffect*>(this)};
    auto all = Object().GetComponentsInChildren<ParticleEffect>(false);
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.insert(all.begin(), const_cast<ParticleEffect*>(this));
    return all;
}

// Live particles from an earlier cycle stay and count against the limit, so a restart may emit
// less than a full burst.
void ParticleEffect::Play(bool withChildren) {
    for (auto* e : Family(withChildren)) {
        e->_playing = true;
        e->_cycleTime = 0;
        e->_emitDebt = 0;
        e->Emit(e->burstCount);
    }
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    for (auto* e : Family(withChildren)) {
        e->_playing = false;
        if (clear) {
            e->_particles.clear();
            e->_owedFrom.clear();
            e->_owed.clear();
        }
    }
}

void ParticleEffect::Clear(bool withChildren) {
    for (auto* e : Family(withChildren)) {
        e->_particles.clear();
        e->_owedFrom.clear();
        e->_owed.clear();
    }
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    for (auto* e : Family(withChildren))
        if (e->_playing || !e->_particles.empty()) return true;
    return false;
}

void ParticleEffect::Spawn() {
    if (int(_particles.size()) >= _maxParticles) return;
    Particle p;
    const float angle = _random.Range(0.0f, 2 * Pi);
    const float radius = _random.Range(0.0f, shapeRadius);
    const Vec3 dir(std::cos(angle), std::sin(angle), 0);
    p.position = dir * radius;
    p.velocity = dir * (startSpeed * _random.Range(0.5f, 1.0f));
    if (simulationSpace == SimulationSpace::World) {
        p.position = Node().TransformPoint(p.position);
        // Subtracting the transformed origin removes the node's translation and leaves its
        // rotation and scale on the velocity.
        const Vec3 o = Node().TransformPoint({0, 0, 0});
        p.velocity = Node().TransformPoint(p.velocity) - o;
    }
    p.startSize = p.size = startSize * (1.0f + _random.Range(-startSizeSpread, startSizeSpread));
    p.startColor = p.color = startColor;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.rotation = _random.Range(0.0f, 360.0f);
    _particles.push_back(p);
    // Steps already waiting happened before this particle existed, so it starts owing from the
    // next one.
    _owedFrom.push_back(static_cast<std::uint32_t>(_owed.size()));
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    if (!_particles.empty()) {
        // Stored before new particles spawn further down, so the survivors owe this step and the
        // new ones do not.
        _owed.push_back(OwedStep{dt, gravity, endSizeFactor, fadeOut});
        // The dead go before they are moved; the living keep their order. One pass ages and compacts.
        std::size_t kept = 0;
        const std::size_t count = _particles.size();
        for (std::size_t i = 0; i < count; ++i) {
            Particle& p = _particles[i];
            p.remainingLifetime -= dt;
            if (p.remainingLifetime <= 0) continue;
            if (kept != i) {
                _particles[kept] = p;
                _owedFrom[kept] = _owedFrom[i];
            }
            ++kept;
        }
        _particles.resize(kept);
        _owedFrom.resize(kept);
        if (_particles.empty()) _owed.clear();
        // A long-lived emitter settles its debt now and then, so the steps stay few.
        if (_owed.size() >= 64) CatchUp();
    }
    if (!_playing) return;
    _cycleTime += dt;
    // The fraction carries over: at 20 per second and dt 0.016 the debt grows by 0.32, and the
    // fourth step reaches 1.28, emits one and keeps 0.28.
    _emitDebt += emissionRate * dt;
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= float(n);
    Emit(n);
    if (_cycleTime >= duration) {
        if (loop) {
            // Keeps the overshoot so that cycles do not drift: 1.04 with a duration of 1 starts
            // the next cycle at 0.04.
            _cycleTime -= duration;
            Emit(burstCount);
        } else {
            _playing = false;
        }
    }
}

// Grows `out` but never shrinks it; entries past the returned count are left over from the caller.
int ParticleEffect::GetParticles(std::vector<Particle>& out) const {
    CatchUp();
    const std::size_t n = std::min(_particles.size(), static_cast<std::size_t>(_maxParticles));
    if (out.size() < n) out.resize(n);
    std::copy_n(_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleEffect::SetParticles(const std::vector<Particle>& in, int count) {
    count = std::clamp(count, 0, std::min(_maxParticles, static_cast<int>(in.size())));
    _particles.assign(in.begin(), in.begin() + count);
    // The new particles are taken as up to date, so steps waiting for the old ones must not reach
    // them.
    _owed.clear();
    _owedFrom.assign(_particles.size(), 0u);
}

void ParticleEffect::SetSprite(std::string_view catalogueName) {
    _sprite = SpriteCatalogue::Instance().FindOrPlaceholder(catalogueName);
}

Rect ParticleEffect::LocalRect() const {
    if (_particles.empty()) return {};
    CatchUp();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& p : _particles) {
        const Vec2 q =
            simulationSpace == SimulationSpace::World ? Node().InverseTransformPoint(p.position).xy() : p.position.xy();
        lo = {std::min(lo.x, q.x - p.size * 0.5f), std::min(lo.y, q.y - p.size * 0.5f)};
        hi = {std::max(hi.x, q.x + p.size * 0.5f), std::max(hi.y, q.y + p.size * 0.5f)};
    }
    return Rect::MinMax(lo, hi);
}

void ParticleEffect::OnEnable() {
    // Children are left out because each effect starts itself when enabled; including them would
    // give them a second burst.
    if (playOnAwake) Play(false);
}

void ParticleEffect::Update() {
    Simulate(FrameClock::DeltaTime());
}

void ParticleEffect::Draw(DrawContext& ctx) {
    if (_particles.empty()) return;
    CatchUp();
    // The conditional yields a temporary pointer whose life this reference extends, so the sprite
    // stays alive through the loop below.
    const auto& sprite = _sprite ? _sprite : SoftDot();
    DrawItem& item = ctx.Begin(*this, "ParticleEffect");
    item.texture = sprite->Texture();
    item.spriteName = sprite->Name();
    item.blend = blend;
    item.color = startColor;
    const Affine2 node = Affine2::Of(Node());
    const Rect uv = sprite->UvRect();
    for (const auto& p : _particles) {
        // Particles face the screen; only their centre follows the node in local space.
        Affine2 at;
        at.origin = simulationSpace == SimulationSpace::World ? p.position.xy() : node(p.position.xy());
        const float scale = simulationSpace == SimulationSpace::World ? 1.0f : node.ex.Length();
        const float c = std::cos(p.rotation * Deg2Rad) * scale, s = std::sin(p.rotation * Deg2Rad) * scale;
        at.ex = {c, s};
        at.ey = {-s, c};
        DrawContext::AddQuad(item, at, Rect(-p.size * 0.5f, -p.size * 0.5f, p.size, p.size), uv, p.color);
    }
}

void ParticleEffect::Configure(const Json& d) {
    DrawComponent::Configure(d);
    // Current values serve as fallbacks, so a description changes only the fields it names.
    duration = ReadField<float>(d, "duration", duration);
    loop = ReadField<bool>(d, "loop", loop);
    playOnAwake = ReadField<bool>(d, "playOnAwake", playOnAwake);
    startLifetime = ReadField<float>(d, "startLifetime", startLifetime);
    startSpeed = ReadField<float>(d, "startSpeed", startSpeed);
    startSize = ReadField<float>(d, "startSize", startSize);
    startSizeSpread = ReadField<float>(d, "startSizeSpread", startSizeSpread);
    startColor = ReadColorField(d, "startColor", startColor);
    gravity = ReadField<float>(d, "gravity", gravity);
    emissionRate = ReadField<float>(d, "emissionRate", emissionRate);
    burstCount = ReadField<int>(d, "burstCount", burstCount);
    shapeRadius = ReadField<float>(d, "shapeRadius", shapeRadius);
    endSizeFactor = ReadField<float>(d, "endSizeFactor", endSizeFactor);
    fadeOut = ReadField<bool>(d, "fadeOut", fadeOut);
    SetMaxParticles(ReadField<int>(d, "maxParticles", _maxParticles));
    const std::string space = ReadField<std::string>(d, "simulationSpace", "");
    if (space == "world") simulationSpace = SimulationSpace::World;
    if (space == "local") simulationSpace = SimulationSpace::Local;
    const std::string b = ReadField<std::string>(d, "blend", "");
    if (b == "alpha") blend = BlendMode::Alpha;
    if (b == "additive") blend = BlendMode::Additive;
    if (d.contains("sprite")) SetSprite(std::string_view(ReadField<std::string>(d, "sprite", "")));
}

}  // namespace Platform
