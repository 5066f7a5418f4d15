// Entry point of the mirelock executable: everything it does is in RunMirelock.
#include <string>
#include <vector>

#include "app/lib/StandaloneApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Mirelock::RunMirelock(args);
}
