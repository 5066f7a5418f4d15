// Base of the pieces that draw the goo outline toward each other: honey and the honeycomb.
// Owned by the board pieces.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/AbstractToken.h"

namespace Quorvane::Match3 {

class HoneyBordersHandler;

class HoneyLikeToken : public AbstractToken {
    PLATFORM_TYPE(HoneyLikeToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.HoneyLikeToken")

public:
    HoneyLikeToken();
    ~HoneyLikeToken() override;

    std::unique_ptr<HoneyBordersHandler> honeyBordersHandler;  // made on first use

    void UpdateGooBorders();
    void UpdateGooBordersAround();
    /// The outlines of the honey-like pieces in the eight cells around the point that are not moving.
    static void UpdateGooBordersAround(Platform::GridPoint point);
    /// Its own outline and those around it, whatever the arguments.
    void UpdateVisual(bool isUpdateSelf, bool isUpdateAround, const std::vector<Platform::GridPoint>& points);
    void UpdateGoo();
};

}  // namespace Quorvane::Match3
