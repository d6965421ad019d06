#pragma once

#include "platform/unique_handle.h"

#include <string>

// A copy of a file, beside it, under a name no other program gives: the file's own name, then
// ".instplug-", this process's id in hex and ".tmp" (plugins.ini.instplug-1F4.tmp). While it
// lies there this process holds a named mutex of the global namespace that says so, made of
// markPrefix and the same id, so another run, of any user, can tell a live copy from one that a
// killed run left. Removed when the object goes, unless it was handed on.
class OwnCopy {
public:
    // Makes it empty; Valid() is false when the folder takes no new file or the copy's path is too
    // long for the A functions.
    OwnCopy(const std::string& folder, const std::string& name, const std::string& markPrefix);
    ~OwnCopy();
    OwnCopy(const OwnCopy&) = delete;
    OwnCopy& operator=(const OwnCopy&) = delete;

    bool Valid() const noexcept { return !path_.empty(); }
    const std::string& Path() const noexcept { return path_; }

    // Fills it with these bytes, dated lastWrite; false when they did not all reach it (the count
    // written or the copy's size falls short).
    bool Write(const std::string& bytes, const FILETIME& lastWrite) const;
    // Its last-write time, or a zero time when it cannot be read.
    FILETIME LastWrite() const;
    bool SetLastWrite(const FILETIME& lastWrite) const;
    // The file is no longer this object's to remove (it was renamed into another's place).
    void HandOn() noexcept { path_.clear(); }

    // Removes the copies of the file that runs killed before they could left behind: only names
    // this class gives, and only those whose maker's mark is gone.
    static void RemoveLeftOvers(const std::string& folder, const std::string& name, const std::string& markPrefix);

private:
    std::string path_;
    KernelHandle mark_;
};
