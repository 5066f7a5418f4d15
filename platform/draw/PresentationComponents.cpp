/*
 * Runs one fixed list of ComponentRegistry calls on the first call and does nothing on later ones.
 * The list is kept by hand: a new component type that templates should create by name needs a line
 * of its own here.
 */
#include "platform/draw/PresentationComponents.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/SoundSource.h"
#include "platform/draw/LineDrawer.h"
#include "platform/draw/MaskRect.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/draw/TrailView.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/CameraAnchor.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/SpriteCamera.h"
#include "platform/ui/TextInputField.h"

namespace Platform {

void RegisterPresentationComponents() {
    // The initialiser of a local static runs once, even if several threads make the first call
    // together, and the others wait until the list is complete. The bool exists only to give that
    // initialiser something to set.
    static const bool done = [] {
        ComponentRegistry::RegisterPrepared<SpriteView>();
        ComponentRegistry::Register<SpriteDrawer>();
        ComponentRegistry::Register<TextSprite>();
        ComponentRegistry::Register<TextLabel>();
        ComponentRegistry::Register<SpriteClipMask>();
        ComponentRegistry::Register<MaskRect>();
        ComponentRegistry::Register<ParticleEffect>();
        ComponentRegistry::Register<TrailView>();
        ComponentRegistry::Register<LineDrawer>();
        ComponentRegistry::Register<ScrollArea>();
        ComponentRegistry::Register<LayoutBox>();
        ComponentRegistry::Register<TextInputField>();
        ComponentRegistry::Register<SpriteCamera>();
        ComponentRegistry::Register<CameraAnchor>();
        ComponentRegistry::Register<SoundSource>();
        ComponentRegistry::Register<AnimationPlayer>();
        return true;
    }();
    (void)done;
}

}  // namespace Platform
