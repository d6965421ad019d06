#pragma once

#include "platform/pause.h"
#include "replace/file_replace.h"

#include <string>

namespace install {

// Copies a plugin file from the setup folder into the plugins folder, replacing an earlier copy
// whole or not at all where it can (ReplaceWhole), and otherwise exactly as CopyFileA over it does;
// yields how. Either way the file is on the disk once it did not fail, so that the register never
// names a file that a power cut could take back. Failed where CopyFileA would fail too (the caller
// reports it), and where the file fits on the disk neither beside nor in place of the earlier
// copy, which is then left whole.
replace::Replaced CopyPluginFile(const std::string& source, const std::string& targetFolder, const std::string& name,
                                 const platform::Pause& pause);

} // namespace install
