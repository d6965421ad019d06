// The register step against the three profile writes made straight into the register, situation by
// situation as a user meets them: it ends as they would, or refuses only where they would have
// damaged the register, and then leaves it as it was.
#include "support/install_fixture.h"
#include "support/linux_side.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <thread>

using RegisterSituations = InstallFixture;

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
// install succeeds, and none of the host's saves is lost or refused. The faster one leaves few
// moments to replace the register in: an install may end with the write error instead, the
// register as the host left it (written in place, its writes would be made from what the host had
// half written). A save that the host makes in the moment between the last comparison and the
// rename is lost, and a save that opens the register in the moment of the rename is refused: each
// install that replaces the register can cost at most one of each.
TEST_F(RegisterSituations, HostSavingMeanwhileLosesNoSave)
{
    const struct {
        int sections;
        const char* interval;
        bool quiet;
    } cases[] = {{1000, "300", true}, {3, "1-5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("saves every ") + c.interval + " ms");
        Reset();
        const std::string registerPath = hostFolder_ + kRegisterFile;
        WriteFileBytes(registerPath, WithSections(c.sections));
        ChildProcess host(setup_ + "host_saves.exe", {registerPath, c.interval});
        int installed = 0;
        for (int install = 1; install <= 6; ++install) {
            SCOPED_TRACE("install " + std::to_string(install));
            std::string error;
            const Events events = Install(hostFolder_ + "zorvella.exe", &error);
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
        std::printf("saves every %s ms: %d of 6 installs succeeded; %d saves, %d lost, %d refused\n", c.interval,
                    installed, saved, lost, refused);
        EXPECT_LE(lost, c.quiet ? 0 : installed);
        EXPECT_LE(refused, c.quiet ? 0 : installed);
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
        EXPECT_EQ(Register("plugin3_exe"), "<missing>");
        const std::string last = std::to_string(c.sections);
        EXPECT_EQ(ProfileValue(registerPath, "section" + last, "key"), last);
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
