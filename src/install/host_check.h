#pragma once

#include "platform/pause.h"

#include <string>

// True when the path names a file called zorvella.exe (letter case aside) that exists, is no
// folder, and can be opened for reading with no sharing and read whole. Never raises. A file
// another program holds unshared is tried again for about a second, the pause between tries
// being the caller's (the setup window's keeps it answering).
bool IsHostExecutable(const std::string& hostProgramPath, const platform::Pause& pause = platform::SleepFor);
