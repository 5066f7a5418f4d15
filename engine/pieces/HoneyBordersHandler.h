// The goo outline around one honey or honeycomb piece, toward neighbours that are not honey-like.
// Owned by the honey-like token, made the first time it draws its outline.
#pragma once

#include "engine/core/AbstractBordersHandler.h"

namespace Quorvane::Match3 {

class AbstractToken;

class HoneyBordersHandler : public Code::Mechanic::Borders::AbstractBordersHandler {
public:
    explicit HoneyBordersHandler(AbstractToken* token);

    bool CanHaveBorders() const override;
    Platform::GridPoint Point() const override;
    bool HasBorderWith(Platform::GridPoint point) const override;
    const PieceArrays& Arrays() const override;

    // The honey node's goo templates, taken the first time a node gives them.
    static inline PieceArrays ArraysImpl{};
    static inline bool _arraysFilled = false;

private:
    AbstractToken* _token;
};

}  // namespace Quorvane::Match3
