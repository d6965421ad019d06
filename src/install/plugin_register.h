#pragma once

#include "platform/pause.h"

#include <string>

// The host's plugin register, a file of a fixed name (kRegisterFile) in the host folder. Where the host folder is empty or
// only a drive, the path still leads the profile functions to the current folder, not to the
// Windows folder.
std::string RegisterPath(const std::string& hostFolder);

// Records the plugin in the first slot (1 to 1000) of section "plugins" whose _exe key is empty
// or equals pluginTargetPath, writing its _name, _exe and _type keys. Raises Exception with
// UnableToWriteMessage(register) when the register cannot be written, and with
// NoFreeSlotMessage(register) when every slot belongs to another plugin (the register is then
// unchanged).
//
// What it guarantees (ReplaceWhole decides the path, case by case):
// - Where a copy can serve (a plain register, or none yet): the register is replaced whole or not
//   at all. Killed at any moment, or failing, it leaves the register as it was or as it was plus
//   the whole slot. A disk with too little room for the copy to be rewritten ends it with the
//   write error, the register unchanged. What another program saved into the register before the
//   rename is kept (the step reads the register again once, then writes in place); a save made
//   between the last comparison and the rename, a moment, is not.
// - Otherwise (a link, a holder that keeps the register open, access rules that a new file would
//   not carry, a folder that takes no new file, a register that keeps changing): exactly what the
//   three profile writes made straight into the register do, no more. A kill or a full disk during
//   one of them can leave the register cut short there.
// - Setups take turns on a register through a lock file beside it (its name and ".lock"), which every
//   setup sees: of any user, elevated or not, on this machine or another one sharing the folder
//   (under Wine, only setups of one Unix user). The host and other programs take no such lock:
//   against them only the comparison before the rename guards.
// While it waits for another setup (at most 30 s) or for a program that holds the register for a
// moment, it lets the time pass through `pause`.
void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath,
                    const Pause& pause = SleepFor);
