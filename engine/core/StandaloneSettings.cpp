/*
 * Loads the developer settings from disk, with Read signalling failure by a null pointer instead
 * of an exception and ReadOrDefaults turning that null into the built-in record.
 */
#include "engine/core/StandaloneSettings.h"

#include <exception>

#include "engine/core/M3FileUtils.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

std::shared_ptr<StandaloneSettings> StandaloneSettings::Read() {
    try {
        if (auto record = FileUtils_M3Core::LoadAndDeserialize<StandaloneSettings>(FileName))
            return std::make_shared<StandaloneSettings>(std::move(*record));
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string(FileName) + ": " + e.what());
    }
    // Reached with no record loaded or after the catch.
    return nullptr;
}

std::shared_ptr<StandaloneSettings> StandaloneSettings::ReadOrDefaults() {
    if (auto read = Read()) return read;
    return std::make_shared<StandaloneSettings>(Defaults());
}

}  // namespace Quorvane::Match3
