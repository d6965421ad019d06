#include "named_mutex.h"

#include "platform/answering_wait.h"
#include "platform/ascii_case.h"

#include <cstdint>
#include <cstdio>

ScopedNamedMutex::ScopedNamedMutex(const std::string& name, unsigned long timeoutMs)
    : mutex_(CreateMutexA(nullptr, FALSE, name.c_str()))
{
    if (!mutex_) return;
    const DWORD waited = WaitAnswering(mutex_.Get(), timeoutMs);
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

ScopedNamedMutex::~ScopedNamedMutex()
{
    if (owned_) ReleaseMutex(mutex_.Get());
}

bool ScopedNamedMutex::Exists(const std::string& name)
{
    const KernelHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
    return mutex.Valid() || GetLastError() != ERROR_FILE_NOT_FOUND;
}

namespace {

// The volume and the file index of the folder: the same for every path that leads to it.
bool FolderIdentity(const std::string& folder, BY_HANDLE_FILE_INFORMATION& identity)
{
    const FileHandle handle(CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle && GetFileInformationByHandle(handle.Get(), &identity);
}

// FNV-1a over the full path with ASCII letters folded: a mutex name may not hold '\'.
std::string PathHash(const std::string& path)
{
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    const std::string fullPath = LowerAscii(length > 0 && length < sizeof full ? std::string(full, length) : path);
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : fullPath) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[24];
    std::snprintf(hex, sizeof hex, "path%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

} // namespace

std::string ScopedNamedMutex::NameForFile(const std::string& prefix, const std::string& folder, const std::string& name)
{
    BY_HANDLE_FILE_INFORMATION identity;
    if (!FolderIdentity(folder, identity)) return prefix + PathHash(folder + name);
    char id[40];
    std::snprintf(id, sizeof id, "%08lx.%08lx%08lx.", identity.dwVolumeSerialNumber, identity.nFileIndexHigh,
                  identity.nFileIndexLow);
    return prefix + id + LowerAscii(name);
}
