// Still pictures of object templates for lists and editor views: a behaviour-free copy under an item's "Sprite".
// Stateless; kept with the core, whose level files strip a board copy; the HUD exposes them as its picture operations.
#pragma once

namespace Platform {
class ObjectTemplate;
class SceneObject;
}  // namespace Platform

namespace Quorvane::Match3::UI {

// Removes every component of the tree, the root's included, except the ones that draw sprites and texts.
void StripAllGameScripts(Platform::SceneObject& inst);

// A stripped, touch-free copy of `templ` under the item's direct child "Sprite", at (0, 0, -1) and x/y `scale`.
// Nothing without a template (or without a "Sprite" child). Returns the copy.
Platform::SceneObject* SetPrettyPicture(Platform::SceneObject& item, const Platform::ObjectTemplate* templ,
                                        float scale);
// The same from a live object (as it looks now), the copy shown even when the source is hidden.
Platform::SceneObject* SetPrettyPicture(Platform::SceneObject& item, const Platform::SceneObject& source, float scale);

}  // namespace Quorvane::Match3::UI
