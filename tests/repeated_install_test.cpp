// Installing again and again into one host, as a user who is unsure whether it worked might do.
#include "support/install_fixture.h"

using RepeatedInstall = InstallFixture;

TEST_F(RepeatedInstall, HundredInstallsKeepOneSlotAndTheRegisterDoesNotGrow)
{
    // Other plugins around a free slot: the install takes slot 2 every time.
    const std::string ini = hostFolder_ + kRegisterFile;
    WriteFileBytes(ini, RegisterWithExes({"C:\\A\\a.exe", "", "C:\\B\\b.exe"}));
    std::string afterSecond;
    for (int install = 1; install <= 100; ++install) {
        ASSERT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents) << "install " << install;
        if (install == 2) afterSecond = ReadFileBytes(ini);
    }
    const std::string afterHundredth = ReadFileBytes(ini);
    EXPECT_EQ(afterHundredth.size(), afterSecond.size());
    EXPECT_EQ(afterHundredth, afterSecond);

    EXPECT_EQ(Register("plugin1_exe"), "C:\\A\\a.exe");
    EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
    EXPECT_EQ(Register("plugin3_exe"), "C:\\B\\b.exe");
    EXPECT_EQ(Register("plugin4_exe"), "<missing>");
    // The slot's keys are each in the file once.
    for (const char* key : {"plugin2_name=", "plugin2_exe=", "plugin2_type="}) {
        const std::size_t first = afterHundredth.find(key);
        EXPECT_NE(first, std::string::npos) << key;
        EXPECT_EQ(afterHundredth.find(key, first + 1), std::string::npos) << key;
    }
    EXPECT_EQ(ReadFileBytes(PluginTarget(hostFolder_)), kExeBytes);
}
