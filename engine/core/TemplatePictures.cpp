/*
 * Makes still copies of scene objects: SetPrettyPicture wraps either a template or a live object
 * in a copy function, and PlaceStrippedCopy runs that function, strips the result and hangs it
 * under the item. No state is kept between calls. The order of steps matters, since the copy must
 * lose its behaviours before it becomes active.
 */
#include "engine/core/TemplatePictures.h"

#include <vector>

#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

namespace {

bool Draws(const Platform::SceneComponent* c) {
    return dynamic_cast<const Platform::SpriteView*>(c) || dynamic_cast<const Platform::TextSprite*>(c) ||
           dynamic_cast<const Platform::SpriteDrawer*>(c) || dynamic_cast<const Platform::TextLabel*>(c);
}

}  // namespace

void StripAllGameScripts(Platform::SceneObject& inst) {
    // Collected first: destroying while walking would disturb the walk.
    std::vector<Platform::Ref<Platform::SceneComponent>> doomed;
    for (auto* c : inst.GetComponentsInChildren<Platform::SceneComponent>(true))
        if (!Draws(c)) doomed.emplace_back(c);
    // The references are resolved again at this point, so a component that vanished along with an
    // earlier one is skipped instead of destroyed twice.
    for (auto& ref : doomed)
        if (auto* c = ref.Get()) Platform::Engine::Instance().DestroyNow(c);
}

namespace {

// Builds the copy under a sleeping holder so its behaviours never wake before they are stripped, then places it.
template <class MakeCopy>
Platform::SceneObject* PlaceStrippedCopy(Platform::SceneObject& item, float scale, MakeCopy makeCopy) {
    Platform::SceneObject* sprite = item.FindChild("Sprite");
    // Checked before the holder exists, so leaving early creates nothing that would need
    // destroying.
    if (!sprite) return nullptr;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* holder = engine.CreateObject("PrettyPictureHolder");
    holder->SetActive(false);
    Platform::SceneObject* copy = makeCopy(engine, holder);
    StripAllGameScripts(*copy);
    for (auto* touch : copy->GetComponentsInChildren<Platform::TouchItem>(true)) engine.DestroyNow(touch);
    // Sets only the copy's own flag, which makes a copy of a hidden source visible. It still
    // sleeps under the inactive holder until the next line moves it.
    copy->SetActive(true);
    copy->SetParent(sprite, false);
    // Must follow the move to the new parent, or the copy would be destroyed together with its
    // holder.
    engine.DestroyNow(holder);
    Platform::SceneNode& node = copy->Node();
    node.SetLocalPosition(Platform::Vec3(0, 0, -1));
    node.SetLocalRotationZ(0);
    // Only x and y take the given scale; z stays as the copy had it.
    node.SetLocalScale(Platform::Vec3(scale, scale, node.LocalScale().z));
    return copy;
}

}  // namespace

Platform::SceneObject* SetPrettyPicture(Platform::SceneObject& item, const Platform::ObjectTemplate* templ,
                                        float scale) {
    if (!templ || !*templ) return nullptr;
    return PlaceStrippedCopy(item, scale, [templ](Platform::Engine& engine, Platform::SceneObject* holder) {
        return engine.Instantiate(*templ, holder);
    });
}

Platform::SceneObject* SetPrettyPicture(Platform::SceneObject& item, const Platform::SceneObject& source, float scale) {
    return PlaceStrippedCopy(item, scale, [&source](Platform::Engine& engine, Platform::SceneObject* holder) {
        return engine.InstantiateCopy(source, holder);
    });
}

}  // namespace Quorvane::Match3::UI
