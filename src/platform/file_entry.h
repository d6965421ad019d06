#pragma once

#include <windows.h>

#include <optional>
#include <string>

// What the file system holds under a path. The host check looks its file up in the folder's
// listing, the install command asks for the plugins folder's attributes: each as its callers have
// always seen it, so both answers sit here, side by side.

// True when the folder's listing holds an entry of that name that is no folder.
bool IsListedFile(const std::string& path);
// True when the path's attributes can be read and carry the folder flag; a plain file of that
// name, or a failed call, counts as no folder.
bool IsExistingFolder(const std::string& path);

// True when the path leads to the very file that the handle holds open (the same volume and file
// index), not to another file put under that name since.
bool LeadsTo(const std::string& path, HANDLE file);
// True when both paths lead to one file.
bool SameFile(const std::string& path, const std::string& otherPath);

// The size of the file at the path; nothing when it cannot be read (it is gone, say).
std::optional<ULONGLONG> FileSize(const std::string& path);
