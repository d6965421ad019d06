#include "control_disabled.h"

TControlDisabled::TControlDisabled(TControl& control) : control_(control), hadFocus_(GetFocus() == control.Handle())
{
    control_.SetEnabled(false);
}

TControlDisabled::~TControlDisabled()
{
    control_.SetEnabled(true);
    if (hadFocus_) control_.SetFocus();
}
