#include "own_copy.h"

#include "platform/ascii_case.h"
#include "platform/named_mutex.h"

#include <cstdio>

namespace {

constexpr char kMarker[] = ".instplug-";
constexpr char kExtension[] = ".tmp";
// Eight hex digits hold any process id.
constexpr std::size_t kMaxIdDigits = 8;
// Process ids are unique on the whole machine, and a mark in the global namespace is seen by the
// setups of every user logged on: another user's live copy is never taken for a left-over (their
// mark cannot be opened, but it exists).
constexpr char kMarkNamespace[] = "Global\\";

std::string IdHex(DWORD id)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lX", id);
    return hex;
}

// The id in a name this class gives the file's copies, or nothing for any other name.
bool CopyId(const std::string& entry, const std::string& name, std::string& id)
{
    const std::string prefix = LowerAscii(name + kMarker);
    const std::string lowered = LowerAscii(entry);
    const std::size_t extension = sizeof kExtension - 1;
    if (lowered.size() <= prefix.size() + extension || lowered.compare(0, prefix.size(), prefix) != 0 ||
        lowered.compare(lowered.size() - extension, extension, kExtension) != 0)
        return false;
    id = entry.substr(prefix.size(), entry.size() - prefix.size() - extension);
    if (id.size() > kMaxIdDigits || id.front() == '0') return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

} // namespace

OwnCopy::OwnCopy(const std::string& folder, const std::string& name, const std::string& markPrefix)
{
    const std::string id = IdHex(GetCurrentProcessId());
    const std::string path = folder + name + kMarker + id + kExtension;
    if (path.size() >= MAX_PATH) return;
    mark_.Reset(CreateMutexA(nullptr, FALSE, (kMarkNamespace + markPrefix + id).c_str()));
    if (!mark_) return;
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) path_ = path;
}

OwnCopy::~OwnCopy()
{
    if (path_.empty()) return;
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path_.c_str());
}

bool OwnCopy::Write(const std::string& bytes, const FILETIME& lastWrite) const
{
    const FileHandle file(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    LARGE_INTEGER size{};
    // What the change notes of the original is read from this copy: it must hold every byte.
    if (!file || !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart != static_cast<LONGLONG>(bytes.size()))
        return false;
    // The profile functions read a file once and reuse what they read only while its time is unchanged
    // and not recent: with the original's time the slot search reads the copy once, not once a call.
    return SetFileTime(file.Get(), nullptr, nullptr, &lastWrite) != 0;
}

FILETIME OwnCopy::LastWrite() const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

bool OwnCopy::SetLastWrite(const FILETIME& lastWrite) const
{
    const FileHandle file(CreateFileA(path_.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && SetFileTime(file.Get(), nullptr, nullptr, &lastWrite);
}

void OwnCopy::RemoveLeftOvers(const std::string& folder, const std::string& name, const std::string& markPrefix)
{
    WIN32_FIND_DATAA entry;
    const FindHandle search(FindFirstFileA((folder + name + kMarker + "*" + kExtension).c_str(), &entry));
    if (!search) return;
    do {
        std::string id;
        // A copy is never made read-only: such a file is someone else's.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY) ||
            !CopyId(entry.cFileName, name, id))
            continue;
        if (ScopedNamedMutex::Exists(kMarkNamespace + markPrefix + id)) continue;
        const std::string path = folder + entry.cFileName;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search.Get(), &entry));
}
