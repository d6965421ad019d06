#pragma once

#include <string>

// A file of this process's own in a given folder, under a name no other file there has: the
// prefix, up to four hex digits and ".tmp". Removed when the object goes, unless it was handed on.
class TempFile {
public:
    // Makes it empty; Valid() is false when the folder takes no new file.
    TempFile(const std::string& folder, const std::string& prefix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Valid() const noexcept { return !path_.empty(); }
    const std::string& Path() const noexcept { return path_; }

    // The file is no longer this object's to remove (it was renamed into another's place).
    void HandOn() noexcept { path_.clear(); }
    void Remove() noexcept;

    // Removes the files of that prefix that earlier runs, killed before they could, left behind.
    static void RemoveLeftOvers(const std::string& folder, const std::string& prefix);

private:
    std::string path_;
};
