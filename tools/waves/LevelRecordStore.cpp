/*
 * Serializes level and property records to JSON and writes them as files under the resources
 * folder; both SaveAt overloads go through one helper that logs a failed write. The level count
 * comes from probing the resource store for consecutive level numbers, so a new level has to be
 * saved before it can be counted.
 */
#include "tools/waves/LevelRecordStore.h"

#include "game/shell/FileUtils.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"

namespace Mirelock::UI::VeskLevel {

namespace {

bool WriteResource(const std::string& resource, const std::string& text) {
    const std::string file = LevelRecordStore::FileOf(resource);
    if (Platform::FileSystem::WriteAllText(file, text)) return true;
    Platform::Log::Error("could not write " + file);
    return false;
}

}  // namespace

std::string LevelRecordStore::FileOf(const std::string& resource) {
    return Platform::FileSystem::Combine(Platform::ResourceStore::ResourcesFolder(), resource + ".json");
}

// A negative index keeps its sign: map -1 gives "LevelsProps/map--1/props".
std::string LevelRecordStore::PropsResource(int mapIndex) {
    return "LevelsProps/map-" + std::to_string(mapIndex) + "/props";
}

bool LevelRecordStore::SaveAt(const App::Json::LevelJson& level, const App::Json::VeskKnightLocation& location) {
    return WriteResource(location.ToLevelPath(), App::Utils::FileUtils::Serialize(level));
}

bool LevelRecordStore::SaveAt(const VeskStory::LevelPropsListJson& props, int mapIndex) {
    return WriteResource(PropsResource(mapIndex), App::Utils::FileUtils::Serialize(props));
}

int LevelRecordStore::UpdateLevelsCount(int mapIndex) {
    VeskStory::VeskStoryNode* story = App::Node::Nodes::Story();
    // Without a story node there is no stored count to start from, so zero is returned and nothing
    // is written.
    if (!story) return 0;
    VeskStory::LevelPropsListJson props = story->GetPropsList(mapIndex);
    int count = props.levelsCount;
    // Probing stops at the first gap: with a stored count of 12 and levels 13, 14 and 16 present,
    // the result is 14. The count never shrinks here, as numbers up to the stored one are not
    // checked.
    while (Platform::ResourceStore::Exists(
        App::Json::VeskKnightLocation::FromLevelNumber(count + 1, mapIndex).ToLevelPath()))
        ++count;
    if (count != props.levelsCount) {
        props.levelsCount = count;
        // The grown count is returned whether or not this write succeeds.
        SaveAt(props, mapIndex);
    }
    return count;
}

}  // namespace Mirelock::UI::VeskLevel
