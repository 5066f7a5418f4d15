// The puzzle setting an overlay mark registers from the editor (dirt's and the flasher's refill weight): removing it
// takes the mark off every token of the board; and the editor's on-off toggle of such a mark. Owned by the board
// mechanics; a setting lives in the core's puzzle-wide settings.
#pragma once

#include <memory>
#include <string>

#include "engine/core/NewPuzzleJson.h"

namespace Quorvane::Match3 {

class AbstractIntMechanic;

class OverlayJsonMechanic : public JsonMechanic {
public:
    OverlayJsonMechanic(std::string key, const JsonIntMap& values) : JsonMechanic(values), _key(std::move(key)) {}
    /// Sets the mark to 0 on every token of the board; tokens that had none get a level-0 mark.
    void OnRemove() override;

    /// Registers a new Setting {"freq": 5} under the key, unless the puzzle has one.
    template <class Setting>
    static void TryInit(const std::string& key) {
        JsonIntMap values;
        values.insert_or_assign("freq", 5);
        Register(key, std::make_shared<Setting>(values));
    }
    static void Register(const std::string& key, std::shared_ptr<JsonMechanic> setting);
    /// The editor's toggle of a mark: on and off, with `tryInit` run when it turns on.
    static void ToggleMark(AbstractIntMechanic& mark, void (*tryInit)());

private:
    std::string _key;
};

}  // namespace Quorvane::Match3
