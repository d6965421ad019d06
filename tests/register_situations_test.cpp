// The register step against the three profile writes made straight into the register, situation by
// situation as a user meets them: it ends as they would, or refuses only where they would have
// damaged the register, and then leaves it as it was.
#include "install/plugin_file.h"
#include "install/plugin_register.h"
#include "support/install_fixture.h"
#include "support/linux_side.h"
#include "support/replaced_text.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using install::CopyPluginFile;
using install::RecordPlugin;
using install::SetupFolder;
using platform::FileHandle;
using replace::Replaced;

class RegisterSituations : public InstallFixture {
protected:
    // The register step as the three profile writes straight into the register make it, for
    // comparison; the events of a complete install where every write succeeded.
    Events InstallWithPlainWrites() const
    {
        const std::string path = hostFolder_ + kRegisterFile;
        const std::string target = PluginTarget(hostFolder_);
        for (int slot = 1; slot <= 1000; ++slot) {
            const std::string key = "plugin" + std::to_string(slot);
            char exe[1024];
            GetPrivateProfileStringA(kRegisterSection, (key + "_exe").c_str(), "", exe, sizeof exe, path.c_str());
            if (exe[0] != '\0' && exe != target) continue;
            const bool written =
                WritePrivateProfileStringA(kRegisterSection, (key + "_name").c_str(), kPluginName, path.c_str()) &&
                WritePrivateProfileStringA(kRegisterSection, (key + "_exe").c_str(), target.c_str(), path.c_str()) &&
                WritePrivateProfileStringA(kRegisterSection, (key + "_type").c_str(), kPluginType, path.c_str());
            return written ? kInstalledEvents : Events();
        }
        return Events();
    }
};

namespace {

std::string OtherPlugin()
{
    return RegisterWithExes({"C:\\Other\\other.exe"});
}

// Other plugins, then `count` sections of the host's own.
std::string WithSections(int count)
{
    std::string text = OtherPlugin();
    for (int section = 1; section <= count; ++section)
        text += "[section" + std::to_string(section) + "]\r\nkey=" + std::to_string(section) + "\r\n";
    return text;
}

} // namespace

namespace {

// The volume and index of the file the path leads to: whether it is still the same file.
std::pair<DWORD, ULONGLONG> Identity(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.Get(), &info)) return {0, 0};
    return {info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

const std::string kVictim = "victim.txt";
const std::string kVictimBytes = "another program's file, outside the host folder";

} // namespace

// Each situation a user's host folder can be in takes its own path, and nothing that others put
// there is touched: a file that a link under one of the program's own names leads to, another
// program's file under a lock name, a folder. Afterwards nothing of the program's own is left.
TEST_F(RegisterSituations, EachSituationTakesItsPathAndTouchesNothingOfOthers)
{
    const std::string name = kRegisterFile;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string lock = name + ".instplug.lock";
    const std::string copy = name + ".instplug.tmp";
    const std::string victimLink = "ln -s ../" + kVictim + " ";
    using Why = Replaced::Why;
    const struct {
        const char* what;
        // Run in the host folder on the Linux side once the register holds another plugin ("" for none).
        std::string linuxCommand;
        Replaced path;
        std::unique_ptr<ChildProcess> (*holder)(const std::string& registerPath) = nullptr;
    } cases[] = {
        {"no register yet", "rm " + name, kWhole},
        {"a plain register", "", kWhole},
        {"stored in other letter case", "mv " + name + " " + upper, kWhole},
        {"read-only", "chmod a-w " + name, FailedBecause(Why::ReadOnly)},
        {"a folder under its name", "rm " + name + " && mkdir " + name, FailedBecause(Why::ReadOnly)},
        {"a second hard link", "ln " + name + " second.ini", InPlaceBecause(Why::Linked)},
        {"a symbolic link", "mv " + name + " real.ini && ln -s real.ini " + name, InPlaceBecause(Why::Linked)},
        {"a link that leads nowhere yet", "rm " + name + " && ln -s new.ini " + name, InPlaceBecause(Why::Linked)},
        {"held by a program that lets others read and write it", "", InPlaceBecause(Why::KeptOpen),
         [](const std::string& path) {
             auto holder = std::make_unique<ChildProcess>(SetupFolder() + "hold_file.exe",
                                                          std::vector<std::string>{path, "readwrite", "rw"});
             EXPECT_EQ(holder->ReadLine(), "held");
             return holder;
         }},
        {"held by a program that lets nobody write it", "", FailedBecause(Why::Busy),
         [](const std::string& path) {
             auto holder = std::make_unique<ChildProcess>(SetupFolder() + "hold_file.exe", std::vector<std::string>{path});
             EXPECT_EQ(holder->ReadLine(), "held");
             return holder;
         }},
        {"a folder under the lock's name", "mkdir " + lock, InPlaceBecause(Why::NoLock)},
        {"a link that leads nowhere under the lock's name", "ln -s gone " + lock, InPlaceBecause(Why::NoLock)},
        {"a link to another file under the lock's name", victimLink + lock, kWhole},
        {"another program's read-only file under the lock's name", "echo theirs >" + lock + " && chmod a-w " + lock, kWhole},
        {"another program's lock under the common lock name", "echo theirs >" + name + ".lock && chmod a-w " + name + ".lock", kWhole},
        {"a folder under the copy's name", "mkdir " + copy, kWhole},
        {"a read-only left-over under the copy's name", "echo left >" + copy + " && chmod a-w " + copy, kWhole},
        {"a link to another file under the copy's name", victimLink + copy, kWhole},
        {"a link that leads nowhere under the copy's name", "ln -s gone " + copy, kWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case: a link that leads nowhere is listed by no search, and
        // keeps its folder from being removed.
        hostFolder_ = host_ / ("case" + std::to_string(&c - cases) + "\\");
        MakeFolder(hostFolder_);
        const std::string registerPath = hostFolder_ + kRegisterFile;
        WriteFileBytes(host_ / kVictim, kVictimBytes);
        WriteFileBytes(registerPath, OtherPlugin());
        if (!c.linuxCommand.empty()) RunOnLinuxSide(c.linuxCommand, hostFolder_);
        auto before = FolderContents(hostFolder_);
        std::unique_ptr<ChildProcess> holder = c.holder ? c.holder(registerPath) : nullptr;
        const Replaced path = RecordPlugin(hostFolder_, PluginTarget(hostFolder_));
        if (holder) {
            EXPECT_EQ(holder->Finish(), 0u);
        }
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(ReadFileBytes(host_ / kVictim), kVictimBytes);
        auto after = FolderContents(hostFolder_);
        // The register, where the step wrote it, and the file a link under its name leads to; the
        // left-over of an earlier run under the copy's name is gone. Everything else is as it was.
        for (const char* written : {kRegisterFile, "real.ini", "second.ini", "new.ini", upper.c_str()}) {
            if (path.how != Replaced::How::Failed && after.count(written)) {
                const std::string file = hostFolder_ + written;
                const std::string slot = ProfileValue(file, kRegisterSection, "plugin1_exe") == PluginTarget(hostFolder_)
                                             ? "plugin1_exe" : "plugin2_exe";
                EXPECT_EQ(ProfileValue(file, kRegisterSection, slot), PluginTarget(hostFolder_)) << written;
                before.erase(written);
                after.erase(written);
            }
        }
        if (std::string(c.what).find("left-over") != std::string::npos) {
            EXPECT_EQ(after.count(copy), 0u);
            before.erase(copy);
        }
        EXPECT_EQ(after, before);
        RunOnLinuxSide("chmod -R u+w .", hostFolder_);
    }
}

// A real-time scanner opens every new file in the host and plugins folders for 50 ms, letting others
// read and write it, or only read it: every plugin file and every register update still goes
// whole. (The copy is held with write access from its making, which keeps out a scanner that lets
// nobody write; one that lets others write holds up the rename for a moment, and is waited for.)
TEST_F(RegisterSituations, AScannerNeverTurnsAnInstallIntoWritesInPlace)
{
    for (const char* sharing : {"rw", "r"}) {
        SCOPED_TRACE(std::string("a scanner sharing ") + sharing);
        Reset();
        const std::string plugins = hostFolder_ + "plugins\\";
        MakeFolder(plugins);
        WriteFileBytes(hostFolder_ + kRegisterFile, OtherPlugin());
        const std::string host = hostFolder_.substr(0, hostFolder_.size() - 1);
        ChildProcess scanner(setup_ + "scanner.exe", {sharing, host, plugins.substr(0, plugins.size() - 1)});
        ASSERT_EQ(scanner.ReadLine(), "scanning");
        for (int install = 1; install <= 5; ++install) {
            SCOPED_TRACE("install " + std::to_string(install));
            for (const std::string name : kPluginFiles)
                EXPECT_EQ(CopyPluginFile(setup_ + name, plugins, name, platform::SleepFor), kWhole) << name;
            // Another target each time, so that each install changes the register.
            EXPECT_EQ(RecordPlugin(hostFolder_, PluginTarget(hostFolder_) + std::to_string(install)), kWhole);
        }
        EXPECT_EQ(scanner.Finish(), 0u);
        std::printf("a scanner sharing %s held %s of the new files\n", sharing, scanner.ReadLine().c_str());
        ExpectPluginFilesIn(hostFolder_);
        EXPECT_EQ(Register("plugin6_exe"), PluginTarget(hostFolder_) + "5");
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
    }
}

// A re-install that changes nothing leaves the register as it is, the very same file, as the three
// writes in place leave it.
TEST_F(RegisterSituations, ReinstallThatChangesNothingLeavesTheRegisterUntouched)
{
    const std::string registerPath = hostFolder_ + kRegisterFile;
    WriteFileBytes(registerPath, OtherPlugin());
    ASSERT_EQ(RecordPlugin(hostFolder_, PluginTarget(hostFolder_)), kWhole);
    const std::string bytes = ReadFileBytes(registerPath);
    const auto identity = Identity(registerPath);
    EXPECT_EQ(RecordPlugin(hostFolder_, PluginTarget(hostFolder_)), kUnchanged);
    EXPECT_EQ(Identity(registerPath), identity);
    EXPECT_EQ(ReadFileBytes(registerPath), bytes);
    EXPECT_EQ(FolderContents(hostFolder_).size(), 2u);
}

// A register that another program saved in other letter case is the same file: replaced whole,
// under the name the folder stores it by.
TEST_F(RegisterSituations, RegisterStoredInOtherLetterCaseKeepsItsNameAndIsReplacedWhole)
{
    std::string upper = kRegisterFile;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WriteFileBytes(hostFolder_ + upper, OtherPlugin());
    const auto identity = Identity(hostFolder_ + upper);
    EXPECT_EQ(RecordPlugin(hostFolder_, PluginTarget(hostFolder_)), kWhole);
    EXPECT_NE(Identity(hostFolder_ + upper), identity);
    auto contents = FolderContents(hostFolder_);
    ASSERT_EQ(contents.count(upper), 1u);
    EXPECT_EQ(contents.size(), 2u);
    EXPECT_EQ(ProfileValue(hostFolder_ + upper, kRegisterSection, "plugin2_exe"), PluginTarget(hostFolder_));
}

// The host keeps its register open while it runs and lets others read and write it: the plugin is
// written where the host's handle looks, not into a new file beside the one it holds.
TEST_F(RegisterSituations, HeldOpenLettingOthersWriteInstallsWhereTheHolderLooks)
{
    const struct {
        const char* access;
        const char* sharing;
    } cases[] = {{"read", "rw"},      {"read", "rwd"},       {"readwrite", "rw"},
                 {"readwrite", "rwd"}, {"attributes", "none"}, {"attributes", "rw"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.access) + ", sharing " + c.sharing);
        Reset();
        const std::string registerPath = hostFolder_ + kRegisterFile;
        WriteFileBytes(registerPath, OtherPlugin());
        ChildProcess holder(setup_ + "hold_file.exe", {registerPath, c.access, c.sharing});
        ASSERT_EQ(holder.ReadLine(), "held");
        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), kInstalledEvents);
        EXPECT_EQ(error, "");
        EXPECT_EQ(holder.Finish(), 0u);
        std::string seen;
        for (const std::string& line : holder.ReadLines()) seen += line + "\n";
        const std::string target = PluginTarget(hostFolder_);
        if (std::string(c.access) != "attributes") {
            EXPECT_NE(seen.find("plugin2_exe=" + target), std::string::npos) << "the holder sees:\n" << seen;
        }
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
        EXPECT_EQ(Register("plugin2_exe"), target);
    }
}

// The host saves its settings into the register while the user installs: every 300 ms into a
// register of 1000 sections, and every 1 to 5 ms into a small one. Against the slower host every
// install succeeds. The faster one leaves few moments to replace the register in: an install may
// end with the write error instead, the register as the host left it (written in place, its writes
// would be made from what the host had half written). A save that the host makes in the moment
// between the last comparison and the rename is lost, and a save that opens the register in the
// moment of the rename is refused: each install that replaces the register can cost at most one of
// each. The three writes straight into the register read and rewrite the whole file three times,
// and lose a save made meanwhile just so: the same runs against them are printed for comparison.
TEST_F(RegisterSituations, HostSavingMeanwhileLosesAtMostOneSaveAnInstall)
{
    const struct {
        int sections;
        const char* interval;
        bool quiet;
    } cases[] = {{1000, "300", true}, {3, "1-5", false}};
    for (const auto& c : cases) {
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(std::string("saves every ") + c.interval + " ms" + (plain ? ", plain writes" : ""));
            Reset();
            const std::string registerPath = hostFolder_ + kRegisterFile;
            WriteFileBytes(registerPath, WithSections(c.sections));
            ChildProcess host(setup_ + "host_saves.exe", {registerPath, c.interval});
            int installed = 0;
            for (int install = 1; install <= 6; ++install) {
                SCOPED_TRACE("install " + std::to_string(install));
                std::string error;
                const Events events = plain ? InstallWithPlainWrites() : Install(hostFolder_ + "zorvella.exe", &error);
                if (error.empty()) {
                    EXPECT_EQ(events, kInstalledEvents);
                    ++installed;
                } else {
                    EXPECT_FALSE(c.quiet) << error;
                    EXPECT_EQ(error, UnableToWriteMessage(registerPath));
                }
                Sleep(150);
            }
            EXPECT_EQ(host.Finish(), 0u);
            int saved = 0;
            int refused = 0;
            const std::string saves = host.ReadLine();
            ASSERT_EQ(std::sscanf(saves.c_str(), "%d %d", &saved, &refused), 2) << saves;
            ASSERT_GT(saved, 2) << saves;
            int lost = 0;
            for (int save = 1; save <= saved; ++save)
                lost += ProfileValue(registerPath, "host", "save" + std::to_string(save)) == "value" + std::to_string(save) ? 0 : 1;
            std::printf("saves every %s ms%s: %d of 6 installs succeeded; %d saves, %d lost, %d refused\n", c.interval,
                        plain ? ", plain writes" : "", installed, saved, lost, refused);
            if (plain) continue;
            EXPECT_LE(lost, installed);
            EXPECT_LE(refused, installed);
            EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
            EXPECT_EQ(Register("plugin3_exe"), "<missing>");
            const std::string last = std::to_string(c.sections);
            EXPECT_EQ(ProfileValue(registerPath, "section" + last, "key"), last);
        }
    }
}

// A temp-file cleaner or a sync tool removes every new file in the host folder, as fast as it can,
// while installs run: each install succeeds as the writes straight into the register would, and
// the register keeps everything it held.
TEST_F(RegisterSituations, CleanerRemovingEveryNewFileLosesNothing)
{
    const std::string registerPath = hostFolder_ + kRegisterFile;
    WriteFileBytes(registerPath, OtherPlugin() + "[other]\r\nkept=yes\r\n");
    ChildProcess cleaner(setup_ + "cleaner.exe", {hostFolder_.substr(0, hostFolder_.size() - 1)});
    ASSERT_EQ(cleaner.ReadLine(), "cleaning");
    for (int install = 1; install <= 10; ++install) {
        SCOPED_TRACE("install " + std::to_string(install));
        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), kInstalledEvents);
        EXPECT_EQ(error, "");
    }
    EXPECT_EQ(cleaner.Finish(), 0u);
    const int removed = std::atoi(cleaner.ReadLine().c_str());
    std::printf("the cleaner removed %d files\n", removed);
    EXPECT_GT(removed, 0);
    EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
    EXPECT_EQ(Register("plugin2_type"), kPluginType);
    EXPECT_EQ(Register("plugin3_exe"), "<missing>");
    EXPECT_EQ(ProfileValue(registerPath, "other", "kept"), "yes");
}

// The register is another file's second name: a symbolic link to a register elsewhere, to one
// whose name differs in letter case only, or to one whose real path is longer than the A functions
// take; or a second hard link. The plugin shows through both names afterwards, and a symbolic link
// stays a link.
TEST_F(RegisterSituations, LinkedRegisterShowsThePluginThroughBothNames)
{
    const std::string longFolder = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c');
    const std::string name = kRegisterFile;
    std::string otherCase = name;
    for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* kind;
        // Makes host/<register> lead to the register, from the case's folder on the Linux side.
        std::string linuxCommand;
        // The register's real name, from the case's folder on the Linux side.
        std::string real;
    } cases[] = {
        {"symbolic link to another folder", "ln -s ../shared/" + name + " host/" + name, "shared/" + name},
        {"symbolic link to a name of other letter case", "ln -s " + otherCase + " host/" + name, "host/" + otherCase},
        {"symbolic link to a long real path", "ln -s ../" + longFolder + "/" + name + " host/" + name,
         longFolder + "/" + name},
        {"second hard link", "ln shared/" + name + " host/" + name, "shared/" + name},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A folder of its own for each case: one that held a link is not removed and made again at once.
        const std::string folder = host_ / ("case" + std::to_string(++number) + "\\");
        hostFolder_ = folder + "host\\";
        MakeFolder(folder);
        MakeFolder(hostFolder_);
        WriteFileBytes(hostFolder_ + "zorvella.exe", "MZ host");
        WriteFileBytes(folder + "original.ini", OtherPlugin());
        const std::string realFolder = c.real.substr(0, c.real.rfind('/'));
        RunOnLinuxSide("mkdir -p " + realFolder + " && mv original.ini " + c.real + " && " + c.linuxCommand, folder);
        ASSERT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");

        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents);
        const std::string target = PluginTarget(hostFolder_);
        EXPECT_EQ(Register("plugin2_exe"), target);
        RunOnLinuxSide("cp " + c.real + " real.ini; test -L host/" + name + " && touch still-link", folder);
        EXPECT_EQ(ProfileValue(folder + "real.ini", "plugins", "plugin2_exe"), target);
        EXPECT_EQ(ProfileValue(folder + "real.ini", "plugins", "plugin1_exe"), "C:\\Other\\other.exe");
        EXPECT_EQ(FileExists(folder + "still-link"), std::string(c.kind).find("symbolic") == 0);
    }
}

// Another setup holds the register's turn for 8 s. Meanwhile the installing thread's window
// answers other threads at once and takes no posted message or input from its queue; then the
// install completes.
TEST_F(RegisterSituations, LongWaitForTheTurnKeepsTheWindowAnswering)
{
    const HWND window = CreateWindowExA(0, "STATIC", "installing", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostMessageA(window, WM_APP, 7, 0));
    ChildProcess holder(setup_ + "hold_turn.exe", {hostFolder_ + "zorvella.exe"});
    ASSERT_EQ(holder.ReadLine(), "turn");

    std::atomic<bool> installing = true;
    int asked = 0;
    int unanswered = 0;
    std::thread asker([&] {
        while (installing) {
            DWORD_PTR result = 0;
            ++asked;
            if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) ++unanswered;
            Sleep(200);
        }
    });
    std::thread letGo([&] {
        Sleep(8000);
        holder.Finish();
    });
    const ULONGLONG start = GetTickCount64();
    std::string error;
    const Events events = Install(hostFolder_ + "zorvella.exe", &error);
    const ULONGLONG waited = GetTickCount64() - start;
    installing = false;
    asker.join();
    letGo.join();

    EXPECT_EQ(error, "");
    EXPECT_EQ(events, kInstalledEvents);
    EXPECT_GE(waited, 7500u);
    EXPECT_GT(asked, 20);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(Register("plugin1_exe"), PluginTarget(hostFolder_));
    MSG posted;
    EXPECT_TRUE(PeekMessageA(&posted, window, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 7u);
    DestroyWindow(window);
}
