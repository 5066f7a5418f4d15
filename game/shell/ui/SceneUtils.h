// Stateless scene helpers of the game: the reference screen size, the stripping of behaviour from a copied card
// (only its look remains) and the asset-editing operations of the development environment, which do nothing in
// the game. Static.
#pragma once

#include <string>

#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::UI {

class ScreenUtils {
public:
    /// Height max(1920, screen height); width the screen's width at that height (720 x 1280 gives 1080 x 1920).
    static Platform::Vec2 GetSize();
};

class SceneObjectUtils {
public:
    /// At the end of the frame destroys every component of the object and of its active children except the
    /// drawing ones (sprites, labels, texts, masks, particles, lines): a visual-only copy.
    static void StripAllGameScripts(Platform::SceneObject& object);
};

class EditorUtils {
public:
    static void RefreshAssets() {}
    static void LoadOrCreateAsset(const std::string&) {}
    static void SaveAsset(const std::string&) {}
    /// None in the game.
    static Platform::ObjectTemplate SaveAsTemplate(const Platform::SceneObject&, const std::string&) { return {}; }
};

// Brackets an edit of a template asset in the development environment; nothing in the game.
class EditTemplateAssetScope {
public:
    explicit EditTemplateAssetScope(const std::string&) {}
};

}  // namespace Mirelock::UI
