#include "install/install_command.h"
#include "platform/module_path.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

std::string HelperProgram()
{
    return install::SetupFolder() + "print_module_path.exe";
}

} // namespace

TEST(ModuleFileName, IsTheProgramsOwnPathWhateverTheCurrentFolder)
{
    TempFolder elsewhere;
    TempFolder current;
    const std::string copy = elsewhere / "print_module_path.exe";
    ASSERT_TRUE(CopyFileA(HelperProgram().c_str(), copy.c_str(), FALSE));
    ChildProcess printer(copy, {}, current.Path());
    EXPECT_EQ(printer.ReadLine(), copy);
    EXPECT_EQ(printer.Finish(), 0u);
}
