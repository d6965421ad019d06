#pragma once

#include "setup_window_services.h"

#include <string>

namespace install {

// The folder of the running setup program, where the plugin files lie.
std::string SetupFolder();

// Checks the host program path in the window, creates the host's plugins folder, copies the
// plugin files into it and records the plugin in the host's register, reporting each outcome
// in the window's message dialog. A folder that cannot be created (EInOutError) and a register
// that cannot be written (Exception) leave as errors, with cursor and button restored.
void RunInstallCommand(SetupWindowServices& window);

} // namespace install
