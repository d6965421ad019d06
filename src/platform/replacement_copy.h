#pragma once

#include "platform/unique_handle.h"

#include <string>

// The file that takes another file's place whole: made beside it under one fixed name, the file's
// name followed by ".instplug.tmp". Only the holder of the file's lock (FileLock) makes one, so a
// file already under that name was left by a run that was cut short: it is removed first. The copy
// is removed when the object goes, unless it has taken the file's place.
class ReplacementCopy {
public:
    // Makes it, empty. Made() is false where the folder takes no new file or the name is too long.
    explicit ReplacementCopy(const std::string& path);
    ~ReplacementCopy();
    ReplacementCopy(const ReplacementCopy&) = delete;
    ReplacementCopy& operator=(const ReplacementCopy&) = delete;

    bool Made() const noexcept { return made_; }
    const std::string& Path() const noexcept { return path_; }

    // Writes the bytes into it; false when they did not all reach it (a full disk), or it is gone.
    bool Write(const std::string& bytes) const;
    // Whether it holds exactly these bytes.
    bool Holds(const std::string& bytes) const;
    // Puts what it holds on the disk.
    bool Flush() const;
    // Takes on the file's creation time, and its attributes too if asked, which the system's replace
    // would keep and a rename would not.
    bool CarryOver(bool attributesToo) const;
    // Takes the file's place in one rename (fileExists: there is a file to replace). False, with
    // nothing changed, when the rename fails.
    bool TakePlace(bool fileExists);

private:
    std::string target_;
    std::string path_;
    bool made_ = false;
    bool tookPlace_ = false;
};
