#include "host_check.h"

#include "path_parts.h"
#include "platform/file_entry.h"
#include "platform/file_stream.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr char kHostProgramName[] = "zorvella.exe";

// The file is read whole, but through one reused buffer so that memory does not grow with it.
constexpr std::int64_t kReadChunk = 1 << 20;

// Opens the file without sharing and reads every byte; a refused open or a short read fails.
bool CanReadWhole(const std::string& path)
{
    try {
        TFileStream file(path);
        std::int64_t remaining = file.Size();
        std::vector<char> buffer(static_cast<std::size_t>(std::min(remaining, kReadChunk)));
        while (remaining > 0) {
            const auto wanted = static_cast<unsigned long>(std::min(remaining, kReadChunk));
            if (file.Read(buffer.data(), wanted) != wanted) return false;
            remaining -= wanted;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool IsHostExecutable(const std::string& hostProgramPath)
{
    if (LowerAscii(NamePart(hostProgramPath)) != kHostProgramName) return false;
    return IsListedFile(hostProgramPath) && CanReadWhole(hostProgramPath);
}
