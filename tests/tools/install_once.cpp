// Runs the install command once, as the setup program's Install button does, from wherever this
// program lies: the plugin files are taken from beside it. Prints what the window would show, one
// line each, and an error that escapes the command as "error: <message>".
// Usage: install_once <host program path>
#include "install/install_command.h"
#include "platform/errors.h"
#include "recording_window.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    RecordingWindow window(argv[1]);
    int exitCode = 0;
    try {
        install::RunInstallCommand(window);
    } catch (const Exception& error) {
        window.events.push_back("error: " + error.Message());
        exitCode = 1;
    }
    for (const std::string& event : window.events) std::printf("%s\n", event.c_str());
    return exitCode;
}
