/*
 * Keeps one process-wide pointer to the current enemy line; a later registration replaces the
 * earlier one, and null clears it.
 */
#include "engine/core/ILineEnemies.h"

namespace Quorvane::Match3 {

namespace {
ILineEnemies*& Registered() {
    static ILineEnemies* registered = nullptr;
    return registered;
}
}  // namespace

ILineEnemies* LineEnemies() {
    return Registered();
}

void RegisterLineEnemies(ILineEnemies* enemies) {
    Registered() = enemies;
}

}  // namespace Quorvane::Match3
