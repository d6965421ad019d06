#include "ui/error_box.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <string>

using ui::ErrorBoxText;

TEST(ErrorBoxText, AppendsAPeriodOnlyAfterACharacterAbovePeriod)
{
    const std::string registerError = UnableToWriteMessage(std::string("C:\\Host\\") + kRegisterFile);
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"File access denied", "File access denied."},
        {"I/O error 183", "I/O error 183."},
        {registerError, registerError + "."},
        {"ends in a slash/", "ends in a slash/."},
        {"Already ended.", "Already ended."},
        {"Done!", "Done!"},
        {"(in brackets)", "(in brackets)"},
        {"trailing blank ", "trailing blank "},
        {"dash-", "dash-"},
        {"", ""},
        {"accented \xE9", "accented \xE9."},
        {"double-byte \x95\x5C", "double-byte \x95\x5C."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}
