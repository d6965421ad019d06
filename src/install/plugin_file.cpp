#include "plugin_file.h"

#include "platform/file_entry.h"
#include "platform/unique_handle.h"
#include "platform/whole_file_replace.h"

#include <windows.h>

#include <optional>

namespace {

// The file copied anew, byte for byte, by the system's own copy.
class FileCopy : public NewContent {
public:
    explicit FileCopy(std::string source) : source_(std::move(source)) {}

    bool ChangesTheFile() const override { return false; }
    // A disk with room for the copy in place but not beside it fails here: the copy is then made
    // in place, as CopyFileA over the file makes it.
    bool WriteInto(const std::string& copyPath) override
    {
        return CopyFileA(source_.c_str(), copyPath.c_str(), FALSE) != 0;
    }
    // CopyFileA reports a copy it could not finish; this only sees one that somebody cut or removed.
    bool IsWhole(const std::string& copyPath) const override
    {
        const std::optional<ULONGLONG> size = FileSize(copyPath);
        return size && size == FileSize(source_);
    }
    bool WriteInPlace(const std::string& path) override
    {
        if (!CopyFileA(source_.c_str(), path.c_str(), FALSE)) return false;
        // On the disk before the register names it. A file that took the copy but cannot be opened
        // to be flushed is still copied, as CopyFileA alone would leave it.
        const FileHandle file = OpenShared(path, GENERIC_WRITE);
        if (file) FlushFileBuffers(file.Get());
        return true;
    }

private:
    std::string source_;
};

} // namespace

bool CopyPluginFile(const std::string& source, const std::string& targetFolder, const std::string& name,
                    const Pause& pause)
{
    FileCopy copy(source);
    // A setup run from the plugins folder copies each file onto itself, which CopyFileA refuses.
    if (SameFile(source, targetFolder + name)) return copy.WriteInPlace(targetFolder + name);
    return ReplaceWhole(targetFolder, name, copy, pause);
}
