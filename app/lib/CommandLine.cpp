#include "app/lib/CommandLine.h"

#include <charconv>
#include <string_view>

namespace Mirelock {
namespace {

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        // The value of an option that takes one: inline, else the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            o.errors.push_back(std::string(name) + " needs a value");
            return std::nullopt;
        };

        if (name == "--headless" && !inlineValue) {
            o.headless = true;
        } else if ((name == "--help" || name == "-h") && !inlineValue) {
            o.help = true;
        } else if (name == "--data-dir") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--data-dir needs a folder");
                else
                    o.dataDir = *v;
            }
        } else if (name == "--seed") {
            if (auto v = value()) {
                if (auto seed = ParseSeed(*v))
                    o.seed = *seed;
                else
                    o.errors.push_back("--seed needs a whole number from 0 to 4294967295, not '" + *v + "'");
            }
        } else if (name == "--screenshot") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--screenshot needs a file name");
                else
                    o.screenshot = *v;
            }
        } else {
            o.errors.push_back("unknown argument '" + std::string(arg) + "'");
        }
    }
    return o;
}

CommandLineOptions ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "  --headless        run without a window: simulated time, text output\n"
           "  --data-dir DIR    keep saves and settings in DIR\n"
           "  --seed N          seed the game's random generator\n"
           "  --screenshot FILE render the first frames to a PNG file and exit (no display needed)\n"
           "  --help            show this text\n";
}

}  // namespace Mirelock
