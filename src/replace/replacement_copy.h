#pragma once

#include "platform/unique_handle.h"

#include <string>

namespace replace {

// The file that takes another file's place whole: made beside it (CREATE_NEW) under the first of
// the program's own names that it can take, "<name>.instplug.tmp", "<name>.instplug2.tmp", ...
// Only the holder of the file's lock (FileLock) makes one, so a plain file found under such a name
// was left by a run that was cut short: it is removed, read-only or not. Anything else there (a
// folder, a link) is passed by and never followed. The copy is held open, letting others read and
// write it but keeping out any program that would let nobody write (a scanner), from its making
// until it takes the file's place; otherwise it is removed when the object goes.
class ReplacementCopy {
public:
    enum class Placed { Done, CopyHeld, CopyGone, TargetHeld };

    explicit ReplacementCopy(const std::string& path);
    ~ReplacementCopy();
    ReplacementCopy(const ReplacementCopy&) = delete;
    ReplacementCopy& operator=(const ReplacementCopy&) = delete;

    // False where the folder takes no new file or the name is too long; Error() then tells why.
    bool Made() const noexcept { return file_.Valid(); }
    unsigned long Error() const noexcept { return error_; }
    const std::string& Path() const noexcept { return path_; }

    // Writes the bytes after what it holds; false when they did not all reach it (a full disk).
    bool Append(const char* bytes, DWORD size);
    // Whether it holds exactly these bytes.
    bool Holds(const std::string& bytes) const;
    // Gives it these attributes (read-only aside).
    bool SetAttributes(DWORD attributes);
    // Gives it this last-write time, as CopyFileA gives a copy its source's.
    bool SetWriteTime(const FILETIME& time);
    // Whether its name still leads to it: a cleaner may have removed it, and a write by name then
    // made another file there.
    bool StillThere() const;
    // Puts what it holds on the disk.
    bool Flush();
    // Takes the place of `target` in one rename (replacing it where it exists). Refused, it tells
    // what kept the rename from happening: a program that holds the copy, or a file new under the
    // target's name, for a moment (a scanner); the copy's removal; or a program that keeps the
    // target open.
    Placed TakePlace(const std::string& target, bool replacing);

private:
    std::string path_;
    platform::FileHandle file_;
    unsigned long error_ = 0;
    bool placed_ = false;
};

} // namespace replace
