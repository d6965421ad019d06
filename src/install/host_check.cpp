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

using platform::Attempt;

namespace install {

namespace {

constexpr char kHostProgramName[] = "zorvella.exe";

// The file is read whole, but through one reused buffer so that memory does not grow with it.
constexpr std::int64_t kReadChunk = 1 << 20;

// Another setup checking the same host at the same moment holds it, unshared, while it reads it:
// that is waited for, not taken for a wrong location.
constexpr unsigned long kOpenPatienceMs = 1000;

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
Attempt ReadWhole(const std::string& path)
{
    try {
        TFileStream file(path);
        return ReadsWhole(file) ? Attempt::Done : Attempt::Failed;
    } catch (const EFOpenError& refused) {
        return refused.ErrorCode() == ERROR_SHARING_VIOLATION ? Attempt::Held : Attempt::Failed;
    } catch (const std::exception&) {
        return Attempt::Failed;
    }
}

} // namespace

} // namespace install

bool IsHostExecutable(const std::string& hostProgramPath, const platform::Pause& pause)
{
    if (platform::LowerAscii(install::NamePart(hostProgramPath)) != install::kHostProgramName) return false;
    return platform::IsListedFile(hostProgramPath) &&
           platform::RetryWhileHeld(install::kOpenPatienceMs, pause,
                                    [&] { return install::ReadWhole(hostProgramPath); }) == Attempt::Done;
}
