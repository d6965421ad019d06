// The signed InstPlug.exe from a release package, unpacked with the plugin files beside it by
// signed_release_test.py, still starts and installs the plugin: the signature appended to the
// exe changes nothing the program or its loader reads.
#include "setup_window_fixture.h"

TEST_F(SetupWindow, SignedExeFromTheReleasePackageInstallsThePlugin)
{
    Start();
    ClickInstall(HostExe());
    ExpectSuccessThenExit();
}
