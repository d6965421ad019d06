#pragma once

#include <windows.h>

namespace ui {

// The contrast of two colours by the WCAG 2 rule: from 1 (the same) to 21 (black on white).
double ContrastRatio(COLORREF first, COLORREF second);

// The colour of a label's text on the button face. Black, as the layout gives it, wherever black
// reads well on the face; in high contrast, or on a face too dark for black, the scheme's own
// button-text colour.
COLORREF LabelTextColour(COLORREF face, COLORREF buttonText, bool highContrast);

// The same for the system's colours and high-contrast setting as they are now.
COLORREF SystemLabelTextColour();

} // namespace ui
