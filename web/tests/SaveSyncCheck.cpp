// Run under node by scripts/web --test: in the browser build every save and every removal in the
// data folder asks the page to write the folder back to the browser's storage, and a save that
// failed does not; and the data folder lock follows the page's answer. Exit status 0 when all
// of that holds; one line per check.
#include <cstdio>
#include <filesystem>
#include <string>

#include <emscripten.h>

#include "engine/io/DataFolderLock.h"
#include "engine/io/Files.h"

namespace {

int syncs() { return EM_ASM_INT({ return Module.syncs; }); }

int failures = 0;
void check(bool ok, const char* what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

} // namespace

int main() {
    // The page's hook, counted.
    EM_ASM({ Module.syncs = 0; Module.syncData = function() { Module.syncs++; }; });
    std::filesystem::create_directories("/data");
    std::string error;

    check(zw::writeFileAtomic("/data/player.rec", std::string("first"), &error) && syncs() == 1,
          "a save asks for one write-back");
    check(zw::writeFileAtomic("/data/player.rec", std::string("second"), &error) && syncs() == 2,
          "the next save asks again");

    zw::setWriteFailureForTesting(2);
    const bool failed = !zw::writeFileAtomic("/data/player.rec", std::string("third"), &error);
    check(failed && syncs() == 2, "a save that failed asks for nothing");

    check(zw::removeFile("/data/player.rec", &error) && syncs() == 3, "a removal asks for a write-back");
    const bool removedAgain = zw::removeFile("/data/player.rec", &error);
    // After two saves over each other, so a replaced file left behind would show here.
    check(!removedAgain && !zw::fileExists("/data/player.rec") && syncs() == 3,
          "a removed save is gone, and removing nothing asks for nothing");

    // The page asks the browser whether another tab holds the data folder; the game reads its answer.
    zw::DataFolderLock lock;
    check(lock.take("/data") == zw::DataFolderLock::Outcome::Held, "a tab the page gave the data folder holds it");
    EM_ASM({ Module.dataHeldElsewhere = true; });
    check(lock.take("/data") == zw::DataFolderLock::Outcome::HeldElsewhere && !lock.held(),
          "a tab whose page found it held elsewhere does not");
    return failures == 0 ? 0 : 1;
}
