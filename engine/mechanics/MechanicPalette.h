// The level editor's palette and tool buttons as the board mechanics see them: a mechanic's handler of its holder's
// connected-palette request adds tiles through these, and a mechanic chosen in the palette adds its tool buttons.
// Owned by the board mechanics; the editor installs the hooks, and without an editor they are empty and nothing
// is added.
#pragma once

#include <functional>
#include <string>

namespace Quorvane::Match3 {

class AbstractToken;
class IMechanic;

struct MechanicPalette {
    /// Adds a tile that puts a cell mechanic of `key` into the copy buffer; `init` adjusts the tile's mechanic.
    static inline std::function<void(const std::string& key, const std::function<void(IMechanic*)>& init)>
        AddMechOnCell;
    /// Adds a tile that puts a token overlay of `key` into the copy buffer.
    static inline std::function<void(const std::string& key)> AddMechOnToken;
    /// Adds a tile of a token kind; `init` adjusts the tile's token.
    static inline std::function<void(const std::string& kind, const std::function<void(AbstractToken*)>& init)>
        AddTokenToToolbar;
    /// Adds a button to the HUD's mechanic tools.
    static inline std::function<void(const std::string& caption, const std::function<void()>& action)> AddMechanicTool;

    /// Adds the plain and the wooden wall tiles.
    static inline std::function<void()> AddWallTiles;

    static void MechOnCell(const std::string& key, const std::function<void(IMechanic*)>& init = {}) {
        if (AddMechOnCell) AddMechOnCell(key, init);
    }
    static void MechOnToken(const std::string& key) {
        if (AddMechOnToken) AddMechOnToken(key);
    }
    static void TokenTile(const std::string& kind, const std::function<void(AbstractToken*)>& init = {}) {
        if (AddTokenToToolbar) AddTokenToToolbar(kind, init);
    }
    static void WallTiles() {
        if (AddWallTiles) AddWallTiles();
    }
    static void Tool(const std::string& caption, const std::function<void()>& action) {
        if (AddMechanicTool) AddMechanicTool(caption, action);
    }
};

}  // namespace Quorvane::Match3
