// A small particle emitter with its own simulation (pops, blasts, sparkles): play and stop with children,
// start colour and size, maximum count, local or world space, and read/write access to live particles.
// Owned by its scene object; its random stream is its own so effects never shift the game's randomness.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/draw/DrawComponent.h"
#include "platform/math/Color.h"
#include "platform/random/EngineRandom.h"

namespace Platform {

class SpriteImage;

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;  // units per second
    float startSize = 1;
    float size = 1;
    ColorRgba startColor = ColorRgba::White;
    ColorRgba color = ColorRgba::White;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float rotation = 0;
};

class ParticleEffect : public DrawComponent {
    PLATFORM_TYPE(ParticleEffect, DrawComponent, "Platform.ParticleEffect")

public:
    ParticleEffect();
    ~ParticleEffect() override;

    // --- main settings -------------------------------------------------------------------
    float duration = 1.0f;  // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = true;  // plays each time the object becomes active
    float startLifetime = 0.6f;
    float startSpeed = 250.0f;  // units per second, in a random direction within the shape
    float startSize = 24.0f;
    float startSizeSpread = 0.3f;  // start sizes vary by this fraction
    ColorRgba startColor = ColorRgba::White;
    float gravity = 0.0f;        // units per second squared, downwards
    float emissionRate = 0.0f;   // particles per second while emitting
    int burstCount = 12;         // emitted at once when a cycle starts
    float shapeRadius = 10.0f;   // particles start within this distance of the node
    float endSizeFactor = 0.3f;  // size at the end of a particle's life, as a fraction of the start
    bool fadeOut = true;         // alpha falls to 0 over a particle's life
    SimulationSpace simulationSpace = SimulationSpace::Local;
    BlendMode blend = BlendMode::Additive;

    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);

    // --- control -----------------------------------------------------------------------------
    // Starts a cycle (restarts a running one); with children, every effect below plays too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish unless `clear` removes them now.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Playing or with live particles (children included).
    bool IsAlive(bool withChildren = true) const;
    // Advances the simulation; the engine calls it every frame with the frame delta.
    void Simulate(float seconds);

    // --- particles ---------------------------------------------------------------------------
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Copies the live particles into `out` (resized to fit at most its capacity or MaxParticles); returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of `in` (clamped to MaxParticles).
    void SetParticles(const std::vector<Particle>& in, int count);
    const std::vector<Particle>& Particles() const {
        CatchUp();
        return _particles;
    }

    // The picture of each particle (a soft dot unless set).
    void SetSprite(std::shared_ptr<SpriteImage> sprite) { _sprite = std::move(sprite); }
    void SetSprite(std::string_view catalogueName);

    Rect LocalRect() const override;
    void Draw(DrawContext& context) override;
    // Reads the main settings by their names, plus "maxParticles", "sprite", "simulationSpace"
    // ("local"/"world") and "blend" ("alpha"/"additive").
    void Configure(const Json& description) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Spawn();
    std::vector<ParticleEffect*> Family(bool withChildren) const;
    // Applies the steps the particles' motion, size and colour still owe.
    void CatchUp() const;

    int _maxParticles = 200;
    // Lifetimes advance every step, since they decide when particles die; motion, size and colour only matter
    // to whoever looks (drawing, bounds, particle access), so the steps wait in `_owed` until then, replayed in
    // order with the values each used.
    struct OwedStep {
        float dt;
        float gravity;
        float endSizeFactor;
        bool fadeOut;
    };
    mutable std::vector<Particle> _particles;
    mutable std::vector<std::uint32_t> _owedFrom;  // per particle: the first step of `_owed` it has not taken
    mutable std::vector<OwedStep> _owed;
    bool _playing = false;
    float _cycleTime = 0;
    float _emitDebt = 0;
    EngineRandom _random;
    std::shared_ptr<SpriteImage> _sprite;
};

}  // namespace Platform
