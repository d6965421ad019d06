#pragma once

#include <string>

// True when the path names a file called zorvella.exe (letter case aside) that exists, is no
// folder, and can be opened for reading with no sharing and read whole. Never raises.
bool IsHostExecutable(const std::string& hostProgramPath);
