#include "platform/errors.h"

#include <gtest/gtest.h>

TEST(EInOutError, TextIsChosenByTheSystemErrorCode)
{
    const struct {
        unsigned long code;
        const char* text;
    } cases[] = {
        {2, "File not found"},           {3, "Invalid filename"},    {4, "Too many open files"},
        {5, "File access denied"},       {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"},  {0, "I/O error 0"},         {183, "I/O error 183"},
        {32, "I/O error 32"},            {4294967295UL, "I/O error 4294967295"},
    };
    for (const auto& c : cases) {
        const EInOutError error(c.code);
        EXPECT_EQ(error.Message(), c.text) << "code " << c.code;
        EXPECT_STREQ(error.what(), c.text);
        EXPECT_EQ(error.ErrorCode(), c.code);
    }
}
