#pragma once

#include <string>

// Runs a shell command on the Linux side, in the Unix folder behind a Windows folder (ending in
// '\'), and waits until it is done: Wine starts Unix programs too. For what a Windows program
// cannot make under Wine: symbolic links (Wine's CreateSymbolicLinkA reports success and makes
// nothing) and drive letters ($WINEPREFIX/dosdevices).
// The command's exit code does not come back through Wine: check what it made. It may hold no
// double quote.
void RunOnLinuxSide(const std::string& command, const std::string& folder);
