#include "platform/errors.h"
#include "platform/unique_handle.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

using platform::FileHandle;

// What a user reads when a system call fails: the failure in words where it is a common one, else
// its code.
TEST(EInOutError, NamesTheFailureOfARealSystemCall)
{
    const TempFolder folder;
    WriteFileBytes(folder / "file", "x");
    const FileHandle held(CreateFileA((folder / "held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(held);
    const auto open = [](const std::string& path) {
        return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)).Valid();
    };
    const struct {
        const char* failure;
        std::function<bool()> call;
        const char* text;
    } cases[] = {
        {"open of a missing file", [&] { return open(folder / "missing"); }, "File not found"},
        {"folder in a missing folder", [&] { return CreateDirectoryA((folder / "missing\\sub").c_str(), nullptr) != 0; },
         "Invalid filename"},
        {"folder where a file is", [&] { return CreateDirectoryA((folder / "file").c_str(), nullptr) != 0; },
         "I/O error 183"},
        {"open of a file held without sharing", [&] { return open(folder / "held"); }, "I/O error 32"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.call()) << c.failure;
        const DWORD code = GetLastError();
        const EInOutError error(code);
        EXPECT_STREQ(error.what(), c.text) << c.failure;
        EXPECT_EQ(error.ErrorCode(), code) << c.failure;
    }
}

// Every code that has words of its own, and the codes beside them, which have none.
TEST(EInOutError, GivesEachCodeWithWordsItsText)
{
    const struct {
        unsigned long code;
        const char* text;
    } cases[] = {
        {1, "I/O error 1"},
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {6, "I/O error 6"},
        {99, "I/O error 99"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {102, "I/O error 102"},
        {105, "I/O error 105"},
        {106, "Invalid numeric input"},
        {107, "I/O error 107"},
    };
    for (const auto& c : cases) {
        const EInOutError error(c.code);
        EXPECT_STREQ(error.what(), c.text) << "code " << c.code;
        EXPECT_EQ(error.ErrorCode(), c.code);
    }
}

// Any code without words of its own, however large, is shown as a number.
TEST(EInOutError, ShowsACodeWithoutWordsAsItsNumber)
{
    EXPECT_STREQ(EInOutError(0).what(), "I/O error 0");
    EXPECT_STREQ(EInOutError(4294967295UL).what(), "I/O error 4294967295");
}
