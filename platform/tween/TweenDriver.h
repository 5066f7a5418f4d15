// What a tween animates: reads its start when the tween starts and writes the value for an eased progress.
// Owned by the engine's tween record; the factories in Tweens.cpp make them.
#pragma once

namespace Platform {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;

    // Called once, when the tween first starts (after its delay): read the start value. relative: the end
    // given at creation is an offset from that start.
    virtual void Capture(bool relative) = 0;
    // eased: eased progress of the current loop (may leave 0..1 for overshooting eases).
    // loopOffset: completed loops of an incremental tween (0 otherwise), each adding one full change.
    virtual void Apply(float eased, int loopOffset) = 0;
    // Size of the whole change (distance, degrees, path length), for speed-based durations.
    virtual float ChangeSize() const { return 0.0f; }
    // Path drivers only.
    virtual bool SetLookAhead(float) { return false; }
    virtual float PathLength() const { return -1.0f; }
};

}  // namespace Platform
