#pragma once

#include <string>

// How a file stands towards being replaced by a rename, as far as the system lets a program see.
enum class FileUse {
    Missing,            // no file of that name: a rename makes it
    Free,               // a plain file that no program holds open for reading or writing
    Refused,            // a folder, or read-only: a write into it must fail
    Linked,             // other names lead to its bytes: a symbolic link, or one of several hard links
    SharedForDeleting,  // held open by a program that lets others write and delete it
    SharedForWriting,   // held open by a program that lets others write it, but not delete it
    Exclusive,          // held open by a program that lets nobody write it
    Unclear,            // none of these could be told (no right to delete it, say)
};

// How the file `name` in `folder` stands now.
FileUse UseOf(const std::string& folder, const std::string& name);
