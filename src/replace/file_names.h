#pragma once

#include <windows.h>

#include <string>

namespace replace {

// What a name in a folder stands for, told without following it anywhere. The program runs
// elevated in folders that others may write, so a name it acts on must be what the folder says.

// Whether the error says that something stands under the name already.
bool IsExistsError(DWORD error);

// The file's name as the folder stores it (its letter case may differ from the one asked for);
// empty where the folder lists nothing under it.
std::string StoredName(const std::string& path);

// Whether the open file is the one that the folder lists under storedName and no other name leads
// to it: no reparse point (a link on Windows), no second hard link, and its real path is the
// folder's own followed by that name (Wine shows a Unix symbolic link only that way).
bool LiesUnderItsName(HANDLE file, const std::string& folder, const std::string& storedName);

// Whether nothing stands under the name, not even a link that leads nowhere, which every other
// query under Wine reports as missing: told by making a folder there and removing it at once. Where
// nothing can be made for another reason (the folder takes no new entry), it counts as free.
bool IsFreeName(const std::string& path);

} // namespace replace
