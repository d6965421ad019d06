#pragma once

#include "control.h"

// A single-line edit box with the usual sunken border and no length limit of its own.
class TEdit : public TControl {
public:
    void Create(HWND parent, int id, const ui::Bounds& bounds, TGroup group);

private:
    void OnNotify(WORD code) override;
};
