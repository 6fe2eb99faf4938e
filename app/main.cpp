// zedway: the game's program. A desktop window by default; `--headless` for runs without one;
// `--play` for automated play. The run itself, step by step, is GameRun; its exit statuses are
// listed there.
#include <iostream>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/GameRun.h"
#include "app/ProcessHeap.h"
#include "engine/app/CommandLine.h"

namespace {

using namespace zw;

int startAndRun(const std::vector<std::string>& args) {
    RunOptions options;
    std::string error;
    if (!parseCommandLine(args, options, error)) return problem(kBadInput, error);
    if (options.help) {
        std::cout << usageText();
        return kOk;
    }
    GameRun run(options);
    return run.run();
}

} // namespace

int main(int argc, char** argv) {
    zw::prepareProcessHeap();
    const int status = startAndRun(std::vector<std::string>(argv + 1, argv + argc));
#ifdef __EMSCRIPTEN__
    // Reached in a browser only when the game stopped before its first frame; the page says why.
    EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        status);
#endif
    return status;
}
