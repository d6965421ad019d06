#pragma once

#include <string>

namespace ui {

// The id of the dialog's text, by which the end-to-end tests read it.
inline constexpr int kMessageTextId = 200;

} // namespace ui

// Shows the text in the message dialog (the application title as caption, no icon, one OK
// button) and returns once the user has dismissed it. The pointer has its normal shape while
// the dialog is up; a busy cursor comes back afterwards.
void ShowMessage(const std::string& text);
