// What every cell layer does the same way: its mark part on the cell (shown or returned to the pool), its
// level-indexed cover part, and the named message that tells the cell's parts to redraw. Owned by the board
// mechanics; stateless.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/GridPoint.h"

class M3Core;

namespace Platform {
class ObjectTemplate;
class SceneObject;
}  // namespace Platform

namespace Quorvane::Match3 {

class Board;
class CellController;

namespace CellLayerParts {

using PartInit = std::function<void(Platform::SceneObject* part)>;

/// The running core and board, or none.
M3Core* Core();
Board* BoardOf();
/// The running board's cell at the point, or none.
CellController* CellAt(Platform::GridPoint point);

/// The cell's part under the key, or none.
Platform::SceneObject* Find(const CellController& cell, const std::string& key);
/// Shows the mark under the key (spawned from the pool at local (0, 0, z), adjusted by the core's UI tuner) or
/// returns it to the pool. `templ` is only read when shown; none shows nothing.
void ShowMark(CellController& cell, bool show, const std::string& key, const Platform::ObjectTemplate* templ, float z,
              const PartInit& init = {});
/// Replaces the part under the key by one made from templates[level - 1] at local (0, 0, 0), or removes it at
/// level 0; runs `init` on a new part. A level beyond the templates shows nothing.
void UpdateCoverView(CellController& cell, const std::string& key, int level,
                     const std::vector<Platform::ObjectTemplate>* templates, const PartInit& init = {});
/// Sends "UpdateMechanicView" with the cell's point to every part of the cell; parts without a receiver ignore it.
void SendUpdateMechanicView(CellController& cell);
/// The point the message carries, or none for any other argument.
const Platform::GridPoint* MessagePoint(const std::any& argument);
/// The answer of a layer picture to "UpdateMechanicView": it steps back by 0.001 x the point's row, so pictures of
/// higher rows lie slightly further back (each message steps again). False for any other message.
bool StepBackByRow(Platform::SceneObject& picture, std::string_view name, const std::any& argument);

}  // namespace CellLayerParts

}  // namespace Quorvane::Match3
