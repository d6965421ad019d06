#pragma once

#include "install/install_command.h"
#include "platform/errors.h"
#include "support/child_process.h"
#include "support/profile.h"
#include "recording_window.h"
#include "support/temp_folder.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using Events = std::vector<std::string>;

inline const std::string kWrongLocation = std::string("message: ") + kWrongLocationMessage;
inline const std::string kInstalled = std::string("message: ") + kInstalledMessage;
// The bytes of each plugin file beside the setup program: the first, the plugin's executable,
// starts like one; every other file's bytes name it, so a file copied under another name shows.
inline const std::string kExeBytes = std::string("MZ plugin executable\x00\x01\x02", 23);
inline std::string PluginBytes(const std::string& name)
{
    return name == kPluginFiles[0] ? kExeBytes : "<html>" + name + "</html>\r\n";
}

// Where the install command copies a plugin file, and the target path the register records.
inline std::string PluginCopy(const std::string& hostFolder, const std::string& name)
{
    return hostFolder + "plugins\\" + name;
}
inline std::string PluginTarget(const std::string& hostFolder)
{
    return PluginCopy(hostFolder, kPluginFiles[0]);
}

// What the window shows for each way the command can end.
inline const Events kInstalledEvents = {"busy on", "install off", kInstalled, "close", "busy off", "install on"};
inline const Events kRejectedEvents = {"busy on", "install off", kWrongLocation, "focus path", "busy off",
                                       "install on"};
inline const Events kErrorEvents = {"busy on", "install off", "busy off", "install on"};
inline Events StoppedWith(const std::string& message)
{
    return {"busy on", "install off", message, "busy off", "install on"};
}

inline std::string CouldNotCopy(const std::string& source, const std::string& target)
{
    return "message: " + CouldNotCopyMessage(source, target);
}

// The install command run in this process on a real temporary host folder. The plugin files lie
// beside this test program, exactly as they lie beside the setup program.
class InstallFixture : public testing::Test {
protected:
    void SetUp() override
    {
        setup_ = install::SetupFolder();
        for (const std::string name : kPluginFiles) WriteFileBytes(setup_ + name, PluginBytes(name));
        hostFolder_ = host_ / "Zorvella\\";
        MakeFolder(hostFolder_);
        WriteFileBytes(hostFolder_ + "zorvella.exe", "MZ host");
    }
    void TearDown() override
    {
        for (const std::string name : kPluginFiles) DeleteFileA((setup_ + name).c_str());
    }

    // A fresh host and setup folder for the next case of a table.
    void Reset()
    {
        RemoveTree(hostFolder_);
        SetUp();
    }

    // Runs the command and yields what the window saw; an escaping error is returned as text.
    Events Install(const std::string& hostPath, std::string* error = nullptr)
    {
        RecordingWindow window(hostPath);
        try {
            install::RunInstallCommand(window);
        } catch (const Exception& e) {
            if (!error) throw;
            *error = e.Message();
        }
        return window.events;
    }
    std::string CopyFailure(const std::string& name) const
    {
        return CouldNotCopy(setup_ + name, PluginCopy(hostFolder_, name));
    }
    // Every plugin file lies in the folder's plugins folder with the bytes it has beside the setup.
    static void ExpectPluginFilesIn(const std::string& hostFolder)
    {
        for (const std::string name : kPluginFiles)
            EXPECT_EQ(ReadFileBytes(PluginCopy(hostFolder, name)), PluginBytes(name)) << hostFolder << name;
    }
    std::string Register(const char* key) const
    {
        return ProfileValue(hostFolder_ + kRegisterFile, kRegisterSection, key);
    }

    // The command run as a program of its own (tools/install_once), copied into the setup folder
    // under the given name: with only the first plugin file beside it the copy of the second fails,
    // naming its folder byte for byte; with every file beside it the install succeeds.
    void ExpectInstallFromOwnFolder(const std::string& setup, const std::string& programName)
    {
        const std::string program = setup + programName;
        ASSERT_TRUE(CopyFileA((setup_ + "install_once.exe").c_str(), program.c_str(), FALSE));
        WriteFileBytes(setup + kPluginFiles[0], PluginBytes(kPluginFiles[0]));
        const std::string hostPath = hostFolder_ + "zorvella.exe";

        ChildProcess withoutSecond(program, {hostPath});
        EXPECT_EQ(withoutSecond.ReadLines(),
                  StoppedWith(CouldNotCopy(setup + kPluginFiles[1], PluginCopy(hostFolder_, kPluginFiles[1]))));
        EXPECT_EQ(withoutSecond.Finish(), 0u);

        for (const std::string name : kPluginFiles) WriteFileBytes(setup + name, PluginBytes(name));
        ChildProcess complete(program, {hostPath});
        EXPECT_EQ(complete.ReadLines(), kInstalledEvents);
        EXPECT_EQ(complete.Finish(), 0u);
        ExpectPluginFilesIn(hostFolder_);
    }

    TempFolder host_;
    std::string setup_;
    std::string hostFolder_;
};
