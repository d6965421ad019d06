#include "named_mutex.h"

#include <cstdint>
#include <cstdio>

ScopedNamedMutex::ScopedNamedMutex(const std::string& name, unsigned long timeoutMs)
    : mutex_(CreateMutexA(nullptr, FALSE, name.c_str()))
{
    if (!mutex_) return;
    const DWORD waited = WaitForSingleObject(mutex_.Get(), timeoutMs);
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

ScopedNamedMutex::~ScopedNamedMutex()
{
    if (owned_) ReleaseMutex(mutex_.Get());
}

std::string ScopedNamedMutex::NameForFile(const std::string& prefix, const std::string& path)
{
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    const std::string fullPath = length > 0 && length < sizeof full ? std::string(full, length) : path;
    // FNV-1a over the path with ASCII letters upper-cased: file names match without regard to
    // case, and a mutex name may not hold '\'.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : fullPath) {
        const unsigned char folded = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        hash = (hash ^ folded) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return prefix + hex;
}
