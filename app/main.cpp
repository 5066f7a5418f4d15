// Entry point of the mirelock executable: reads the command line and runs the app.
#include <iostream>

#include "app/lib/CommandLine.h"
#include "app/lib/Demo.h"
#include "app/lib/DesktopDemo.h"
#include "platform/fs/FileSystem.h"
#include "platform/sdl/DesktopBackend.h"

int main(int argc, char** argv) {
    const Mirelock::CommandLineOptions options = Mirelock::ParseCommandLine(argc, argv);
    if (!options.Ok()) {
        for (const auto& e : options.errors) std::cerr << "mirelock: " << e << '\n';
        std::cerr << Mirelock::UsageText("mirelock");
        return 2;
    }
    if (options.help) {
        std::cout << Mirelock::UsageText("mirelock");
        return 0;
    }
    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);

    // A window when a display exists; headless runs print the loop demo as text.
    const bool window = !options.headless && Platform::DisplayAvailable();
    if (window || !options.screenshot.empty()) {
        Mirelock::DesktopDemoOptions d;
        d.forceHeadless = options.headless;
        d.screenshotPath = options.screenshot;
        d.seed = options.seed.value_or(0);
        return Mirelock::RunDesktopDemo(d);
    }
    Mirelock::DemoOptions demo;
    demo.seed = options.seed.value_or(0);
    return Mirelock::RunPlatformDemo(demo);
}
