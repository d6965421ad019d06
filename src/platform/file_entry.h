#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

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

// Opens the file or folder that is there, sharing everything: the program never keeps another
// program out of a file it looks at or writes through (the host's own saves above all).
FileHandle OpenShared(const std::string& path, DWORD access, DWORD flags = FILE_ATTRIBUTE_NORMAL);

// The size of the file at the path; nothing when it cannot be read (it is gone, say).
std::optional<ULONGLONG> FileSize(const std::string& path);

// The room left on the folder's disk: the larger of the caller's figure and the volume's, as an
// elevated setup also writes into the reserve that the caller's figure leaves out (Linux's reserve
// for root, under Wine). Where a quota makes the larger figure too high, the writes report it.
ULONGLONG FreeBytes(const std::string& folder);

} // namespace platform
