// Takes the turn on a host's register, as another setup in the middle of its register step does,
// and keeps it until its standard input ends. Prints "turn" once it has it.
// Usage: hold_turn <host program path>
#include "install/path_parts.h"
#include "install/plugin_register.h"
#include "replace/file_lock.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const replace::FileLock turn(install::RegisterPath(install::FolderPart(argv[1])), 30000, platform::SleepFor);
    if (turn.GetState() != replace::FileLock::State::Held) return 1;
    std::puts("turn");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
