// One run of the real program meeting failure after failure, as a user who keeps trying would:
// every attempt ends in the program's message and leaves the program as it was, down to its
// handles and memory.
#include "setup_window_fixture.h"

#include <psapi.h>
#include <winternl.h>

namespace {

// Measured under Wine 8 on Xvfb: after one attempt of each kind the
// program's pagefile usage and working set stay the same, to the page, over 200 more attempts.
// The tolerance leaves room for a few pages of heap growth, not for a leak per attempt.
constexpr SIZE_T kMemoryTolerance = 64 * 1024;
constexpr int kAttempts = 100;

// One row of the system's handle table (SystemHandleInformation, class 16).
struct HandleTableEntry {
    ULONG processId;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};

// The handles of one process, counted in the system's handle table.
DWORD HandlesInSystemTable(DWORD processId)
{
    constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr auto kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<char> table(1 << 16);
    NTSTATUS status;
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, table.data(), static_cast<ULONG>(table.size()),
                                              nullptr)) == kInfoLengthMismatch)
        table.resize(table.size() * 2);
    if (status != 0) throw std::runtime_error("no system handle table, status " + std::to_string(status));
    // A count, padded to pointer size, then the rows.
    const ULONG rows = *reinterpret_cast<const ULONG*>(table.data());
    const auto* entry = reinterpret_cast<const HandleTableEntry*>(table.data() + sizeof(ULONG_PTR));
    return static_cast<DWORD>(std::count_if(entry, entry + rows, [&](const HandleTableEntry& e) {
        return e.processId == processId;
    }));
}

struct Usage {
    DWORD handles = 0;
    // PrivateUsage's twin (the same figure on Windows); Wine fills only this one for another process.
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
};

// Read from outside, as a task manager would.
Usage UsageOf(const Program& program)
{
    const platform::KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Id()));
    PROCESS_MEMORY_COUNTERS memory{};
    Usage usage;
    if (!process || !GetProcessHandleCount(process.Get(), &usage.handles) ||
        !K32GetProcessMemoryInfo(process.Get(), &memory, sizeof memory))
        throw std::runtime_error("cannot read the program's usage, error " + std::to_string(GetLastError()));
    // Wine 8 answers 0 for every process; no running program has no handle at all.
    if (usage.handles == 0) usage.handles = HandlesInSystemTable(program.Id());
    usage.privateBytes = memory.PagefileUsage;
    usage.workingSet = memory.WorkingSetSize;
    return usage;
}

} // namespace

class RepeatedFailures : public SetupWindow {
protected:
    // One attempt: the path into the box, Install, the expected message, OK, ready again.
    void Attempt(const std::string& hostPath, const std::string& message)
    {
        ClickInstall(hostPath);
        HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
        ASSERT_EQ(Text(Control(dialog, kMessageText)), message) << hostPath;
        Click(Control(dialog, IDOK));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(Item(kInstall)); }));
    }
};

TEST_F(RepeatedFailures, HundredsOfFailedAttemptsLeaveHandlesAndMemoryWhereTheyStarted)
{
    // Only the first plugin file beside the program: every install of a real host fails at the second.
    const std::string setupFolder = setupFolder_ / "kit\\";
    MakeFolder(setupFolder);
    Start(setupFolder, {kPluginFiles[0]});
    const std::string copyFailure =
        CouldNotCopyMessage(setupFolder + kPluginFiles[1], host_ / "plugins\\" + kPluginFiles[1]);
    MakeFolder(host_ / "folder\\");
    MakeFolder(host_ / "folder\\zorvella.exe");
    WriteFileBytes(host_ / "other.exe", "MZ");
    // Wrong paths that fail at each step of the host check.
    const std::vector<std::string> wrongPaths = {host_ / "other.exe", host_ / "missing\\zorvella.exe",
                                                 host_ / "folder\\zorvella.exe", ""};
    const auto attemptRound = [&](int round) {
        Attempt(wrongPaths[static_cast<std::size_t>(round) % wrongPaths.size()], kWrongLocation);
        Attempt(HostExe(), copyFailure);
    };
    // The first rounds set up what the program keeps for later ones: classes, fonts and caches of
    // the dialogs, and the system's own for replacing a file (measured: its heap settles after a
    // handful of replaces, and stays flat over the next thousand).
    for (int round = 0; round < 3; ++round) attemptRound(round);
    ASSERT_FALSE(HasFatalFailure());
    const Usage before = UsageOf(*program_);
    ASSERT_GT(before.handles, 0u);

    for (int round = 3; round < 3 + kAttempts && !HasFatalFailure(); ++round) attemptRound(round);

    const Usage after = UsageOf(*program_);
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_LE(after.privateBytes, before.privateBytes + kMemoryTolerance) << "from " << before.privateBytes;
    EXPECT_LE(after.workingSet, before.workingSet + kMemoryTolerance) << "from " << before.workingSet;
    EXPECT_TRUE(program_->Running());
    EXPECT_FALSE(FileExists(host_ / kRegisterFile));
}

// A pasted text far longer than any path: the box keeps it whole, the program says it is no host
// program and runs on.
TEST_F(RepeatedFailures, TenThousandCharacterTextInThePathBoxIsRejected)
{
    Start();
    const std::string drive = host_.Path().substr(0, 3);
    for (const std::string& text : {drive + std::string(10000 - 3 - 13, 'a') + "\\zorvella.exe", std::string(10000, 'x')}) {
        ASSERT_EQ(text.size(), 10000u);
        Attempt(text, kWrongLocation);
        EXPECT_EQ(Text(Item(kPathBox)), text);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
        EXPECT_TRUE(program_->Running());
    }
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}
