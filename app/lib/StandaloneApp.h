// What the mirelock executable does: opens the standalone level scene and plays it, in a window or headless with
// the bot, and turns the result into the exit code. Owned by the app; main only hands over its arguments.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"

namespace Mirelock {

// The process exit codes of a level run.
enum class RunExit : int {
    Win = 0,
    Error = 1,       // the scene could not be built or the level did not open
    BadInput = 2,    // unknown level, malformed or unknown-key level document, bad options
    OutOfMoves = 3,  // out of moves, out of time, or lost to a piece
    Hang = 4,        // the board did not settle or the bot found nothing to play within the bounds
};

struct AppStreams {
    std::ostream* out = nullptr;  // none: standard output (move lines and the result; byte-identical per seed)
    std::ostream* err = nullptr;  // none: standard error (errors, and the CPU seconds, which vary run to run)
};

// A menu or editor run's start: the options' data folder, warnings and errors only on the console, and the
// options' seed for random numbers and new ids.
void StartQuietRun(const CommandLineOptions& options);

// Plays the level the options name; returns the exit code.
int RunStandaloneApp(const CommandLineOptions& options, AppStreams streams = {});

// The whole program for its arguments (without the program name): rejected arguments (one line each, exit code
// 2), --help, or the level run.
int RunMirelock(const std::vector<std::string>& args, AppStreams streams = {});

}  // namespace Mirelock
