// Snow over a token: one to three layers, each pop that reaches the token knocks one off; while snow is left the
// token cannot be swapped. Also the level of the snow pieces (heap and grass tuft). Owned by its token's mechanic
// table; its view part, outline and sounds come from SnowMechanicNode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "engine/pieces/SnowPiece.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class SnowBordersHandler;

class SnowIntMechanic : public AbstractTokenIntMechanic,
                        public ICanChangeLevelMechanic,
                        public IHaveExplicitMinValue,
                        public ISnowOverlay {
public:
    explicit SnowIntMechanic(AbstractToken* token);
    ~SnowIntMechanic() override;

    std::unique_ptr<SnowBordersHandler> _snowBordersHandler;

    std::string MechanicKey() const override { return "Snow"; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    /// 3 on a grass tuft, else 4.
    int ValuesLimit() const override;
    int MinValue() const override { return 1; }
    int ContainerLevel() const override { return _intValue; }
    bool IsSnowToken() const;
    /// A snow piece without a hidden creature.
    bool IsEmptySnow() const;

    /// One layer off (every layer in a tractor pop); true once no snow is left.
    bool OnPop() override;
    void UpdateMechanicView() override;
    /// Editor: (level + 1) mod 4, at least 1 on a snow heap.
    void Toggle() override;
    void Clear() override;
    void LoadArgsInternal(const JsonArgs& args) override;

    void UpdateSnowView() override;
    void UpdateSnowBorders();
    void UpdateSnowBordersAround(bool force);
    void UpdateSnowBordersAround(Platform::GridPoint point, bool force);
    /// Redraws the outline of a resting token that carries snow.
    static void UpdateSnowBordersOf(AbstractToken* token);
    void UpdateVisual(bool isUpdateSelf, bool isUpdateAround, const std::vector<Platform::GridPoint>& points);
    /// The editor's tiles a snow-covered token offers: a snow heap without and with a creature, then the overlay.
    static void TokenOnUpdateConnectedToolbarEvent();

private:
    bool IsGrass() const;
    MechanicSubscriptions _tokenEvents;
};

}  // namespace Quorvane::Match3
