// One command at a time: while Install or Browse... runs, nothing starts a second command. Another
// program's window is open behind the setup window.
#include "other_program_fixture.h"

// How the file dialog is closed.
struct DialogEnd {
    std::string name;
    bool confirmed;
};

class BrowseGreyed : public BesideAnotherProgram, public testing::WithParamInterface<DialogEnd> {};

TEST_P(BrowseGreyed, WhileTheFileDialogIsUpAndEnabledOnceItHasClosed)
{
    HWND dialog = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(Item(kBrowse)));
    if (GetParam().confirmed) {
        Choose(dialog, HostExe());
    } else {
        Cancel(dialog);
    }
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(Item(kBrowse)); }));
    EXPECT_EQ(Text(Item(kPathBox)), GetParam().confirmed ? HostExe() : "");

    // And it browses again.
    dialog = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(Item(kBrowse)));
    Cancel(dialog);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(kBrowse)); }));
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, BrowseGreyed,
                         testing::Values(DialogEnd{"Cancelled", false}, DialogEnd{"Confirmed", true}),
                         [](const testing::TestParamInfo<DialogEnd>& info) { return info.param.name; });
