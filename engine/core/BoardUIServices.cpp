/*
 * Holds one process-wide, non-owning pointer to the board UI; it starts null, so callers must test
 * it before use.
 */
#include "engine/core/BoardUIServices.h"

namespace Quorvane::Match3 {

namespace {
IBoardUIServices*& Registered() {
    static IBoardUIServices* registered = nullptr;
    return registered;
}
}  // namespace

IBoardUIServices* BoardUIServices() {
    return Registered();
}

void RegisterBoardUIServices(IBoardUIServices* services) {
    Registered() = services;
}

}  // namespace Quorvane::Match3
