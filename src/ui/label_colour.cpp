#include "label_colour.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The least contrast for normal-sized text (WCAG 2, level AA).
constexpr double kReadableContrast = 4.5;

double Linear(BYTE channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(COLORREF colour)
{
    return 0.2126 * Linear(GetRValue(colour)) + 0.7152 * Linear(GetGValue(colour)) +
           0.0722 * Linear(GetBValue(colour));
}

bool HighContrastOn()
{
    HIGHCONTRASTA setting{};
    setting.cbSize = sizeof setting;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON);
}

} // namespace

double ContrastRatio(COLORREF first, COLORREF second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

COLORREF LabelTextColour(COLORREF face, COLORREF buttonText, bool highContrast)
{
    const COLORREF black = RGB(0, 0, 0);
    if (highContrast || ContrastRatio(black, face) < kReadableContrast) return buttonText;
    return black;
}

COLORREF SystemLabelTextColour()
{
    return LabelTextColour(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), HighContrastOn());
}

} // namespace ui
