// What a developer sub-menu sees of the window it fills: the button list of the meta, battle or story view.
// Implemented by the developer views; the sub-menus hold it for the life of the view.
#pragma once

#include <functional>
#include <string>

namespace Mirelock::UI::DevUI {

class DevButtonItem;

class IDevView {
public:
    virtual ~IDevView() = default;
    /// Removes every button of the list (destroyed at the end of the frame).
    virtual void Clear() = 0;
    /// Appends a button; a tap closes the window unless keepOpen, then runs the action.
    virtual void Add(const std::string& buttonTitle, std::function<void()> action, bool keepOpen) = 0;
    /// Appends an empty button for an entry that labels and wires itself; none without a list.
    virtual DevButtonItem* AddOne() = 0;
};

}  // namespace Mirelock::UI::DevUI
