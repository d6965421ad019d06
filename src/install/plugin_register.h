#pragma once

#include <string>

// The host's plugin register, plugins.ini in the host folder. Where the host folder is empty or
// only a drive, the path still leads the profile functions to the current folder, not to the
// Windows folder.
std::string RegisterPath(const std::string& hostFolder);

// Records the plugin in the first slot (1 to 1000) of section "plugins" whose _exe key is empty
// or equals pluginTargetPath, writing its _name, _exe and _type keys. Raises Exception
// "Unable to write to <register>" on a failed write, and "No free plugin slot in <register>"
// when every slot belongs to another plugin.
//
// What it guarantees depends on the path WholeFileUpdate takes:
// - A copy (the normal path): the register is replaced whole or not at all. After an error, or a
//   kill at any moment, it is as it was before, or it holds the whole new slot. What another
//   program wrote into it meanwhile is kept: the step starts again from the register as it is
//   then. Between the last check and the rename another program's write can still be lost; that
//   window is a file comparison and a rename wide.
// - In place (the register is a symbolic link or has several hard links, another program holds it
//   open letting others write, the folder takes no new file, a copy would change its owner or
//   access rules, or it kept changing): exactly what the three profile writes made straight into
//   the register do, no more. A kill or a full disk during a write can leave it cut short there.
//
// Setups of the user's desktop take turns on one register, whichever way its folder is spelled;
// a setup run by another user logged on at the same time does not take turns with them.
void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath);
