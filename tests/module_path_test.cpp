#include "install/install_command.h"
#include "platform/module_path.h"
#include "platform/unique_handle.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Runs a program with a pipe for its output and yields what it printed.
std::string OutputOf(const std::string& program, const std::string& currentFolder)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return "<no pipe>";
    FileHandle reader(readEnd);
    FileHandle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        currentFolder.c_str(), &startup, &process))
        return "<not started, error " + std::to_string(GetLastError()) + ">";
    FileHandle processHandle(process.hProcess);
    FileHandle thread(process.hThread);
    writer.Reset();

    std::string output;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &read, nullptr) && read > 0) output.append(chunk, read);
    WaitForSingleObject(process.hProcess, INFINITE);
    return output;
}

std::string HelperProgram()
{
    return SetupFolder() + "print_module_path.exe";
}

} // namespace

TEST(ModuleFileName, IsTheProgramsOwnPathWhateverTheCurrentFolder)
{
    TempFolder elsewhere;
    TempFolder current;
    const std::string copy = elsewhere / "print_module_path.exe";
    ASSERT_TRUE(CopyFileA(HelperProgram().c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(OutputOf(copy, current.Path()), copy);
}
