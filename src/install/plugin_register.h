#pragma once

#include <string>

// The host's plugin register, plugins.ini in the host folder. Where the host folder is empty or
// only a drive, the path still leads the profile functions to the current folder, not to the
// Windows folder.
std::string RegisterPath(const std::string& hostFolder);

// Records the plugin in the first slot (1 to 1000) of section "plugins" whose _exe key is empty
// or equals pluginTargetPath, writing its _name, _exe and _type keys. Raises Exception
// "Unable to write to <register>" on a failed write, and "No free plugin slot in <register>"
// when every slot belongs to another plugin. The register is replaced whole or not at all: after
// an error, or a kill at any moment, it is as it was before.
void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath);
