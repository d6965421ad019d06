#pragma once

#include "platform/pause.h"

#include <string>

// Copies a plugin file from the setup folder into the plugins folder, replacing an earlier copy
// whole or not at all where it can (ReplaceWhole), and otherwise exactly as CopyFileA over it does.
// Either way the file is on the disk once it returns true, so that the register never names a file
// that a power cut could take back. False where CopyFileA would fail too; the caller reports it.
bool CopyPluginFile(const std::string& source, const std::string& targetFolder, const std::string& name,
                    const Pause& pause);
