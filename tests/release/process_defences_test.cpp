// The defences hold for the rest of the process, so they are tested in a program of their own.
#include "platform/module_path.h"
#include "platform/process_defences.h"
#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// planted.dll is built beside this test program, where a planted DLL would lie beside the setup.
std::string BesideThisProgram(const std::string& name)
{
    const std::string self = platform::ModuleFileName();
    return self.substr(0, self.find_last_of('\\') + 1) + name;
}

} // namespace

TEST(ProcessDefences, DllsAreLookedForInSystem32AndNeverBesideTheProgram)
{
    ASSERT_TRUE(platform::ApplyProcessDefences());

    SetLastError(0);
    const platform::LibraryHandle byName(LoadLibraryA("planted.dll"));
    EXPECT_FALSE(byName);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
    // The file is there and loads when asked for by its full path.
    const platform::LibraryHandle byPath(LoadLibraryA(BesideThisProgram("planted.dll").c_str()));
    EXPECT_TRUE(byPath);
}

TEST(ProcessDefences, SafeSearchModeCannotBeTurnedOffAgain)
{
    platform::ApplyProcessDefences();

    SetLastError(0);
    EXPECT_FALSE(SetSearchPathMode(BASE_SEARCH_PATH_DISABLE_SAFE_SEARCHMODE));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
}
