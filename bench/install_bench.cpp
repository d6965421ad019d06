// Times the whole install command as the Install button runs it, with a stand-in for the window
// that answers at once. Like InstPlug.exe, this exe takes the plugin files from its own folder,
// so run.sh places it there.
#include "install/install_command.h"
#include "support.h"
#include "recording_window.h"
#include "user_texts.h"

#include <algorithm>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) return Fail("usage: install_bench <host program path>");
    RecordingWindow window(argv[1]);
    try {
        const Stopwatch clock;
        install::RunInstallCommand(window);
        const double ms = clock.ElapsedMs();
        // A run that stopped early would give a flattering figure for work never done.
        const auto& events = window.events;
        if (std::find(events.begin(), events.end(), std::string("message: ") + kInstalledMessage) == events.end()) {
            std::string seen;
            for (const std::string& event : events) seen += event + "; ";
            return Fail("not installed: " + seen);
        }
        PrintFigures(ms);
        return 0;
    } catch (const std::exception& error) {
        return Fail(std::string("install failed: ") + error.what());
    }
}
