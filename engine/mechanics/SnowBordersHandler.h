// The snow outline around one token: edges toward neighbours without snow, outer and inner corners.
// Owned by the token's snow overlay, made with it.
#pragma once

#include "engine/core/AbstractBordersHandler.h"

namespace Quorvane::Match3 {

class AbstractToken;

class SnowBordersHandler : public Code::Mechanic::Borders::AbstractBordersHandler {
public:
    explicit SnowBordersHandler(AbstractToken* token);

    bool CanHaveBorders() const override;
    Platform::GridPoint Point() const override;
    bool HasBorderWith(Platform::GridPoint point) const override;
    const PieceArrays& Arrays() const override;

    // The snow node's edge, outer-corner and inner-corner templates, taken the first time a node gives them.
    static inline PieceArrays ArraysImpl{};
    static inline bool _arraysFilled = false;

private:
    AbstractToken* _token;
};

}  // namespace Quorvane::Match3
