/*
 * Keeps one process-wide registry of components with a non-empty path, where a later component on
 * an object of the same name replaces the earlier one.
 */
#include "engine/goals_ui/LazySingleton.h"

namespace Quorvane::Match3::UI2018 {

Platform::OrderedMap<std::string, Platform::Ref<MonoAchetype>>& MonoAchetype::CachedInstances() {
    static Platform::OrderedMap<std::string, Platform::Ref<MonoAchetype>> instances;
    return instances;
}

void MonoAchetype::CacheInstance() {
    if (Path.empty()) return;
    CachedInstances().insert_or_assign(Object().Name(), Platform::Ref<MonoAchetype>(this));
}

}  // namespace Quorvane::Match3::UI2018
