#include "support/child_process.h"

#include <stdexcept>
#include <utility>

using platform::KernelHandle;

namespace {

// A pipe whose one end the child inherits and whose other end stays with the test.
struct Pipe {
    KernelHandle ours;
    KernelHandle theirs;
};

Pipe MakePipe(bool childReads)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        throw std::runtime_error("CreatePipe failed, error " + std::to_string(GetLastError()));
    Pipe pipe{KernelHandle(childReads ? writeEnd : readEnd), KernelHandle(childReads ? readEnd : writeEnd)};
    SetHandleInformation(pipe.ours.Get(), HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

} // namespace

bool StartProcess(const char* program, std::string& commandLine, bool inheritHandles, const char* currentFolder,
                  STARTUPINFOA& startup, PROCESS_INFORMATION& started)
{
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(program, commandLine.data(), nullptr, nullptr, inheritHandles, 0, nullptr, currentFolder,
                           &startup, &started))
            return true;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == kTries) return false;
        Sleep(100);
    }
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& currentFolder)
{
    Pipe input = MakePipe(true);
    Pipe output = MakePipe(false);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.theirs.Get();
    startup.hStdOutput = output.theirs.Get();
    startup.hStdError = output.theirs.Get();
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    PROCESS_INFORMATION started{};
    const char* folder = currentFolder.empty() ? nullptr : currentFolder.c_str();
    if (!StartProcess(program.c_str(), commandLine, true, folder, startup, started))
        throw std::runtime_error("cannot start " + program + ", error " + std::to_string(GetLastError()));
    process_.Reset(started.hProcess);
    const KernelHandle thread(started.hThread);
    input_ = std::move(input.ours);
    output_ = std::move(output.ours);
}

ChildProcess::~ChildProcess()
{
    if (process_) Finish();
}

bool ChildProcess::ReadMore()
{
    char chunk[4096];
    DWORD read = 0;
    if (!ReadFile(output_.Get(), chunk, sizeof chunk, &read, nullptr) || read == 0) return false;
    pending_.append(chunk, read);
    return true;
}

std::string ChildProcess::ReadLine()
{
    std::size_t end = pending_.find('\n');
    while (end == std::string::npos && ReadMore()) end = pending_.find('\n');
    if (end == std::string::npos) return std::exchange(pending_, {});
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string ChildProcess::ReadAll()
{
    while (ReadMore()) {
    }
    return std::exchange(pending_, {});
}

std::vector<std::string> ChildProcess::ReadLines()
{
    const std::string all = ReadAll();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

unsigned long ChildProcess::Finish()
{
    input_.Reset();
    // Its output is read to the end first, so that it never waits on a full pipe.
    while (ReadMore()) {
    }
    WaitForSingleObject(process_.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    process_.Reset();
    return code;
}

void ChildProcess::Kill()
{
    TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), INFINITE);
}
