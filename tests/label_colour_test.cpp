#include "ui/label_colour.h"

#include <gtest/gtest.h>

using ui::ContrastRatio;
using ui::LabelTextColour;

TEST(ContrastRatio, RunsFromOneForEqualColoursToTwentyOneForBlackOnWhite)
{
    const struct {
        COLORREF first, second;
        double ratio;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},
        {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(120, 30, 200), RGB(120, 30, 200), 1.0},
        // The grey that just passes 4.5 against white; the sRGB curve, not the raw byte, decides.
        {RGB(0x76, 0x76, 0x76), RGB(255, 255, 255), 4.54},
        // Green weighs most, blue least.
        {RGB(0, 255, 0), RGB(0, 0, 0), 15.3},
        {RGB(0, 0, 255), RGB(0, 0, 0), 2.44},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.01) << std::hex << c.first << " " << c.second;
}

TEST(LabelTextColour, StaysBlackWhereBlackReadsOnTheFaceElseTakesTheSchemesButtonText)
{
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF schemeText = RGB(255, 255, 0);
    const struct {
        const char* name;
        COLORREF face;
        bool highContrast;
        COLORREF expected;
    } cases[] = {
        {"white", RGB(255, 255, 255), false, black},
        {"usual light grey", RGB(240, 240, 240), false, black},
        {"darkest grey black still reads on (4.56)", RGB(0x75, 0x75, 0x75), false, black},
        {"a step darker (4.49)", RGB(0x74, 0x74, 0x74), false, schemeText},
        {"dark grey", RGB(64, 64, 64), false, schemeText},
        {"black", RGB(0, 0, 0), false, schemeText},
        {"teal (4.40)", RGB(0, 128, 128), false, schemeText},
        {"pure blue", RGB(0, 0, 255), false, schemeText},
        {"white in high contrast", RGB(255, 255, 255), true, schemeText},
        {"black in high contrast", RGB(0, 0, 0), true, schemeText},
    };
    for (const auto& c : cases) EXPECT_EQ(LabelTextColour(c.face, schemeText, c.highContrast), c.expected) << c.name;
}
