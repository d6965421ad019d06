#include "ui/open_dialog.h"

#include <gtest/gtest.h>

#include <commdlg.h>

TEST(OpenDialog, OptionsBecomeTheSystemFlagsWithHookAndExplorerStyleAlwaysOn)
{
    EXPECT_EQ(TOpenDialog::FlagsFor(0), DWORD{OFN_ENABLEHOOK | OFN_EXPLORER});
    EXPECT_EQ(TOpenDialog::FlagsFor(ofReadOnly | ofHideReadOnly | ofPathMustExist | ofFileMustExist),
              DWORD{1 + 4 + 32 + 2048 + 4096 + 524288});
    EXPECT_EQ(TOpenDialog::FlagsFor(ofFileMustExist), DWORD{OFN_ENABLEHOOK | OFN_EXPLORER | OFN_FILEMUSTEXIST});
}

TEST(OpenDialog, FilterPartsAreEndedByZeroBytesThenOneMore)
{
    using namespace std::string_literals;
    EXPECT_EQ(TOpenDialog::SystemFilter("Zorvella Application (zorvella.exe)|zorvella.exe"),
              "Zorvella Application (zorvella.exe)\0zorvella.exe\0\0"s);
    EXPECT_EQ(TOpenDialog::SystemFilter("A|*.a|B|*.b"), "A\0*.a\0B\0*.b\0\0"s);
}
