#include "support/linux_side.h"

#include "platform/unique_handle.h"

#include <stdexcept>

namespace {

constexpr char kDoneMark[] = "linux-side.done";

} // namespace

void RunOnLinuxSide(const std::string& command, const std::string& folder)
{
    // Wine starts a Unix program only when the command line names it, not as the application, and
    // its process handle is signalled before the program ends: a mark file tells when it is done.
    std::string commandLine = "Z:\\bin\\sh -c \"" + command + "; touch " + kDoneMark + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &started))
        throw std::runtime_error("cannot start a shell, error " + std::to_string(GetLastError()));
    const platform::KernelHandle process(started.hProcess);
    const platform::KernelHandle thread(started.hThread);
    const std::string mark = folder + kDoneMark;
    for (int waited = 0; GetFileAttributesA(mark.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 10) {
        if (waited > 10000) throw std::runtime_error("the shell did not finish: " + command);
        Sleep(10);
    }
    DeleteFileA(mark.c_str());
}
