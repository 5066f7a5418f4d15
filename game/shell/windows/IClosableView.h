// A view that tells when it closes: the game windows and the card details views of the menus. The background blur
// of a details view ends on that notice. Implemented by the view components.
#pragma once

#include "platform/core/Event.h"

namespace Mirelock::UI {

class IClosableView {
public:
    virtual ~IClosableView() = default;
    /// Raised when the view's close is accepted.
    virtual Platform::Event<>& ViewCloseEvent() = 0;
};

}  // namespace Mirelock::UI
