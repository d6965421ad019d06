#include "plugin_file.h"

#include "platform/file_entry.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <optional>
#include <vector>

using replace::Replaced;
using replace::Replacement;
using replace::ReplacementCopy;

namespace install {

namespace {

Replaced CopyInPlace(const std::string& source, const std::string& target, const Replaced& row)
{
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        return {Replaced::How::Failed, Replaced::Why::WriteFailed, GetLastError()};
    // On the disk before the register names it. A file that took the copy but cannot be opened
    // to be flushed is still copied, as CopyFileA alone would leave it.
    const platform::FileHandle file = platform::OpenShared(target, GENERIC_WRITE);
    if (file) FlushFileBuffers(file.Get());
    return row;
}

// No room beside the earlier copy: CopyFileA over it frees its room first, and cuts the new file
// short where that is not enough.
Replaced NoRoomBeside(ULONGLONG free, ULONGLONG size, const std::string& target)
{
    if (free + platform::FileSize(target).value_or(0) >= size)
        return {Replaced::How::InPlace, Replaced::Why::NoRoomForCopy};
    return {Replaced::How::Failed, Replaced::Why::NoRoom, ERROR_DISK_FULL};
}

// The source's bytes streamed into the copy; its attributes too, as CopyFileA gives them, but never
// read-only (from a CD, say), which would refuse the next install.
Replaced FillCopy(ReplacementCopy& copy, const std::string& source, const std::string& folder, const std::string& target)
{
    const platform::FileHandle from = platform::OpenShared(source, GENERIC_READ);
    LARGE_INTEGER size{};
    if (!from || !GetFileSizeEx(from.Get(), &size)) return {Replaced::How::Failed, Replaced::Why::WriteFailed, GetLastError()};
    const ULONGLONG free = platform::FreeBytes(folder);
    const auto bytes = static_cast<ULONGLONG>(size.QuadPart);
    if (free < bytes) return NoRoomBeside(free, bytes, target);
    std::vector<char> buffer(1 << 20);
    for (DWORD read = 1; read != 0;) {
        if (!ReadFile(from.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return {Replaced::How::Failed, Replaced::Why::WriteFailed, GetLastError()};
        if (!copy.Append(buffer.data(), read)) return NoRoomBeside(free, bytes, target);
    }
    if (!copy.SetAttributes(GetFileAttributesA(source.c_str()))) return {Replaced::How::InPlace, Replaced::Why::CopyNotHeld, GetLastError()};
    return {};
}

} // namespace

Replaced CopyPluginFile(const std::string& source, const std::string& targetFolder, const std::string& name,
                        const platform::Pause& pause)
{
    const std::string target = targetFolder + name;
    // A setup run from the plugins folder copies each file onto itself, which CopyFileA refuses.
    if (platform::SameFile(source, target))
        return CopyInPlace(source, target, {Replaced::How::InPlace, Replaced::Why::Linked});
    Replacement steps;
    steps.fill = [&](ReplacementCopy& copy) { return FillCopy(copy, source, targetFolder, target); };
    // Copied anew: whatever the target held meanwhile, the copy takes its place.
    steps.stillAsFilled = [] { return true; };
    steps.writeInPlace = [&](const Replaced& row) { return CopyInPlace(source, target, row); };
    return replace::ReplaceWhole(targetFolder, name, steps, pause);
}

} // namespace install
