// The gun: a fixed piece with two charges and a direction; a pop beside it queues a shot, and once the board has
// settled it fires a ray that pops every cell up to and including the first blocker, with a projectile flying
// along it. After its last shot the gun pops itself. Owned by the board pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"

namespace Platform {
class TextLabel;
}

namespace Quorvane::Match3 {

class GunToken : public AbstractToken, public IActivatableMechanic, public IRotatable {
    PLATFORM_TYPE(GunToken, AbstractToken, "Quorvane.Match3.Code.Token.GunToken")

public:
    static constexpr int kCharges = 2;

    Platform::TextLabel* ChargesText = nullptr;  // "Scaler/Text"
    std::array<Platform::GridPoint, 4> _directions{Platform::GridPoint::S, Platform::GridPoint::E,
                                                   Platform::GridPoint::N, Platform::GridPoint::W};
    int _rotation = 0;
    int _cachedVictimsCount = 0;
    int _charges = kCharges;

    JsonArgs GetArgs() const override;
    void Clear() override;
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    bool CanDestroyStone() const override { return true; }
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    /// Only once its charges are spent.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void Fade(float target, float duration, float delay) override;

    /// Shoots while it has charges, then pops itself after the last.
    void Activate() override;
    bool Rotate() override;

    /// The ray: the cells along the direction up to the first still fixed piece or still bomb, which it includes.
    OrderedSet<Platform::GridPoint> GetPoints();

protected:
    void Awake() override;

private:
    void UpdateTextView();
    void UpdateRotationView();
    void LaunchBulletTween();
};

}  // namespace Quorvane::Match3
