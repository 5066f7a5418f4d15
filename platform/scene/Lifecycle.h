// Internal lifecycle steps shared by SceneObject, Scene and Engine. Not for game code.
#pragma once

namespace Platform {

class SceneComponent;
class SceneObject;

class Lifecycle {
public:
    static void Wake(SceneComponent& c);
    static void Enable(SceneComponent& c);
    static void Disable(SceneComponent& c);
    // The object just became active in the hierarchy: wake and enable everything below.
    static void ActivateTree(SceneObject& o);
    // The object just stopped being active in the hierarchy: disable everything below, stop routines.
    static void DeactivateTree(SceneObject& o);
    // The object stopped being active while its hierarchy already read inactive (inside a parent's own
    // deactivation, whose components' OnDisable moves or turns off a child): disable whatever below is still live.
    static void DisableLiveTree(SceneObject& o);
    // Synchronous destruction; the memory is released at the end of the frame.
    static void DestroyObjectNow(SceneObject& o);
    static void DestroyComponentNow(SceneComponent& c);
    // Frees what DestroyObjectNow detached; called when no callback can still be running on it.
    static void ReleaseGraveyard();

private:
    static void CallOnDestroy(SceneObject& o);
    static void MarkTreeDead(SceneObject& o);
};
}  // namespace Platform
