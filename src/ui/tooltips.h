#pragma once

#include "control.h"

// The system's tooltip window for a form's buttons: shown after the pointer rests 500 ms,
// gone after 2500 ms, and 50 ms between neighbouring tools.
class TTooltips {
public:
    TTooltips() = default;
    TTooltips(const TTooltips&) = delete;
    TTooltips& operator=(const TTooltips&) = delete;

    void Create(HWND owner);
    void Add(const TControl& control, const std::string& hint);

private:
    HWND handle_ = nullptr; // destroyed with its owner
};
