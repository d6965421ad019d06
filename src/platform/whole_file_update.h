#pragma once

#include "platform/named_mutex.h"
#include "platform/temp_file.h"

#include <optional>
#include <string>

// Changes a file as a whole or not at all. The changes go to a copy beside it, which takes the
// file's place in one rename once it is complete and on disk, so another program, a crash or a
// full disk finds the old file or the new one, never a part of either. Updates of one file by
// several processes take turns, from the copy to the rename.
//
// Where the folder takes no new file, or a copy would not carry the file's owner and access rules,
// the changes go to the file itself (WorkPath() is the file), as they would with no copy.
class WholeFileUpdate {
public:
    // Waits its turn, checks that the file may be written (a read-only one may not; one that
    // another program holds is tried again for about half a second), and copies it. A missing file
    // starts as an empty copy. Raises Exception "Unable to write to <folder><name>" when the file
    // cannot be written.
    WholeFileUpdate(const std::string& folder, const std::string& name);
    WholeFileUpdate(const WholeFileUpdate&) = delete;
    WholeFileUpdate& operator=(const WholeFileUpdate&) = delete;

    const std::string& Path() const noexcept { return path_; }
    // Where the changes are to be made.
    const std::string& WorkPath() const noexcept { return copy_ ? copy_->Path() : path_; }
    bool InPlace() const noexcept { return !copy_; }

    // Puts the changed copy in the file's place, with the file's attributes, flushed to disk
    // first. Retries for about half a second while another program holds the file, then raises
    // the write error. Nothing to do when the changes were made in place.
    void Commit();

    // The write error for this file: "Unable to write to <path>".
    [[noreturn]] void Fail() const;

private:
    void CheckWritable() const;
    void MakeCopy(const std::string& folder);

    std::string path_;
    ScopedNamedMutex turn_;
    // The file's attributes as the turn came, INVALID_FILE_ATTRIBUTES when it is missing.
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    std::optional<TempFile> copy_;
};
