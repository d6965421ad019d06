#pragma once

#include <string>

// How a file stands towards being replaced by a rename, as far as a program can tell without
// keeping any other program from opening it, even for a moment.
enum class FileUse {
    Missing,    // no file of that name: a rename makes it
    Writable,   // a plain file that others let this program write (a rename may still be refused)
    Refused,    // a folder, or read-only: a write into it must fail
    Linked,     // other names lead to its bytes: a symbolic link, or one of several hard links
    Exclusive,  // held open by a program that lets nobody write it
    Unclear,    // none of these could be told (no right to write it, say)
};

// How the file `name` in `folder` stands now.
FileUse UseOf(const std::string& folder, const std::string& name);
