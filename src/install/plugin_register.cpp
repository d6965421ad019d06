#include "plugin_register.h"

#include "platform/errors.h"
#include "platform/file_entry.h"
#include "platform/ini_file.h"
#include "user_texts.h"

#include <array>
#include <optional>

using replace::Replaced;
using replace::Replacement;
using replace::ReplacementCopy;

namespace install {

namespace {

constexpr int kSlotCount = 1000;
constexpr std::array<const char*, 3> kSlotKeySuffixes = {"_name", "_exe", "_type"};
// Each profile write rewrites the whole file, and may grow it by the slot's keys and line ends.
constexpr ULONGLONG kRoomForTheKeys = 4 * 1024;

// The register's folder: where the host folder is empty or only a drive, ".\" keeps a name with
// no '\' from being looked for in the Windows folder, and leads to the current folder (of the
// drive), where the plugins folder is made as well.
std::string RegisterFolder(const std::string& hostFolder)
{
    if (hostFolder.empty() || hostFolder.back() == ':') return hostFolder + ".\\";
    return hostFolder;
}

std::string SlotKey(int slot, const char* suffix)
{
    return "plugin" + std::to_string(slot) + suffix;
}

// The slot search, through the profile functions on the file at path, which holds the register's bytes.
int FindSlot(const std::string& path, const std::string& pluginTargetPath, const std::string& registerPath)
{
    const TIniFile file(path);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string exe = file.ReadString(kRegisterSection, SlotKey(slot, "_exe"), "");
        if (exe.empty() || exe == pluginTargetPath) return slot;
    }
    // Reporting success here would tell the user the plugin is installed when the host will never
    // list it.
    throw Exception(NoFreeSlotMessage(registerPath));
}

bool WriteSlot(const std::string& path, int slot, const std::string& pluginTargetPath)
{
    TIniFile file(path);
    const std::array<std::string, 3> values = {kPluginName, pluginTargetPath, kPluginType};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!file.WriteString(kRegisterSection, SlotKey(slot, kSlotKeySuffixes[i]), values[i])) return false;
    return true;
}

// The register's bytes and last-write time, read through one handle at one moment; or the fact
// that there was no register.
struct Snapshot {
    bool exists = false;
    std::string bytes;
    FILETIME lastWrite{};
    DWORD attributes = 0;

    // Nothing when the file is there but cannot be read whole: most likely another program is
    // writing it just now.
    static std::optional<Snapshot> Read(const std::string& path)
    {
        Snapshot read;
        const platform::FileHandle file = platform::OpenShared(path, GENERIC_READ);
        if (!file) return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional(read) : std::nullopt;
        BY_HANDLE_FILE_INFORMATION info;
        // 4 GiB and more is no register; reading it would only exhaust the memory.
        if (!GetFileInformationByHandle(file.Get(), &info) || info.nFileSizeHigh != 0) return std::nullopt;
        read.bytes.resize(info.nFileSizeLow);
        DWORD done = 0;
        if (!ReadFile(file.Get(), read.bytes.data(), info.nFileSizeLow, &done, nullptr) || done != info.nFileSizeLow)
            return std::nullopt;
        read.exists = true;
        read.lastWrite = info.ftLastWriteTime;
        read.attributes = info.dwFileAttributes;
        return read;
    }

    // Missing still, or of the same time and bytes.
    bool Unchanged(const std::string& path) const
    {
        const std::optional<Snapshot> now = Read(path);
        return now && now->exists == exists && CompareFileTime(&now->lastWrite, &lastWrite) == 0 && now->bytes == bytes;
    }
};

// The copy takes the register's bytes, then the slot search and the three writes, exactly as they
// would run on the register.
Replaced FillCopy(ReplacementCopy& copy, const std::string& folder, const std::string& registerPath,
                  const std::string& pluginTargetPath, std::optional<Snapshot>& before)
{
    before = Snapshot::Read(registerPath);
    if (!before) return {Replaced::How::Failed, Replaced::Why::Busy};
    // With room for the copy and its growth the writes are never cut short, which the profile
    // functions would not report.
    const ULONGLONG free = platform::FreeBytes(folder);
    const DWORD size = static_cast<DWORD>(before->bytes.size());
    if (free < size + kRoomForTheKeys || !copy.Append(before->bytes.data(), size)) {
        if (free >= kRoomForTheKeys) return {Replaced::How::InPlace, Replaced::Why::NoRoomForCopy};
        return {Replaced::How::Failed, Replaced::Why::NoRoom, ERROR_DISK_FULL};
    }
    // The register's time with its bytes, as CopyFileA gives a copy: Wine's profile functions parse
    // a file written in the last 2 s again on every call: a new copy would be parsed at every read.
    if (before->exists && !copy.SetWriteTime(before->lastWrite))
        return {Replaced::How::InPlace, Replaced::Why::CopyNotHeld, GetLastError()};
    const int slot = FindSlot(copy.Path(), pluginTargetPath, registerPath);
    if (!WriteSlot(copy.Path(), slot, pluginTargetPath))
        return {Replaced::How::InPlace, Replaced::Why::CopyNotHeld, GetLastError()};
    // Writes that change nothing leave the register as it is, as they do in place.
    if (copy.Holds(before->bytes)) return {Replaced::How::Unchanged};
    // A change keeps the register's attributes (hidden, system, archive).
    if (before->exists && !copy.SetAttributes(before->attributes))
        return {Replaced::How::InPlace, Replaced::Why::CopyNotHeld, GetLastError()};
    return {};
}

} // namespace

std::string RegisterPath(const std::string& hostFolder)
{
    return RegisterFolder(hostFolder) + kRegisterFile;
}

Replaced RecordPlugin(const std::string& hostFolder, const std::string& pluginTargetPath, const platform::Pause& pause)
{
    const std::string folder = RegisterFolder(hostFolder);
    const std::string path = folder + kRegisterFile;
    std::optional<Snapshot> before;
    Replacement steps;
    steps.fill = [&](ReplacementCopy& copy) { return FillCopy(copy, folder, path, pluginTargetPath, before); };
    steps.stillAsFilled = [&] { return before && before->Unchanged(path); };
    steps.writeInPlace = [&](const Replaced& row) -> Replaced {
        if (WriteSlot(path, FindSlot(path, pluginTargetPath, path), pluginTargetPath)) return row;
        return {Replaced::How::Failed, Replaced::Why::WriteFailed, GetLastError()};
    };
    return replace::ReplaceWhole(folder, kRegisterFile, steps, pause);
}

} // namespace install

void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath, const platform::Pause& pause)
{
    const Replaced outcome = install::RecordPlugin(hostFolder, pluginTargetPath, pause);
    if (outcome.how == Replaced::How::Failed)
        throw EWriteError(UnableToWriteMessage(install::RegisterPath(hostFolder)), outcome.error);
}
