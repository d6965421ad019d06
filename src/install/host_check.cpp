#include "host_check.h"

#include "path_parts.h"
#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/file_entry.h"
#include "platform/file_stream.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr char kHostProgramName[] = "zorvella.exe";

// The file is read whole, but through one reused buffer so that memory does not grow with it.
constexpr std::int64_t kReadChunk = 1 << 20;

// Another setup checking the same host at the same moment holds it, unshared, while it reads it:
// that is waited for, not taken for a wrong location.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenPauseMs = 50;

bool ReadsWhole(TFileStream& file)
{
    std::int64_t remaining = file.Size();
    std::vector<char> buffer(static_cast<std::size_t>(std::min(remaining, kReadChunk)));
    while (remaining > 0) {
        const auto wanted = static_cast<unsigned long>(std::min(remaining, kReadChunk));
        if (file.Read(buffer.data(), wanted) != wanted) return false;
        remaining -= wanted;
    }
    return true;
}

// Opens the file without sharing and reads every byte; a refused open or a short read fails.
bool CanReadWhole(const std::string& path)
{
    for (int attempt = 1;; ++attempt) {
        try {
            TFileStream file(path);
            return ReadsWhole(file);
        } catch (const EFOpenError& refused) {
            if (refused.ErrorCode() != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts) return false;
            Sleep(kOpenPauseMs);
        } catch (const std::exception&) {
            return false;
        }
    }
}

} // namespace

bool IsHostExecutable(const std::string& hostProgramPath)
{
    if (LowerAscii(NamePart(hostProgramPath)) != kHostProgramName) return false;
    return IsListedFile(hostProgramPath) && CanReadWhole(hostProgramPath);
}
