#pragma once

namespace platform {

// Closes the ways a planted DLL or a corrupted heap could take over the process. Call it first,
// before any window exists, so that nothing loaded later is looked for beside the program.
// Returns whether the DLL search is now limited to System32; where it is not (Windows 7 without
// update KB2533623) the program still runs, with the other defences in place.
bool ApplyProcessDefences() noexcept;

} // namespace platform
