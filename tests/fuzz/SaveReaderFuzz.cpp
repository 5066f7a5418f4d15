// libFuzzer target of the save reader: any bytes as "save.json" either read as a document (repaired and reported)
// or are refused with an exception the game catches; never a crash, a hang or a sanitizer report. Seed corpus:
// tests/fuzz/corpus/save. Built with the other fuzz targets (clang, -fsanitize=fuzzer).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "game/shell/Persistence.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Platform::Log::SetSink([](const Platform::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto save = Mirelock::App::Json::Persistence::ReadSaveText(text, "save.json");
        (void)save;
    } catch (const std::exception&) {
        // Refused: Persistence keeps such a file aside and starts a new player.
    }
    return 0;
}
