#pragma once

#include "platform/pause.h"
#include "replace/file_replace.h"

#include <string>

namespace install {

// The host's plugin register, a file of a fixed name (kRegisterFile) in the host folder. Where the
// host folder is empty or only a drive, the path still leads the profile functions to the current
// folder, not to the Windows folder.
std::string RegisterPath(const std::string& hostFolder);

// Records the plugin in the first slot (1 to 1000) of the register's section whose _exe key is
// empty or equals pluginTargetPath, writing its _name, _exe and _type keys through the profile
// functions, and yields how (ReplaceWhole): in a copy renamed over the register, or in place.
// Raises Exception with NoFreeSlotMessage(register) when every slot belongs to another plugin (the
// register is then unchanged). While it waits for another setup (at most 30 s) or for a program
// that holds the register for a moment, it lets the time pass through `pause`.
replace::Replaced RecordPlugin(const std::string& hostFolder, const std::string& pluginTargetPath,
                               const platform::Pause& pause = platform::SleepFor);

} // namespace install

// RecordPlugin, raising EWriteError with UnableToWriteMessage(register) where it failed.
void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath,
                    const platform::Pause& pause = platform::SleepFor);
